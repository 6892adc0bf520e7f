#pragma once
// On a melee weapon object: one attack each time the object is shown.
// After a short delay it plays a random swing with its sound and kicks the
// camera; a third of the way through the swing it sweeps a sphere forward
// from the camera and hands the nearest hits to the shared hit resolver
// (no bullet hole), then kicks the camera again. The weapon controller
// hides the object once the swing's length has passed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/collision_matrix.h"
#include "platform/physics/raycast_hit.h"

namespace bh::audio {
class AudioSource;
}
namespace bh::render {
class Animation;
}

namespace bh {

class PlayerCameraRecoil;

class MeleeController : public engine::Component {
 public:
  static constexpr float kStartDelay = 0.01f;
  static constexpr float kHitFraction = 0.33333f;

  audio::AudioSource* source = nullptr;  // swing sound, same object
  float recoilMultiplier = 1.f;
  render::Animation* anim = nullptr;
  std::vector<std::string> attackAnims;      // swing clips on `anim`; the first sets the length
  std::vector<std::string> attackAnimNames;  // filled when first active
  float animationLength = 0.6f;
  float attackDamage = 100.f;
  float headshotMultiplier = 1.f;
  std::int32_t dmgDropOff = 0;
  std::int32_t hitAmount = 1;
  float raycastDist = 1.f;
  float spherecastRadius = 0.5f;
  physics::LayerMask meleeMask = physics::kAllLayers;
  engine::Transform* camTransform = nullptr;
  PlayerCameraRecoil* playerCamRecoil = nullptr;

  float AnimationLength() const { return animationLength; }
  void AnimationLength(float length) { animationLength = length; }

  // The sweep: the nearest hitAmount hits, resolved as a melee blow.
  void Sweep();

  void onCreate() override;
  void onEnable() override;

 private:
  engine::Routine attack();
  void kick();
};

}  // namespace bh
