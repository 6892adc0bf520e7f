/*
 * Turns a sorted list of hits into effects and robot damage, keeping no state between calls. Hit()
 * places effects at the first entry only, then walks the list, passing robot colliders to
 * HitRobot() with the damage still carried. Effects come from the object pool and are left out
 * when the pooler or a pooled object is missing.
 */
#include "weapons/local_bullet_interaction.h"

#include <algorithm>
#include <string>

#include "platform/engine/context.h"
#include "robots/robot_health.h"
#include "core/local_object_pooler.h"

namespace bh {

namespace {
bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
}  // namespace

void LocalBulletInteraction::Hit(engine::GameContext& context, const std::vector<physics::RaycastHit>& hits,
                                 float bulletDamage, float headshotMultiplier, float damageDropOffPerHit, bool melee) {
  if (hits.empty()) return;
  const physics::RaycastHit& first = hits.front();
  if (!melee && has(first.gameObject().tag(), "Env")) SpawnBullethole(context, first);
  SpawnHiteffect(context, first);
  float damage = bulletDamage;
  for (const physics::RaycastHit& hit : hits) {
    if (!hit.collider) continue;
    // A robot may die and be re-tagged by an earlier hit of the same pellet.
    const std::string tag = hit.gameObject().tag();
    if (has(tag, "Robot")) HitRobot(context, hit, tag, damage, headshotMultiplier);
    // Robot or not, each collider costs the drop-off: 50 damage with a drop-off of 20 gives 50,
    // 30, 10, then 0. The lower bound stops later hits from going negative.
    damage = std::clamp(damage - damageDropOffPerHit, 0.f, maxCarriedDamage);
  }
}

void LocalBulletInteraction::HitRobot(engine::GameContext& /*context*/, const physics::RaycastHit& robotHit,
                                      std::string_view colliderTag, float bulletDamage, float headshotMultiplier) {
  const bool head = has(colliderTag, "Head");
  const bool body = has(colliderTag, "Body");
  // The collider may sit anywhere in the robot's hierarchy, so the search starts at its root.
  RobotHealth* health = robotHit.transform().root().gameObject().getComponentInChildren<RobotHealth>();
  if (!health) return;
  // A tag with both "Head" and "Body" gets the multiplier but is not reported as a head hit.
  health->TakeDamage(bulletDamage * (head ? headshotMultiplier : 1.f), head && !body);
}

void LocalBulletInteraction::SpawnBullethole(engine::GameContext& context, const physics::RaycastHit& hit) {
  LocalObjectPooler* pool = LocalObjectPooler::singleton(context);
  engine::GameObject* hole = pool ? pool->GetPooledObject(ObjectType::Bullethole) : nullptr;
  if (!hole) return;
  // The pose comes before activation because Decal::onEnable() immediately casts along its forward
  // axis, which must point into the surface.
  hole->transform().setPositionAndRotation(hit.point + hit.normal * decalOffset, engine::lookRotation(-hit.normal));
  hole->setActive(true);
}

void LocalBulletInteraction::SpawnHiteffect(engine::GameContext& context, const physics::RaycastHit& hit) {
  LocalObjectPooler* pool = LocalObjectPooler::singleton(context);
  engine::GameObject* spark = pool ? pool->GetPooledObject(ObjectType::HitEffect) : nullptr;
  if (!spark) return;
  // The random offset is at most 0.5 long against a unit normal, so the spark always points away
  // from the surface.
  const engine::Vec3 direction = hit.normal + context.random().insideUnitSphere() * randomParticleSystemRotation;
  spark->transform().setPositionAndRotation(hit.point + hit.normal * decalOffset, engine::lookRotation(direction));
  spark->setActive(true);
}

}  // namespace bh
