/*
 * Connects path following to RobotMotor: each fixed step follows the waypoints from the robot's
 * feet and hands the motor a push and a turn. The push goes along the robot's own forward, so it
 * is Turn, swinging the body towards targetDirection, that steers it.
 */
#include "robots/robot_path.h"

#include "platform/engine/context.h"
#include "platform/physics/collider.h"
#include "robots/robot_motor.h"

namespace bh {

RobotPath::RobotPath() {
  speed = 0.03f;
  speedWhenHurt = 0.02f;
}

void RobotPath::onCreate() {
  PathFollowing::onCreate();
  motor = getComponent<RobotMotor>();
  capsule = getComponent<physics::CapsuleCollider>();
  if (!motor) log().error("robot '{}' has a RobotPath but no RobotMotor", name());
  holdUntilTargeted();
}

void RobotPath::onEnable() { enableStep(); }

void RobotPath::onStart() {
  startHasRun = true;
  enableStep();
}

void RobotPath::onFixedUpdate() {
  const engine::Vec3 direction = CalculateVelocity(GetFeetPosition());
  if (!motor) return;
  motor->Move(direction);
  motor->Turn(targetDirection);
}

engine::Routine RobotPath::repathLoop() {
  // RobotMotor::Move refreshes grounded, so a robot in the air begins no new search until a fixed
  // step finds ground.
  for (;;) {
    while (!grounded) co_await engine::nextFrame();
    co_await engine::waitSeconds(TrySearchPath());
  }
}

engine::Vec3 RobotPath::GetFeetPosition() const {
  // A capsule 2 high at scale 1.5 puts the feet 1.5 below the position; without a capsule the
  // position itself serves.
  const float half = capsule ? 0.5f * capsule->height() * transform().lossyScale().y : 0.f;
  return transform().position() - transform().up() * half;
}

engine::Vec3 RobotPath::CalculateVelocity(engine::Vec3 currentPosition) {
  float distance = 0.f;
  if (!followWaypoints(currentPosition, distance)) return engine::kZero;
  if (atEnd(distance) || targetReached) return engine::kZero;
  return transform().forward();
}

}  // namespace bh
