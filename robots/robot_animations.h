#pragma once
// The robot's clips: an attack clip when it hits, and now and then an idle
// clip while no player is in its reach.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace bh::render {
class Animation;
}

namespace bh {

class RobotAttack;

class RobotAnimations : public engine::Component {
 public:
  render::Animation* robotAnim = nullptr;  // the robot's clip player
  std::vector<std::string> attackAnimations;
  std::vector<std::string> randomAnimations;
  float minRandomAnimationTime = 3.f;  // seconds between idle clips
  float maxRandomAnimationTime = 8.f;
  RobotAttack* robotAttack = nullptr;

  // Each plays one clip of its list, picked uniformly at random.
  void PlayAttackAnim();
  void PlayRandomAnim();

  void onCreate() override;
  void onStart() override;

 private:
  void playOneOf(const std::vector<std::string>& clips);
  engine::Routine idleLoop();
};

}  // namespace bh
