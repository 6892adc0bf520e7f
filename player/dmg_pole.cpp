/*
 * Damages a touching player, then disarms until the invoked timer sets canDmg again; colliders
 * without the tag or health leave it armed.
 */
#include "player/dmg_pole.h"

#include "platform/physics/collider.h"
#include "player/player_health.h"

namespace bh {

void DmgPole::hurt(physics::Collider& other) {
  if (!canDmg || !other.gameObject().compareTag("Player")) return;
  PlayerHealth* health = other.gameObject().getComponentInChildren<PlayerHealth>();
  if (!health) return;
  health->TakeDamage(dmg);
  canDmg = false;
  invoke([this] { canDmg = true; }, waitTime);
}

}  // namespace bh
