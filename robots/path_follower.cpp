/*
 * Each fixed step turns the current path into a velocity, a turn and a move of the character
 * controller, while a separate routine keeps asking for fresh paths. The base class holds the path
 * and the waypoint walk; this class adds the speed rules.
 */
#include "robots/path_follower.h"

#include <algorithm>

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/physics/character_controller.h"
#include "robots/robot_target_chooser.h"

namespace bh {

void PathFollower::onCreate() {
  PathFollowing::onCreate();
  controller = getComponent<physics::CharacterController>();
  if (!controller) log().error("robot '{}' has a PathFollower but no character controller", name());
  holdUntilTargeted();
}

void PathFollower::onEnable() { enable(); }

// Runs on enabling and again on the first landing, because enableStep starts the search routine
// only once onStart has run. Each run also puts the speed back to the round's value, replacing one
// set by RobotGotHurt.
void PathFollower::enable() {
  enableStep();
  speed = RobotController::shared(context()).robotSpeedThisRound;
}

void PathFollower::onStart() { startHasRun = true; }

void PathFollower::onFixedUpdate() {
  if (!hasStarted && controller && controller->isGrounded()) {
    hasStarted = true;
    enable();
  }
  if (!canMove) return;
  // Must come before the turn: it refreshes targetDirection, which RotateTowards reads.
  const engine::Vec3 velocity = CalculateVelocity(GetFeetPosition());
  RotateTowards(targetDirection);
  if (controller && controller->isActiveAndEnabled()) controller->simpleMove(velocity);
}

engine::Routine PathFollower::repathLoop() {
  // Sleeps for as long as the try itself reports, so a request made 0.2 s ago at a rate of 0.5
  // leads to a wait of 0.3 s.
  for (;;) co_await engine::waitSeconds(TrySearchPath());
}

void PathFollower::TargetAcuiredTick(engine::Vec3 newTarget) {
  target = targetChooser ? targetChooser->Target() : newTarget;
}

engine::Vec3 PathFollower::GetFeetPosition() const {
  if (!controller) return transform().position();
  return controller->worldCenter() - engine::kUp * (controller->scaledHeight() * 0.5f);
}

engine::Vec3 PathFollower::CalculateVelocity(engine::Vec3 currentPosition) {
  float distance = 0.f;
  if (!followWaypoints(currentPosition, distance)) return engine::kZero;
  if (atEnd(distance)) return engine::kZero;

  const float slow = engine::clamp01(distance / slowdownDistance);
  const engine::Vec3 forward = transform().forward();
  const engine::Vec3 direction = distance < 0.00001f ? engine::kZero : targetDirection / distance;
  const float facing = engine::dot(direction, forward);
  // With speed 3, facing 0.5 and slow 0.5 this gives 0.75. Facing away makes the dot product
  // negative, and minMoveScale then keeps the robot creeping while it turns.
  float v = speed * std::max(facing, minMoveScale) * slow;
  const float dt = clock().deltaTime;
  // Limits one step to half the distance left, so the robot cannot shoot past the look-ahead
  // point: 0.1 units at a 0.02 s step allow at most 2.5. A zero step would divide by zero.
  if (dt > 0.f) v = engine::clamp(v, 0.f, distance / (2.f * dt));
  return forward * v;
}

void PathFollower::RotateTowards(engine::Vec3 dir) {
  if (dir == engine::kZero) return;
  const engine::Quat turned =
      engine::slerp(transform().rotation(), engine::lookRotation(dir), turningSpeed * clock().deltaTime);
  // Only the yaw is kept, so the robot stays upright.
  transform().setRotation(engine::euler(0.f, engine::eulerAngles(turned).y, 0.f));
}

}  // namespace bh
