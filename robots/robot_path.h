#pragma once
// The path follower of the rigid-body robots: it walks the path like
// PathFollower but only gives a direction (the robot's forward, until the
// end is reached); RobotMotor on the same object pushes the body with a
// force and turns it. Searching waits while the robot is not on the ground.
#include "robots/path_following.h"

namespace bh::physics {
class CapsuleCollider;
}

namespace bh {

class RobotMotor;

class RobotPath : public PathFollowing {
 public:
  RobotPath();

  bool grounded = false;  // set by the motor

  RobotMotor* motor = nullptr;                 // found on creation
  physics::CapsuleCollider* capsule = nullptr;  // found on creation

  // Position minus half the capsule's height along the up direction.
  engine::Vec3 GetFeetPosition() const override;
  engine::Vec3 CalculateVelocity(engine::Vec3 currentPosition) override;

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onFixedUpdate() override;

 private:
  engine::Routine repathLoop() override;
};

}  // namespace bh
