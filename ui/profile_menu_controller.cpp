/*
 * Fades a canvas group in and out with two coroutines, with busy_ as the lock that admits one at a
 * time. A request is turned into the enable event, whose subscriber starts the fade in. The lock
 * is taken before a routine starts and released by the routine's last step, or by onDisable when
 * the fade is cut short.
 */
#include "ui/profile_menu_controller.h"

#include <algorithm>

#include "core/menu_windows.h"
#include "platform/engine/context.h"
#include "platform/ui/canvas_group.h"

namespace bh {

void ProfileMenuController::onEnable() {
  MenuWindows::Shared& windows = MenuWindows::shared(context());
  enableSub_ = windows.onEnableProfileMenu.subscribe([this](bool) {
    if (busy_) return;
    busy_ = true;
    startRoutine(fadeIn());
  });
  requestSub_ = windows.onRequestProfile.subscribe([this] {
    if (!busy_) EventEnableProfileMenu(true);
  });
}

void ProfileMenuController::onDisable() {
  // Dropped before the false is raised below: the enable handler ignores its argument, so with
  // busy_ cleared it would start a fade in.
  enableSub_.reset();
  requestSub_.reset();
  // Deactivation ends a running fade; the window is closed from then on.
  if (busy_ || MenuWindows::shared(context()).profileMenuOpen) {
    busy_ = false;
    if (profileMenuGroup) profileMenuGroup->gameObject().setActive(false);
    MenuWindows::ProfileMenuEnabled(context(), false);
  }
}

void ProfileMenuController::onStart() {
  ui::CanvasGroup* group = profileMenuGroup.get();
  if (!group) {
    log().error("ProfileMenuController on {}: no profileMenuGroup", name());
    return;
  }
  // fadeIn climbs from the current alpha, so a group left at 1 would skip its loop and appear at
  // once.
  group->setAlpha(0.f);
  group->setInteractable(false);
  group->gameObject().setActive(false);
}

void ProfileMenuController::EventEnableProfileMenu(bool enable) { MenuWindows::ProfileMenuEnabled(context(), enable); }

void ProfileMenuController::DisableProfileMenu() {
  if (busy_) return;
  busy_ = true;
  startRoutine(fadeOut());
}

engine::Routine ProfileMenuController::fadeIn() {
  ui::CanvasGroup* group = profileMenuGroup.get();
  if (!group) {
    busy_ = false;
    co_return;
  }
  group->gameObject().setActive(true);
  while (group->alpha() < 1.f) {
    co_await engine::nextFrame();
    // At fadeSpeed 5 and a 0.02 s frame each step adds 0.1, so a full fade takes about ten frames.
    // The min caps the last step at 1.
    group->setAlpha(std::min(1.f, group->alpha() + clock().deltaTime * fadeSpeed));
  }
  group->setInteractable(true);
  busy_ = false;
}

engine::Routine ProfileMenuController::fadeOut() {
  ui::CanvasGroup* group = profileMenuGroup.get();
  if (group) {
    group->setInteractable(false);
    while (group->alpha() > 0.f) {
      co_await engine::nextFrame();
      group->setAlpha(std::max(0.f, group->alpha() - clock().deltaTime * fadeSpeed));
    }
    group->gameObject().setActive(false);
  }
  // Raised while still busy, so the window does not open again on it.
  EventEnableProfileMenu(false);
  busy_ = false;
}

}  // namespace bh
