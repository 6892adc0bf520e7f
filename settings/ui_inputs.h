#pragma once
// The bridge from the match HUD's touch controls to the shared input state:
// the movement stick and the look pad are read each frame; the action
// buttons are bound to the operations below. The pointer is locked while a
// UIInputs exists (from its first active frame until it is destroyed).
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class TouchJoystick;
}

namespace bh {

class LeaveGameTarget;

class UIInputs : public engine::Component {
 public:
  engine::Ref<ui::TouchJoystick> touchpad;  // the look pad, or none
  engine::Ref<ui::TouchJoystick> joystick;  // the movement stick, or none
  // The network controller of the object tagged "Controller" (as the
  // component implementing LeaveGameTarget), found when first active.
  engine::Ref<engine::Component> nController;
  LeaveGameTarget* networkController() const;

  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

  // The fire and melee buttons call these with true when pressed and false
  // when released.
  void ChangeTriggerState(bool state);
  void ChangeMeleeState(bool state);
  // One request each; presses before the consumer takes it merge into it.
  void TryReload();
  void TryAiming();
  void TrySwitchWeapon();
  void LeaveGame();
};

}  // namespace bh
