/*
 * Feeds the touch controls into the shared Inputs state. Each update copies the stick and pad axes
 * there before DesktopInputs adds its own, while the button methods set flags in the same state
 * between updates. The mouse is locked from onStart until onDestroy.
 */
#include "settings/ui_inputs.h"

#include "core/global.h"
#include "platform/engine/context.h"
#include "platform/ui/rect_transform.h"  // touch_joystick.h needs it complete
#include "platform/ui/touch_joystick.h"
#include "settings/desktop_inputs.h"
#include "settings/inputs.h"
#include "settings/leave_game_target.h"

namespace bh {

LeaveGameTarget* UIInputs::networkController() const {
  return dynamic_cast<LeaveGameTarget*>(nController.get());
}

void UIInputs::onStart() {
  nController = {};
  if (engine::GameObject* controller = context().scenes().findWithTag("Controller")) {
    for (const auto& c : controller->components()) {
      // The first live component that can leave the game wins; destroyed ones may still be in the
      // list and are passed over.
      if (!c->destroyed() && dynamic_cast<LeaveGameTarget*>(c.get())) {
        nController = engine::makeRef(c.get());
        break;
      }
    }
  }
  Inputs::Shared& in = Inputs::shared(context());
  // The shared state belongs to the context, not to this component, so a trigger still held when
  // an earlier screen ended could otherwise read as pressed here.
  in.triggerState = false;
  in.meleeState = false;
  Global::SetMouseLocked(context(), true);
}

void UIInputs::onUpdate() {
  Inputs::Shared& in = Inputs::shared(context());
  ui::TouchJoystick* stick = joystick.get();
  ui::TouchJoystick* pad = touchpad.get();
  // A missing control leaves its axes as they are; applyAxes is told below which pairs were
  // written in this update.
  if (stick) {
    in.vertical = stick->axis("Vertical");
    in.horizontal = stick->axis("Horizontal");
  }
  if (pad) {
    in.mouseY = pad->axis("Vertical");
    in.mouseX = pad->axis("Horizontal");
  }
  // Keyboard and mouse add to the touch controls once these are read.
  if (DesktopInputs* desktop = getComponent<DesktopInputs>(); desktop && desktop->isActiveAndEnabled())
    desktop->applyAxes(stick != nullptr, pad != nullptr);
}

void UIInputs::onDestroy() { Global::SetMouseLocked(context(), false); }

void UIInputs::ChangeTriggerState(bool state) { Inputs::shared(context()).triggerState = state; }
void UIInputs::ChangeMeleeState(bool state) { Inputs::shared(context()).meleeState = state; }
// Unlike the two held states above, these three are requests: they are only raised here, with no
// release.
void UIInputs::TryReload() { Inputs::shared(context()).tryReload = true; }
void UIInputs::TryAiming() { Inputs::shared(context()).tryAiming = true; }
void UIInputs::TrySwitchWeapon() { Inputs::shared(context()).trySwitchWeapon = true; }

void UIInputs::LeaveGame() {
  if (LeaveGameTarget* controller = networkController()) {
    controller->LeaveGame();
    return;
  }
  log().warning("UIInputs.LeaveGame: no NetworkController on the object tagged \"Controller\"");
}

}  // namespace bh
