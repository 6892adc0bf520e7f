#include "weapons/network_player_effects.h"

#include "platform/engine/context.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/line_renderer.h"
#include "weapons/local_bullet_interaction.h"
#include "weapons/tracer_line.h"

namespace bh {

void NetworkPlayerEffects::onStart() {
  if (!lr) lr = getComponent<render::LineRenderer>();
}

void NetworkPlayerEffects::onDisable() {
  if (lr) lr->setEnabled(false);
}

void NetworkPlayerEffects::NetworkPlayerHit(engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  physics::RaycastHit hit;
  hit.point = hitPoint;
  hit.normal = hitNormal;
  // The shooter's client decided what was hit; here the hole goes down
  // whatever lies there, and its own placement test removes it where no
  // surface is behind it.
  LocalBulletInteraction::SpawnBullethole(context(), hit);
  LocalBulletInteraction::SpawnHiteffect(context(), hit);
  if (muzzlePos) tracer(hitPoint);
}

void NetworkPlayerEffects::tracer(engine::Vec3 point) {
  if (!lr) lr = getComponent<render::LineRenderer>();
  if (!lr || !muzzlePos) return;
  startRoutine(showTracer(*lr, muzzlePos->position(), point, minTracerDist, bulletTracerTime));
}

}  // namespace bh
