#pragma once
// The local player's health, on the local rig (tagged "LocalPlayer") next to
// PlayerMovement. A player has 115 health (300 with the health perk); at 0
// or below the player goes down instead of dying: the crawl speed of
// movement applies, onDownedStateChanged(true) is raised, and further damage
// is ignored. The shared input state carries the health, the maximum and
// the downed flag for the HUD and the other player components.
//
// Still to come with the revive flow: regeneration after the last hit, the
// hurt sound and camera kick, the downed and revived animations, telling the
// player object's revive controller, and being revived.
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class PlayerMovement;

class PlayerHealth : public engine::Component {
 public:
  struct Shared {
    // true when the local player goes down, false when revived.
    engine::Event<bool> onDownedStateChanged;
  };
  static Shared& shared(engine::GameContext& context);

  PlayerMovement* playerMovement = nullptr;  // same object, when first active
  float cameraRecoilMultiplier = 10.f;       // kick strength on damage
  float initialRegenDelay = 1.f;             // seconds from the last damage to the first regenerated point
  float regenTime = 0.05f;                   // seconds per regenerated point
  float maxHealth = 0.f;                     // normalHealth or upgradedHealth
  float normalHealth = 115.f;
  float upgradedHealth = 300.f;              // with the health perk
  float currentHealth = 0.f;                 // may fall below 0 when downed
  bool downed = false;

  bool Downed() const { return downed; }

  // From robots, falls and damage poles; ignored while downed.
  void TakeDamage(float damage);
  // The health perk: 300 of 300 at once; without it the maximum is 115 and
  // the current health stays.
  void ChangeMaxHealth(bool hasPerk);
  // Copies the current health to the shared input state.
  void UpdateHealth();

  void onStart() override;
};

}  // namespace bh
