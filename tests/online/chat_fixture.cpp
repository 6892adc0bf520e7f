/*
 * Runs chat clients in one match and feeds them window input, so tests can drive the chat as a
 * person would. The constructor connects the clients if asked, then gives each a 1280x720 window,
 * UI input and a chat instance of its own, which the accessors search by client index. Keys, text
 * and mouse actions become events on that client's input state and need a frame to take effect:
 * tap and click step frames themselves, while key, type and the mouseAt calls leave that to the
 * test.
 */
#include "tests/online/chat_fixture.h"

#include <gtest/gtest.h>

#include "online/chat_controller.h"
#include "online/chat_ui_controller.h"
#include "online/chat_window.h"
#include "online/custom_chat_input.h"
#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/input/context_input.h"
#include "platform/net/network.h"
#include "platform/ui/input_adapter.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "tests/platform/input/sdl_events.h"

namespace bh::test {

namespace {

game::MatchOptions options(int clients) {
  game::MatchOptions o;
  o.clients = clients;
  o.roomName = "chat";
  return o;
}

}  // namespace

ChatRoom::ChatRoom(int clients, bool join) : match_(options(clients)) {
  // The captures start before the clients connect, so messages logged while joining are kept too.
  for (int i = 0; i < clients; ++i) logs_.push_back(std::make_unique<engine::CapturedLog>(ctx(i).log()));
  if (join) {
    EXPECT_TRUE(match_.connectAll());
  }
  for (int i = 0; i < clients; ++i) {
    engine::GameContext& c = ctx(i);
    input::InputState& in = input::inputState(c);
    in.setWindowSize(1280, 720);
    ui::connectInput(c, in, [] { return false; });
    engine::GameObject* chat = c.templates().instantiate(kChatTemplate);
    EXPECT_NE(chat, nullptr);
    chats_.push_back(chat);
  }
  step(2);
}

ChatRoom::~ChatRoom() = default;

engine::GameContext& ChatRoom::ctx(int i) { return match_.client(i).context(); }
ChatController& ChatRoom::controller(int i) { return *chat(i).getComponent<ChatController>(); }
ChatWindow& ChatRoom::window(int i) { return *chat(i).getComponent<ChatWindow>(); }
ChatUIController& ChatRoom::ui(int i) { return *chat(i).getComponent<ChatUIController>(); }
CustomChatInput& ChatRoom::input(int i) { return *chat(i).getComponent<CustomChatInput>(); }

std::u32string ChatRoom::shownText(int i) {
  std::u32string out;
  // Zero-width spaces survive the markup parsing but cannot be seen, so they are left out to let
  // tests compare with what a reader sees.
  for (const ui::StyledChar& c : ui::parseRichText(window(i).chatText->text()))
    if (c.codepoint != 0x200B) out += c.codepoint;
  return out;
}

bool ChatRoom::allHave(size_t lines, double seconds) {
  return runUntil(
      [&] {
        for (int i = 0; i < match_.clientCount(); ++i)
          if (window(i).playerNames.size() != lines) return false;
        return true;
      },
      seconds);
}

void ChatRoom::key(int i, int sdlScancode, bool down) {
  input::inputState(ctx(i)).handleEvent(input::test::keyEvent(static_cast<SDL_Scancode>(sdlScancode), down));
}

void ChatRoom::tap(int i, int sdlScancode) {
  key(i, sdlScancode, true);
  // Press and release fall in different frames, so the key is seen down for one whole frame.
  step();
  key(i, sdlScancode, false);
  step();
}

void ChatRoom::type(int i, const char* utf8) { input::inputState(ctx(i)).handleEvent(input::test::text(utf8)); }

void ChatRoom::mouseAtPixel(int i, int x, int y, bool down) {
  input::InputState& in = input::inputState(ctx(i));
  in.handleEvent(input::test::mouseMotion(x, y, 0, 0));
  in.handleEvent(input::test::mouseButton(SDL_BUTTON_LEFT, down, x, y));
}

void ChatRoom::mouseAt(int i, engine::GameObject& element, bool down) {
  auto* r = element.getComponent<ui::RectTransform>();
  // A root screen canvas at the reference size: world positions are window pixels from the bottom-left.
  const glm::vec2 centre = glm::vec2(r->transform().position()) + r->rect().center();
  // UI positions count up from the bottom and window pixels down from the top: a centre at height
  // 100 becomes pixel row 620. The 720 is the window height set in the constructor.
  mouseAtPixel(i, static_cast<int>(centre.x), 720 - static_cast<int>(centre.y), down);
}

void ChatRoom::click(int i, engine::GameObject& element) {
  mouseAt(i, element, true);
  step();
  mouseAt(i, element, false);
  step();
}

engine::GameObject& ChatRoom::keyObject(int i, const std::string& path) {
  engine::Transform* t = chat(i).transform().find(path);
  EXPECT_NE(t, nullptr) << path;
  return t->gameObject();
}

}  // namespace bh::test
