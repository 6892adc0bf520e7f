#pragma once
// The local player's health, on the local rig (tagged "LocalPlayer") next to
// PlayerMovement. A player has 115 health (300 with the health perk) and
// regenerates a point every `regenTime` seconds once `initialRegenDelay`
// seconds have passed without damage. At 0 or below the player goes down
// instead of dying: onDownedStateChanged(true) is raised, the crawl speed of
// movement applies, further damage is ignored, and the player object's
// ReviveController tells every client. Being revived (the controller's NPR
// on this copy) restores full health. The shared input state carries the
// health, the maximum and the downed flag for the HUD and the other player
// components.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/routine.h"

namespace bh::engine {
class GameContext;
}
namespace bh::audio {
class AudioSource;
}
namespace bh::render {
class Animation;
}

namespace bh {

class PlayerCameraRecoil;

class PlayerMovement;
class ReviveController;

class PlayerHealth : public engine::Component {
 public:
  struct Shared {
    // true when the local player goes down, false when revived.
    engine::Event<bool> onDownedStateChanged;
  };
  static Shared& shared(engine::GameContext& context);

  static constexpr const char* kDownedAnimation = "DownedAnimation";
  static constexpr const char* kRevivedAnimation = "RevivedAnimation";

  ReviveController* reviveController = nullptr;   // on the player object root (found there when unset)
  render::Animation* headParentAnimation = nullptr;  // the camera rig's downed/revived clips; may be missing
  PlayerMovement* playerMovement = nullptr;       // same object, when first active
  audio::AudioSource* source = nullptr;           // hurt sound, same object, when first active
  PlayerCameraRecoil* playerCamRecoil = nullptr;  // on the rig's camera, when first active
  float cameraRecoilMultiplier = 10.f;            // kick strength on damage
  float initialRegenDelay = 1.f;                  // seconds from the last damage to the first regenerated point
  float regenTime = 0.05f;                        // seconds per regenerated point
  float maxHealth = 0.f;                          // normalHealth or upgradedHealth
  float normalHealth = 115.f;
  float upgradedHealth = 300.f;                   // with the health perk
  float currentHealth = 0.f;                      // may fall below 0 when downed
  bool downed = false;

  bool Downed() const { return downed; }

  // From robots, falls and damage poles; ignored while downed.
  void TakeDamage(float damage);
  // The health perk: 300 of 300 at once; without it the maximum is 115 and
  // the current health stays.
  void ChangeMaxHealth(bool hasPerk);
  // The revive finished (owner's copy only): full health, standing again.
  // Does nothing when not down, so repeated revive calls are harmless.
  void Revived();
  // Copies the current health to the shared input state.
  void UpdateHealth();

  // A regeneration routine is waiting or healing.
  bool regenerating() const { return isRunning(regen_); }

  void onStart() override;

 private:
  engine::Routine regenerate();
  void playAnimation(const char* clip);

  engine::RoutineHandle regen_{};
};

}  // namespace bh
