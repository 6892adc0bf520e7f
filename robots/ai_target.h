#pragma once
// The target chooser of the character-controller robots: on every
// path-finding tick (every 0.8 s) the master client picks the nearest
// standing player and broadcasts its position with SetTarget; the other
// clients only receive.
#include "robots/robot_target_chooser.h"

namespace bh {

class AITarget : public RobotTargetChooser {
 public:
  void SetNearestPlayer() override;

  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscription tickSub_;
};

}  // namespace bh
