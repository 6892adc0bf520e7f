#pragma once
// A pooled bullet hole. Each time it is shown it checks that environment
// lies behind all its corners (else it hides at once), takes a random roll,
// size and look, waits a while, then fades out and goes back to the pool.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/collision_matrix.h"
#include "platform/render/texture.h"

namespace bh::render {
class SpriteRenderer;
}

namespace bh {

class Decal : public engine::Component {
 public:
  std::vector<engine::Transform*> raycastOrigins;  // nodes at the decal's corners
  float raycastDistance = 0.05f;
  physics::LayerMask environmentMask = physics::kAllLayers;
  bool useRandomRotation = true;
  float minRandomRotation = 0.f, maxRandomRotation = 360.f;
  bool useRandomScale = true;
  float minRandomScale = 0.8f, maxRandomScale = 1.2f;
  bool useDifferentGraphics = false;
  std::vector<render::TexturePtr> graphics;
  bool disableDecal = false;
  float minDisableTime = 4.f, maxDisableTime = 8.f;
  float colorFadeMultiplier = 1.f;
  render::SpriteRenderer* decal = nullptr;  // first sprite below
  engine::Transform* decalTransform = nullptr;
  engine::Transform* myT = nullptr;
  engine::Vec4 solid{1.f};
  engine::Vec4 subtractColor{0.f, 0.f, 0.f, 0.01f};
  engine::Vec4 currentColor{1.f};

  void onCreate() override;
  void onEnable() override;

 private:
  engine::Routine life();
  engine::Vec3 originalScale_{1.f};
};

}  // namespace bh
