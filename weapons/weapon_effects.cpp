/*
 * Plays the muzzle flash when a shot is reported and draws a tracer for a random share of the
 * pellets that are reported as hits. onStart finds the muzzle node and hangs both effects on it,
 * and tracers start from that node's position. Without a muzzle node no tracer is drawn.
 */
#include "weapons/weapon_effects.h"

#include "platform/engine/context.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "weapons/node_search.h"
#include "weapons/tracer_line.h"

namespace bh {

void WeaponEffects::onStart() {
  if (!muzzlePos) muzzlePos = findDescendant(transform(), "MuzzlePos");
  if (!cartridgePos) cartridgePos = findDescendant(transform(), "CartridgePos");
  if (muzzleFlash) attachToMuzzle(muzzleFlash->gameObject());
  if (bulletTracer) attachToMuzzle(bulletTracer->gameObject());
}

void WeaponEffects::onDisable() {
  if (bulletTracer) bulletTracer->setEnabled(false);
}

void WeaponEffects::attachToMuzzle(engine::GameObject& effect) {
  if (!muzzlePos) return;
  // Climbs from the muzzle to the root; meeting the effect on the way means it is the muzzle or
  // one of its ancestors.
  for (engine::Transform* t = muzzlePos; t; t = t->parent())
    if (t == &effect.transform()) return;
  effect.transform().setParent(muzzlePos, false);
  effect.transform().setLocalPosition(engine::Vec3{0.f});
  effect.transform().setLocalRotation(engine::identityRotation());
}

void WeaponEffects::WeaponFired() {
  if (useMuzzleFlash && muzzleFlash) muzzleFlash->play();
}

void WeaponEffects::BulletHit(const std::vector<physics::RaycastHit>& hits) {
  if (!useBulletTracer) return;
  const float r = random().range(0.f, tracerRandomAmount);
  // Truncation makes values below 1 count as 0: with the default 3, 0.8 draws a tracer and 1.7
  // does not.
  if (static_cast<int>(r) == 0) tracer(hits);
}

void WeaponEffects::tracer(const std::vector<physics::RaycastHit>& hits) {
  if (hits.empty() || !bulletTracer || !muzzlePos) return;
  startRoutine(showTracer(*bulletTracer, muzzlePos->position(), hits.front().point, minTracerDist, bulletTracerTime));
}

}  // namespace bh
