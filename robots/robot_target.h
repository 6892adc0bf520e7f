#pragma once
// The target chooser of the rigid-body robots. Like AITarget it follows the
// path-finding tick, and it also chooses once when it starts and whenever a
// player joins or leaves the room. Outside a room it steers its own path
// follower directly; in a room the master client broadcasts the choice.
#include "robots/robot_target_chooser.h"

namespace bh {

class RobotTarget : public RobotTargetChooser {
 public:
  void SetNearestPlayer() override;

  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  engine::Subscription tickSub_, enteredSub_, leftSub_;
};

}  // namespace bh
