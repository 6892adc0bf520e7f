#pragma once
// Moves a rigid-body robot: while it stands on the ground, a force along
// the path direction that grows while the body is slower than `robotSpeed`
// and shrinks while it is faster, and a turn towards the path direction.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh::physics {
class Rigidbody;
class CapsuleCollider;
}  // namespace bh::physics

namespace bh {

class RobotPath;

class RobotMotor : public engine::Component {
 public:
  float turningSpeed = 5.f;
  float forceChange = 20.f;  // change of the target force per step
  float robotSpeed = 1.f;    // replaced by the round's robot speed when enabled (1 while that is 0)
  float currentForce = 0.f;
  float targetForce = 0.f;
  float distToGround = 0.f;  // half the capsule's height plus 0.05

  physics::Rigidbody* body = nullptr;  // found on creation
  RobotPath* path = nullptr;

  // Pushes along `direction` (when grounded).
  void Move(engine::Vec3 direction);
  // Turns towards `direction` (towards no rotation for a zero direction).
  void Turn(engine::Vec3 direction);
  // A ray straight down of length distToGround meets something other than the robot.
  bool IsGrounded() const;

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
};

}  // namespace bh
