#pragma once
// Clients of a LocalMatch in one room, each with the chat window template
// instantiated over an empty scene, on the game clock; and the input a
// person gives: keys, typed text and mouse clicks on the chat's keys.
#include <memory>
#include <string>
#include <vector>

#include "app/game/local_match.h"
#include "platform/engine/captured_log.h"
#include "platform/ui/rect_transform.h"

namespace bh {
class ChatController;
class ChatUIController;
class ChatWindow;
class CustomChatInput;
}  // namespace bh

namespace bh::test {

inline constexpr const char* kChatTemplate = "Windows/Chat";

class ChatRoom {
 public:
  // `clients` clients; with `join` they are all in one room before the chats are made.
  explicit ChatRoom(int clients, bool join = true);
  ~ChatRoom();

  game::LocalMatch& match() { return match_; }
  engine::GameContext& ctx(int i);
  engine::CapturedLog& log(int i) { return *logs_.at(static_cast<size_t>(i)); }
  engine::GameObject& chat(int i) { return *chats_.at(static_cast<size_t>(i)); }
  ChatController& controller(int i);
  ChatWindow& window(int i);
  ChatUIController& ui(int i);
  CustomChatInput& input(int i);
  // The chat label's text as shown: markup applied, invisible characters dropped.
  std::u32string shownText(int i);

  void step(int frames = 1) { match_.step(frames); }
  bool runUntil(const std::function<bool()>& pred, double seconds) { return match_.runUntil(pred, seconds); }
  // Until every client's window holds `lines` lines.
  bool allHave(size_t lines, double seconds = 2);

  // Input on client i, as the window would hand it over.
  void key(int i, int sdlScancode, bool down);
  void tap(int i, int sdlScancode);  // down for a frame, then up
  void type(int i, const char* utf8);
  // The mouse over the centre of `element` (its window pixel), pressed or released.
  void mouseAt(int i, engine::GameObject& element, bool down);
  void mouseAtPixel(int i, int x, int y, bool down);
  void click(int i, engine::GameObject& element);
  engine::GameObject& keyObject(int i, const std::string& path);  // below the chat's root

 private:
  game::LocalMatch match_;
  std::vector<std::unique_ptr<engine::CapturedLog>> logs_;
  std::vector<engine::GameObject*> chats_;
};

}  // namespace bh::test
