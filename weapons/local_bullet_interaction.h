#pragma once
// Resolves what a pellet or a melee sweep hit, on the shooter's client: a
// bullet hole on the first surface when it is environment (not for melee),
// a hit spark on the first surface, and the damage on every robot collider
// along the way, falling by a fixed amount per surface crossed and
// multiplied on a head collider. Robots are paid through their health
// component, which credits this client's player and tells every client.
#include <string_view>
#include <vector>

#include "platform/physics/raycast_hit.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class LocalBulletInteraction {
 public:
  static constexpr float decalOffset = 0.005f;                 // effects sit this far off the surface
  static constexpr float randomParticleSystemRotation = 0.5f;  // tilt radius of the spark direction
  static constexpr float maxCarriedDamage = 999.f;             // after the first surface

  // `hits` sorted by distance, nearest first.
  static void Hit(engine::GameContext& context, const std::vector<physics::RaycastHit>& hits, float bulletDamage,
                  float headshotMultiplier, float damageDropOffPerHit, bool melee);
  static void HitRobot(engine::GameContext& context, const physics::RaycastHit& robotHit,
                       std::string_view colliderTag, float bulletDamage, float headshotMultiplier);
  static void SpawnBullethole(engine::GameContext& context, const physics::RaycastHit& hit);
  static void SpawnHiteffect(engine::GameContext& context, const physics::RaycastHit& hit);
};

}  // namespace bh
