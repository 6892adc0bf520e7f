#pragma once
// The profile window: hidden when it wakes; a request (MenuWindows) opens it
// with EventEnableProfileMenu(true), and any onEnableProfileMenu while it is
// not busy fades it in at `fadeSpeed` alpha per second, interactable once
// fully shown. DisableProfileMenu (its close control) fades it out and then
// reports false, which it ignores itself because it is still busy.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class CanvasGroup;
}

namespace bh {

class ProfileMenuController : public engine::Component {
 public:
  engine::Ref<ui::CanvasGroup> profileMenuGroup;
  float fadeSpeed = 5.f;

  bool busy() const { return busy_; }

  void EventEnableProfileMenu(bool enable);
  void DisableProfileMenu();

  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  engine::Routine fadeIn();
  engine::Routine fadeOut();

  bool busy_ = false;
  engine::Subscription enableSub_;
  engine::Subscription requestSub_;
};

}  // namespace bh
