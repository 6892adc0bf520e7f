#pragma once
// The path follower of every robot with robot health: it moves the robot
// with its character controller along the path to the target its chooser
// (AITarget) received, at the round's robot speed, turning onto the path
// while it always moves where it faces. Every client runs it for every
// robot. It starts to search paths only once the robot first lands.
#include "robots/path_following.h"

namespace bh::physics {
class CharacterController;
}

namespace bh {

class PathFollower : public PathFollowing {
 public:
  float turningSpeed = 5.f;  // turn rate factor

  physics::CharacterController* controller = nullptr;  // found on creation

  // Copies the target chooser's current target.
  void TargetAcuiredTick(engine::Vec3 newTarget) override;
  // The bottom of the character capsule.
  engine::Vec3 GetFeetPosition() const override;
  engine::Vec3 CalculateVelocity(engine::Vec3 currentPosition) override;
  // Turns towards `dir` about the vertical axis.
  void RotateTowards(engine::Vec3 dir);

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onFixedUpdate() override;

 private:
  engine::Routine repathLoop() override;
  void enable();
};

}  // namespace bh
