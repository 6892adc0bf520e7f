/*
 * Slides a robot along its own forward direction while it touches this trigger, using the
 * character controller found as the collider itself or on the same object.
 */
#include "robots/robot_pusher.h"

#include "platform/physics/character_controller.h"
#include "robots/robot_names.h"

namespace bh {

void RobotPusher::onTriggerStay(physics::Collider& other) {
  if (!other.gameObject().compareTag(robot_names::kRobot)) return;
  auto* controller = dynamic_cast<physics::CharacterController*>(&other);
  if (!controller) controller = other.getComponent<physics::CharacterController>();
  if (!controller || !controller->isActiveAndEnabled()) return;
  controller->simpleMove(other.transform().forward() * pushSpeed);
}

}  // namespace bh
