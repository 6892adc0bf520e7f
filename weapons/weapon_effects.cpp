#include "weapons/weapon_effects.h"

#include "platform/engine/context.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "weapons/node_search.h"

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
  if (static_cast<int>(r) == 0) startRoutine(tracer(hits));
}

engine::Routine WeaponEffects::tracer(std::vector<physics::RaycastHit> hits) {
  if (hits.empty() || !bulletTracer || !muzzlePos) co_return;
  const engine::Vec3 from = muzzlePos->position();
  const engine::Vec3 to = hits.front().point;
  if (glm::distance(from, to) < minTracerDist) co_return;
  bulletTracer->useWorldSpace = true;
  bulletTracer->setPositionCount(2);
  bulletTracer->setPosition(0, from);
  bulletTracer->setPosition(1, to);
  bulletTracer->setEnabled(true);
  co_await engine::waitSeconds(bulletTracerTime);
  if (bulletTracer) bulletTracer->setEnabled(false);
}

}  // namespace bh
