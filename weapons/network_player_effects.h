#pragma once
// On another player's remote body: shows a shot that player relayed, with
// a bullet hole and a spark from the scene's pools where it hit and, when
// the shown weapon has a muzzle, a short tracer from it.
#include "platform/engine/component.h"
#include "player/player_shot_effects_link.h"

namespace bh::render {
class LineRenderer;
}

namespace bh {

class NetworkPlayerEffects : public engine::Component, public PlayerShotEffectsLink {
 public:
  render::LineRenderer* lr = nullptr;  // same object, when first active
  float minTracerDist = 1.f;
  float bulletTracerTime = 0.1f;
  engine::Transform* muzzlePos = nullptr;

  engine::Transform* MuzzlePos() const { return muzzlePos; }
  void MuzzlePos(engine::Transform* muzzle) override { muzzlePos = muzzle; }

  void NetworkPlayerHit(engine::Vec3 hitPoint, engine::Vec3 hitNormal) override;

  void onStart() override;
  void onDisable() override;

 private:
  void tracer(engine::Vec3 point);
};

}  // namespace bh
