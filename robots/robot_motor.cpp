/*
 * Drives the robot's rigid body with forces instead of placing it directly. RobotPath calls Move
 * and then Turn in its fixed step; Move compares the body's speed with robotSpeed to adjust
 * targetForce, and currentForce trails behind that. The ground check gates the push and is also
 * passed back to RobotPath through its grounded field.
 */
#include "robots/robot_motor.h"

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "robots/robot_path.h"

namespace bh {

namespace {
constexpr float kMaxForce = 5000.f;
constexpr float kOverspeedDamping = 0.99f;
constexpr float kGroundMargin = 0.05f;
}  // namespace

void RobotMotor::onCreate() {
  body = getComponent<physics::Rigidbody>();
  path = getComponent<RobotPath>();
  if (!body) log().error("robot '{}' has a RobotMotor but no rigid body", name());
  // A first value from the capsule's own height, so IsGrounded has a length to use before onStart
  // measures the world box.
  if (auto* capsule = getComponent<physics::CapsuleCollider>())
    distToGround = 0.5f * capsule->height() * transform().lossyScale().y + kGroundMargin;
}

void RobotMotor::onStart() {
  // The world box is known once the collider is in the world.
  if (auto* capsule = getComponent<physics::CapsuleCollider>(); capsule && capsule->inWorld())
    distToGround = capsule->bounds().size().y * 0.5f + kGroundMargin;
}

void RobotMotor::onEnable() {
  const float roundSpeed = RobotController::shared(context()).robotSpeedThisRound;
  robotSpeed = roundSpeed == 0.f ? 1.f : roundSpeed;
}

bool RobotMotor::IsGrounded() const {
  // The ray starts at the robot's own position and may meet its own colliders, so every hit is
  // examined and those under the same root are skipped.
  auto hits = physics::Physics::of(context()).raycastAll(transform().position(), engine::kDown, distToGround);
  const engine::Transform& self = transform().root();
  for (const auto& hit : hits)
    if (!hit.transform().isChildOf(self)) return true;
  return false;
}

void RobotMotor::Move(engine::Vec3 direction) {
  const bool grounded = IsGrounded();
  if (path) path->grounded = grounded;
  if (!grounded || !body) return;
  const float dt = clock().deltaTime;
  const float speedNow = engine::magnitude(body->velocity());
  targetForce += speedNow < robotSpeed ? forceChange : -forceChange;
  // Each step closes a share dt of the gap: with dt 0.02, a target of 100 raises the force from 0
  // to 2. The lower clamp keeps a negative target from pushing the robot backwards.
  currentForce = engine::clamp(engine::lerp(currentForce, targetForce, engine::clamp01(dt)), 0.f, kMaxForce);
  body->addForce(direction * currentForce);
  if (speedNow > robotSpeed) body->setVelocity(body->velocity() * kOverspeedDamping);
}

void RobotMotor::Turn(engine::Vec3 direction) {
  if (!body) return;
  const engine::Quat goal = direction == engine::kZero ? engine::identityRotation() : engine::lookRotation(direction);
  body->moveRotation(engine::slerp(body->rotation(), goal, turningSpeed * clock().deltaTime));
}

}  // namespace bh
