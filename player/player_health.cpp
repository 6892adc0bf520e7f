/*
 * Takes the local player's health from damage through regeneration to going down and being
 * revived. TakeDamage restarts the regeneration routine after a hit that leaves health; otherwise
 * it sets the downed state and tells the listeners, the revive controller and movement. Revived
 * undoes that state. Changes to currentHealth are copied to the shared input state as they happen.
 */
#include "player/player_health.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"
#include "platform/render/animation.h"
#include "player/player_camera_recoil.h"
#include "player/player_movement.h"
#include "player/revive_controller.h"
#include "settings/inputs.h"

namespace bh {

PlayerHealth::Shared& PlayerHealth::shared(engine::GameContext& context) { return context.state<Shared>(); }

void PlayerHealth::onStart() {
  auto& in = Inputs::shared(context());
  in.localPlayerDowned = false;
  playerMovement = getComponent<PlayerMovement>();
  if (!playerMovement) log().warning("PlayerHealth found no PlayerMovement; going down will not slow the player");
  source = getComponent<audio::AudioSource>();
  if (!playerCamRecoil) playerCamRecoil = gameObject().getComponentInChildren<PlayerCameraRecoil>(true);
  if (!reviveController) reviveController = gameObject().getComponentInParent<ReviveController>(true);
  if (!reviveController) log().error("PlayerHealth on \"{}\" found no ReviveController; going down is not shared", name());
  // Without the perk this sets only the maximum, so the current health and its shared copy have to
  // be filled in afterwards.
  ChangeMaxHealth(false);
  currentHealth = maxHealth;
  in.localPlayerHealth = maxHealth;
}

// Losing the perk at 250 health leaves 250 of 115; a running regeneration then ends at its next
// check, since health is no longer below the maximum.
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
  // Without this stop, two routines would heal at once and the delay would not start again from
  // the latest hit.
  if (regen_) stopRoutine(regen_);
  regen_ = {};
  if (playerCamRecoil) {
    playerCamRecoil->recoilMultiplier = cameraRecoilMultiplier;
    playerCamRecoil->AddRecoil();
  }
  if (source) source->play();
  currentHealth -= damage;
  if (currentHealth <= 0.f) {
    downed = true;
    shared(context()).onDownedStateChanged.raise(true);
    Inputs::shared(context()).localPlayerDowned = true;
    if (reviveController) reviveController->Downed();
    if (playerMovement) playerMovement->currentHealthMultiplier = playerMovement->downedMultiplier;
    playAnimation(kDownedAnimation);
  } else {
    regen_ = startRoutine(regenerate());
  }
  UpdateHealth();
}

// With the default values, healing from 15 to 115 takes about 6 s: a 1 s delay, then 100 points at
// 0.05 s each.
engine::Routine PlayerHealth::regenerate() {
  co_await engine::waitSeconds(initialRegenDelay);
  while (currentHealth < maxHealth) {
    if (!downed) {
      // The cap matters for fractional health: 114.5 becomes 115, not 115.5.
      currentHealth = std::min(currentHealth + 1.f, maxHealth);
      UpdateHealth();
    }
    co_await engine::waitSeconds(regenTime);
  }
}

void PlayerHealth::Revived() {
  if (!downed) return;
  shared(context()).onDownedStateChanged.raise(false);
  currentHealth = maxHealth;
  if (playerMovement) playerMovement->currentHealthMultiplier = playerMovement->aliveMultiplier;
  playAnimation(kRevivedAnimation);
  auto& in = Inputs::shared(context());
  in.localPlayerHealth = currentHealth;
  in.localPlayerDowned = false;
  downed = false;
}

void PlayerHealth::UpdateHealth() { Inputs::shared(context()).localPlayerHealth = currentHealth; }

void PlayerHealth::playAnimation(const char* clip) {
  if (headParentAnimation) headParentAnimation->play(clip);
}

}  // namespace bh
