#pragma once
// Poses a team-mate's figure (the remote body's model) from what the body
// does: lying down while down, kneeling while reviving someone, walking
// while it moves, holding its gun up otherwise. Each change cross-fades to
// the pose's clip on the figure's own clip player; the downed and revived
// clips of the body itself (the guns and the name tag) keep running beside it.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh::render {
class Animation;
}

namespace bh {

class ReviveController;

class FigureAnimator : public engine::Component {
 public:
  render::Animation* figure = nullptr;            // the figure's clip player
  ReviveController* reviveController = nullptr;   // this player's, found in a parent on creation
  std::string walkClip = "Walk";
  std::string aimClip = "Aim";
  std::string downedClip = "Downed";
  std::string reviveClip = "Revive";
  float walkSpeed = 0.6f;        // units per second above which the figure walks
  float strideSpeed = 3.5f;      // the speed at which the walk clip plays at its own pace
  float fadeLength = 0.2f;
  float samplesPerSecond = 10.f;

  // The clip of the pose in force ("" before the first sample).
  const std::string& pose() const { return pose_; }
  float speed() const { return speed_; }

  void onCreate() override;
  void onStart() override;

 private:
  engine::Routine sampleLoop();
  void sample(float dt);
  bool revivingSomeone() const;

  std::string pose_;
  engine::Vec3 lastPosition_{0.f};
  float speed_ = 0.f;
};

}  // namespace bh
