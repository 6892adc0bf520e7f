/*
 * Turns requests to open or close the chat into a sliding typing panel, and keeps the canvas off
 * while another window is open or the scene is the main menu. Requests from buttons, keys and
 * clicks go through the onEnableChat event, which onEnable ties to EnableChatFuntion. That method
 * sets the target place, the raycaster and the open flag; onUpdate then moves the panel towards
 * the target frame by frame. The open flag lives in MenuWindows, shared through the context rather
 * than owned here, so onStart and onDisable both clear it.
 */
#include "online/chat_ui_controller.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/menu_windows.h"
#include "core/touch_screen.h"
#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/input/bindings.h"
#include "platform/input/context_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bh {

namespace {

constexpr int kMainMenuScene = 0;

}  // namespace

ChatUIController::Shared& ChatUIController::shared(engine::GameContext& context) { return context.state<Shared>(); }

void ChatUIController::EventEnableChat(engine::GameContext& context, bool enable) {
  Shared& s = shared(context);
  if (s.onEnableChat.hasSubscribers()) s.onEnableChat.raise(enable);
}

bool ChatUIController::ChatEnabled(engine::GameContext& context) { return MenuWindows::shared(context).chatOpen; }

void ChatUIController::onEnable() {
  MenuWindows::Shared& windows = MenuWindows::shared(context());
  enableSub_ = shared(context()).onEnableChat.subscribe([this](bool enable) { EnableChatFuntion(enable); });
  requestSub_ = windows.onRequestChat.subscribe([this] { EventEnableChat(context(), true); });
  // Whichever window changed, the chat hides while any of the three is open.
  auto others = [this](bool) { ChangePlayerUIVisibility(otherWindowOpen()); };
  // The handlers ignore the event's value and read the window flags, so those flags must already
  // be up to date when the events are raised.
  settingsSub_ = windows.onEnableSettingsMenu.subscribe(others);
  profileSub_ = windows.onEnableProfileMenu.subscribe(others);
  armorySub_ = windows.onEnableArmory.subscribe(others);

  if (ui::RectTransform* t = typing.get()) {
    t->setAnchoredPosition(typingHiddenPos);
    t->gameObject().setActive(false);
  }
  // Without this a panel disabled while open would slide back out on the next enable, as
  // currentTypingPos would still hold the open place.
  currentTypingPos = typingHiddenPos;
  hidden_ = otherWindowOpen();
  applyVisibility();
}

void ChatUIController::onStart() {
  inMainMenu_ = context().scenes().activeScene().buildIndex == kMainMenuScene;
  MenuWindows::shared(context()).chatOpen = false;
  if (ui::GraphicRaycaster* r = gr.get()) r->setEnabled(false);
  applyVisibility();
}

void ChatUIController::onDisable() {
  enableSub_.reset();
  requestSub_.reset();
  settingsSub_.reset();
  profileSub_.reset();
  armorySub_.reset();
  // A chat that goes away open must not leave the scene believing it is open.
  if (ChatEnabled(context())) MenuWindows::ChatEnabled(context(), false);
}

bool ChatUIController::otherWindowOpen() const {
  const MenuWindows::Shared& w = MenuWindows::shared(context());
  return w.settingsMenuOpen || w.profileMenuOpen || w.armoryOpen;
}

void ChatUIController::applyVisibility() {
  if (ui::Canvas* c = chatCanvas.get()) c->setEnabled(!hidden_ && !inMainMenu_);
}

void ChatUIController::ChangePlayerUIVisibility(bool enable) {
  hidden_ = enable;
  applyVisibility();
  // Keys typed into the other window must not reach a hidden chat.
  if (enable && ChatEnabled(context())) EnableChatFuntion(false);
}

