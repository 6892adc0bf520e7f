#pragma once
// Opens and closes the chat's typing panel and hides the chat while the
// settings menu, the profile or the armory is open.
//
// Open: a chat button (MenuWindows::RequestChat), or T (the "Chat" binding)
// unless the in-match options panel or another window is open. Closed:
// Escape, or a left click that lands outside the chat. The panel slides
// between `typingHiddenPos` and `typingVisiblePos` by clamp01(dt x
// `chatMoveSpeed`) of the remaining way each frame and is switched off once
// it is back at the hidden place; its raycaster `gr` is on only while open.
// Opening and closing are reported through MenuWindows (the open flag is
// the class-wide `ChatEnabled`).
//
// The on-screen keyboard (`keyboard`) shows only on a touch screen
// (TouchScreen, as the match's touch buttons): with a physical keyboard the
// panel stops at `typingFieldOnlyPos`, showing the text field and
// `keyboardHint`, and a first touch while it is open brings the keys up.
//
// The main menu has no room to chat in: there the chat stays hidden and
// ignores requests.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}
namespace bh::ui {
class Canvas;
class GraphicRaycaster;
class RectTransform;
}  // namespace bh::ui

namespace bh {

class ChatUIController : public engine::Component {
 public:
  struct Shared {
    // Asks the chat to open (true) or close (false).
    engine::Event<bool> onEnableChat;
  };
  static Shared& shared(engine::GameContext& context);

  engine::Ref<ui::RectTransform> typing;
  engine::Ref<ui::GraphicRaycaster> gr;
  engine::Ref<ui::Canvas> chatCanvas;
  engine::Vec2 typingHiddenPos{0.f, -500.f};
  engine::Vec2 typingVisiblePos{0.f, 0.f};
  engine::Vec2 currentTypingPos{0.f, -500.f};
  float chatMoveSpeed = 15.f;
  engine::Ref<engine::GameObject> keyboard;      // the on-screen keys
  engine::Ref<engine::GameObject> keyboardHint;  // what the physical keys do
  engine::Vec2 typingFieldOnlyPos{0.f, -256.f};  // open without on-screen keys

  // Raises onEnableChat with `enable` if anyone listens.
  static void EventEnableChat(engine::GameContext& context, bool enable);
  // The typing panel is open.
  static bool ChatEnabled(engine::GameContext& context);

  // Another window opened (true) or closed: the chat hides while one is open.
  void ChangePlayerUIVisibility(bool enable);
  void EnableChatFuntion(bool enable);

  // Whether the chat stays out of this scene (the main menu).
  bool inMainMenu() const { return inMainMenu_; }
  // The frame the panel last opened (typed text of that frame is the key that opened it).
  uint64_t openedFrame() const { return openedFrame_; }

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;
  void onDisable() override;

 private:
  bool otherWindowOpen() const;
  bool pointerOverChat() const;
  void applyVisibility();
  // Shows the keys or the hint for this client; the open panel's place.
  engine::Vec2 showKeyboardIfTouch();

  bool inMainMenu_ = false;
  bool hidden_ = false;
  bool closeAfterUpdate_ = false;
  bool keysShown_ = false;
  uint64_t openedFrame_ = 0;
  engine::Subscription enableSub_, requestSub_, settingsSub_, profileSub_, armorySub_;
};

}  // namespace bh
