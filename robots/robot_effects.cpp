/*
 * Turns damage into visuals: decals from a pool where random rays land, and bursts from the
 * robot's particle systems. RobotHealth calls Splatter for a hit it registers, then DeathEffect or
 * HurtEffect when that hit destroys the robot or leaves it badly hurt.
 */
#include "robots/robot_effects.h"

#include "core/local_object_pooler.h"
#include "platform/engine/context.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"

namespace bh {

namespace {
void emit(render::ParticleSystem* system, int count) {
  if (system && count > 0) system->emit(count);
}
}  // namespace

void RobotEffects::Splatter() {
  if (oilSplatterAmount <= 0) return;
  LocalObjectPooler* pooler = LocalObjectPooler::singleton(context());
  if (!pooler) return;
  auto& physics = physics::Physics::of(context());
  const engine::Vec3 origin = transform().position() + engine::kUp;
  for (int i = 0; i < oilSplatterAmount; ++i) {
    const engine::Vec3 direction = random().insideUnitSphere();
    if (engine::sqrMagnitude(direction) < 1e-12f) continue;  // no direction to cast along
    physics::RaycastHit hit;
    if (!physics.raycast(origin, engine::normalized(direction), hit, oilSplatterRaycastDistance, oilMask)) continue;
    engine::GameObject* decal = pooler->GetPooledObject(ObjectType::OilSplatter);
    // An empty pool ends the whole splatter, while a ray that misses costs only its own decal.
    if (!decal) return;
    decal->transform().setPositionAndRotation(hit.point + hit.normal * oilSplatterDecalOffset,
                                              engine::lookRotation(-hit.normal));
    decal->setActive(true);
  }
}

void RobotEffects::DeathEffect() {
  emit(pieces, deathPieces);
  emit(deathSparks, deathSparksAmount);
  emit(fireball, fireballAmount);
}

void RobotEffects::HurtEffect() {
  // Sparks already playing are left to run on; the pieces are emitted again with each call.
  if (sparks && !sparks->isPlaying()) sparks->play();
  emit(pieces, hurtPieces);
}

}  // namespace bh
