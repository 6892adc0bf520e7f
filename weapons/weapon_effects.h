#pragma once
// On every gun: the muzzle flash of each shot and the bullet tracer, a
// line from the muzzle to where a pellet first hit, shown for a moment on
// about one pellet in `tracerRandomAmount`. The flash and the tracer hang
// at the gun's "MuzzlePos" node.
#include <vector>

#include "platform/engine/component.h"
#include "weapons/weapon_parts.h"

namespace bh::render {
class LineRenderer;
class ParticleSystem;
}  // namespace bh::render

namespace bh {

class WeaponEffects : public engine::Component, public WeaponEffectsPart {
 public:
  bool useMuzzleFlash = true;
  bool useBulletTracer = true;
  bool useCartridge = true;  // cartridges are not thrown
  engine::Transform* muzzlePos = nullptr;     // first descendant named "MuzzlePos"
  engine::Transform* cartridgePos = nullptr;  // first descendant named "CartridgePos"
  render::ParticleSystem* muzzleFlash = nullptr;
  render::LineRenderer* bulletTracer = nullptr;
  float bulletTracerTime = 0.05f;   // seconds a tracer shows
  float minTracerDist = 2.f;        // shorter tracers are not drawn
  float tracerRandomAmount = 3.f;   // about one pellet in this many draws a tracer

  void WeaponFired() override;
  void BulletHit(const std::vector<physics::RaycastHit>& hits) override;
  void SpawnCartridge() {}

  void onStart() override;
  // A tracer cut short by putting the gun away does not linger.
  void onDisable() override;

 private:
  // All tracers of a gun share its one line.
  void tracer(const std::vector<physics::RaycastHit>& hits);
  // Hangs an effect's object at the muzzle, unless that would hang the gun
  // (or the muzzle) below itself.
  void attachToMuzzle(engine::GameObject& effect);
};

}  // namespace bh