void ChatUIController::EnableChatFuntion(bool enable) {
  if (enable) {
    if (inMainMenu_) {
      log().info("OpenChat: there is no room to chat in the main menu");
      return;
    }
    // A repeated open is dropped, so openedFrame_ keeps the frame of the real opening.
    if (hidden_ || ChatEnabled(context())) return;
    if (ui::RectTransform* t = typing.get()) t->gameObject().setActive(true);
    currentTypingPos = showKeyboardIfTouch();
    if (ui::GraphicRaycaster* r = gr.get()) r->setEnabled(true);
    openedFrame_ = context().clock().frameCount;
    MenuWindows::ChatEnabled(context(), true);
  } else {
    // The panel is not switched off here: onUpdate slides it back first and deactivates it on
    // arrival.
    currentTypingPos = typingHiddenPos;
    if (ui::GraphicRaycaster* r = gr.get()) r->setEnabled(false);
    if (ChatEnabled(context())) MenuWindows::ChatEnabled(context(), false);
  }
}

engine::Vec2 ChatUIController::showKeyboardIfTouch() {
  keysShown_ = TouchScreen::Known(context());
  if (engine::GameObject* keys = keyboard.get()) keys->setActive(keysShown_);
  if (engine::GameObject* hint = keyboardHint.get()) hint->setActive(!keysShown_);
  return keysShown_ ? typingVisiblePos : typingFieldOnlyPos;
}

void ChatUIController::onLateUpdate() {
  if (!closeAfterUpdate_) return;
  closeAfterUpdate_ = false;
  EventEnableChat(context(), false);
}

// Climbs from each object under the pointer to its root, so a hit on a child of the chat, however
// deep, counts as inside. No hit at all returns false, which onUpdate takes as a click outside.
bool ChatUIController::pointerOverChat() const {
  const input::InputState& in = input::inputState(context());
  for (const ui::RaycastResult& hit : ui::UiSystem::of(context()).raycastAll(in.pointerPosition())) {
    for (engine::Transform* t = &hit.gameObject->transform(); t; t = t->parent())
      if (&t->gameObject() == &gameObject()) return true;
  }
  return false;
}

void ChatUIController::onUpdate() {
  engine::GameContext& ctx = context();
  const input::InputState& in = input::inputState(ctx);
  if (!MenuWindows::shared(ctx).optionsPanelOpen && !closeAfterUpdate_) {
    if (!ChatEnabled(ctx)) {
      // A T typed into a text field (a name, a room) is the field's letter.
      if (in.actionDown(input::actions::kChat) && !MenuWindows::AnyOpen(ctx) &&
          !ui::UiSystem::of(ctx).keyboardFocused())
        EventEnableChat(ctx, true);
    } else if (in.keyDown(input::Key::Escape) ||
               (in.mouseDown(input::MouseButton::Left) && !pointerOverChat())) {
      // Closed after this frame's updates, so the Escape that closes the
      // chat does not also reach the HUD's options panel.
      closeAfterUpdate_ = true;
    }
  }

  // A first touch while the chat is open brings the on-screen keys up.
  if (ChatEnabled(ctx) && !keysShown_ && TouchScreen::Known(ctx)) currentTypingPos = showKeyboardIfTouch();

  ui::RectTransform* t = typing.get();
  if (!t) return;
  const glm::vec2 target = currentTypingPos;
  const glm::vec2 hidden = typingHiddenPos;
  const glm::vec2 d = target - hidden;
  const bool atHiddenTarget = glm::dot(d, d) < 1e-10f;
  // Just y is compared, with one unit of slack, because easing by a fraction only creeps up on the
  // target. With the default hidden y of -500 the panel has arrived at -499 or below, so the
  // hidden place has to lie below the open ones.
  const bool arrived = t->anchoredPosition().y <= hidden.y + 1.f;
  engine::GameObject& panel = t->gameObject();
  const bool active = !(atHiddenTarget && arrived);
  if (panel.activeSelf() != active) panel.setActive(active);
  if (!active) return;
  // At 60 frames a second the default speed gives k = 15 / 60 = 0.25: a panel opening from -500 to
  // 0 goes to -375, then to -281.25. A frame of 1/15 s or longer gives 1 and lands on the target;
  // the clamp prevents overshooting.
  const float k = std::clamp(clock().deltaTime * chatMoveSpeed, 0.f, 1.f);
  const glm::vec2 pos = t->anchoredPosition();
  t->setAnchoredPosition(pos + (target - pos) * k);
}

}  // namespace bh
