#include "player/player_health.h"

#include "platform/engine/context.h"
#include "player/player_movement.h"
#include "settings/inputs.h"

namespace bh {

PlayerHealth::Shared& PlayerHealth::shared(engine::GameContext& context) { return context.state<Shared>(); }

void PlayerHealth::onStart() {
  auto& in = Inputs::shared(context());
  in.localPlayerDowned = false;
  playerMovement = getComponent<PlayerMovement>();
  if (!playerMovement) log().warning("PlayerHealth found no PlayerMovement; going down will not slow the player");
  ChangeMaxHealth(false);
  currentHealth = maxHealth;
  in.localPlayerHealth = maxHealth;
}

void PlayerHealth::ChangeMaxHealth(bool hasPerk) {
  if (hasPerk) {
    maxHealth = upgradedHealth;
    currentHealth = upgradedHealth;
  } else {
    maxHealth = normalHealth;
  }
  auto& in = Inputs::shared(context());
  in.localPlayerHealth = currentHealth;
  in.localPlayerMaxHealth = maxHealth;
}

void PlayerHealth::TakeDamage(float damage) {
  if (downed) return;
  currentHealth -= damage;
  if (currentHealth <= 0.f) {
    downed = true;
    shared(context()).onDownedStateChanged.raise(true);
    Inputs::shared(context()).localPlayerDowned = true;
    if (playerMovement) playerMovement->currentHealthMultiplier = playerMovement->downedMultiplier;
  }
  UpdateHealth();
}

void PlayerHealth::UpdateHealth() { Inputs::shared(context()).localPlayerHealth = currentHealth; }

}  // namespace bh
