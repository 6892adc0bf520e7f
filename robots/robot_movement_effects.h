#pragma once
// The robot's tracks and feet: the track texture scrolls while the robot
// moves, and the feet tilt with the ground under the robot, sampled
// `updateTime` times a second and followed smoothly.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/collision_matrix.h"

namespace bh::render {
class MeshRenderer;
class Material;
}  // namespace bh::render

namespace bh {

class RobotMovementEffects : public engine::Component {
 public:
  render::MeshRenderer* trackRenderer = nullptr;
  render::Material* trackMaterial = nullptr;  // the renderer's own copy, taken when first active
  float scrollSpeed = 3.f;
  float movSpeedThreshold = 0.1f;
  float speedThisRound = 0.f;  // copied once when first active
  bool shouldScroll = false;
  physics::LayerMask trackMask = physics::kAllLayers;  // walkable surfaces
  float updateTime = 7.f;      // samples per second
  float raycastLength = 2.f;
  engine::Vec3 originOffset{0.f, 1.f, 0.5f};  // along the world axes
  engine::Vec3 normalVec{0.f};                // last ground normal found
  engine::Vec3 curNormal{0.f, 1.f, 0.f};      // smoothed normal
  float turnSpeed = 5.f;
  engine::Transform* feet = nullptr;          // the part that tilts with the ground

  void onStart() override;
  void onFixedUpdate() override;

 private:
  engine::Routine sample();

  engine::Vec3 lastSamplePosition_{0.f};
  double lastSampleTime_ = 0;
};

}  // namespace bh
