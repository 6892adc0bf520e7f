#include "settings/settings_menu_controller.h"

#include "core/menu_windows.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/ui/canvas_group.h"

namespace bh {

SettingsMenuController::Shared& SettingsMenuController::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

void SettingsMenuController::EventEnableSettingsMenu(engine::GameContext& context, bool enable) {
  if (enable)
    MenuWindows::RequestSettings(context);
  else
    shared(context).onRequestClose.raise();
}

bool SettingsMenuController::OptionsMenuEnabled(engine::GameContext& context) {
  return MenuWindows::shared(context).settingsMenuOpen;
}

void SettingsMenuController::onEnable() {
  requestSub_ = MenuWindows::shared(context()).onRequestSettings.subscribe([this] { EnableSettingsMenu(true); });
  closeSub_ = shared(context()).onRequestClose.subscribe([this] { EnableSettingsMenu(false); });
}

void SettingsMenuController::onDisable() {
  requestSub_.reset();
  closeSub_.reset();
  // Deactivated or destroyed (a scene change) while open or fading: the
  // window's routines end with it, so it closes at once here. Otherwise it
  // would stay busy (deaf to every request) and the next scene would find
  // the open flag still set, its pointer free and its player's controls quiet.
  closeNow();
}

void SettingsMenuController::onStart() {
  if (ui::CanvasGroup* group = settingsMenuGroup.get()) {
    group->setAlpha(0);
    group->setInteractable(false);
    group->gameObject().setActive(false);
  } else {
    log().warning("SettingsMenuController {}: no settingsMenuGroup", name());
  }
  open_ = false;
}

void SettingsMenuController::onLateUpdate() {
  // After every update of the frame, so a screen that also reads Escape
  // (the HUD's options panel) still sees the window open in this frame and
  // leaves the key to it.
  if (open_ && OptionsMenuEnabled(context()) && input::inputState(context()).keyDown(input::Key::Escape))
    DisableSettingsMenu();
}

void SettingsMenuController::EnableSettingsMenu(bool enable) {
  if (busy) return;
  if (!enable) {
    DisableSettingsMenu();
    return;
  }
  if (open_) return;
  fade_ = startRoutine(fadeIn());  // busy from its first step on
  open_ = true;
  MenuWindows::SettingsMenuEnabled(context(), true);
}

void SettingsMenuController::DisableSettingsMenu() {
  if (busy || !open_) return;
  // The fade sets busy before the close event goes out, so a subscriber that
  // asks to open again in its handler is dropped.
  fade_ = startRoutine(fadeOut());
  open_ = false;
  MenuWindows::SettingsMenuEnabled(context(), false);
}

engine::Routine SettingsMenuController::fadeIn() {
  busy = true;
  fading_ = Fade::In;
  ui::CanvasGroup* group = settingsMenuGroup.get();
  if (group) {
    group->gameObject().setActive(true);
    while (group->alpha() < 1) {
      group->setAlpha(group->alpha() + clock().deltaTime * fadeSpeed);
      co_await engine::nextFrame();
    }
    group->setInteractable(true);
  }
  fading_ = Fade::None;
  busy = false;
}

engine::Routine SettingsMenuController::fadeOut() {
  busy = true;
  fading_ = Fade::Out;
  ui::CanvasGroup* group = settingsMenuGroup.get();
  if (group) {
    group->setInteractable(false);
    while (group->alpha() > 0) {
      group->setAlpha(group->alpha() - clock().deltaTime * fadeSpeed);
      co_await engine::nextFrame();
    }
    group->gameObject().setActive(false);
  }
  fading_ = Fade::None;
  busy = false;
}

void SettingsMenuController::closeNow() {
  if (fading_ != Fade::None && isRunning(fade_)) stopRoutine(fade_);
  fading_ = Fade::None;
  busy = false;
  ui::CanvasGroup* group = destroyed() ? nullptr : settingsMenuGroup.get();  // a dying window is left alone
  if (group) {
    group->setAlpha(0);
    group->setInteractable(false);
    group->gameObject().setActive(false);
  }
  if (open_) {
    open_ = false;
    MenuWindows::SettingsMenuEnabled(context(), false);
  }
}

}  // namespace bh
