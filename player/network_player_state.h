#pragma once
// On the remote body of every player object: shows another player's state.
// It keeps what the owner relayed (its camouflages, the weapon in hand, the
// shots it fired) and shows the weapon in hand among `weapons` with the
// relayed camouflages. While that player is down it shows the world canvas
// over the body (turned towards this client's player) with the revive
// progress bar, and plays the downed pose when the body has the clips.
//
// The body's trigger volume notices this client's player (a collider tagged
// "LocalPlayer", or the local player object's own capsule): while it stays
// inside, the revive button shows and `localPlayerInRange` is set, which the
// revive control reads; leaving stops a revive this client runs.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/physics/trigger_listener.h"

namespace bh::render {
class Animation;
}

namespace bh {

class PlayerShotEffectsLink;
class RemoteWeaponLink;
class ReviveController;

class NetworkPlayerState : public engine::Component, public physics::TriggerListener {
 public:
  ReviveController* reviveController = nullptr;  // on a parent, on creation
  PlayerShotEffectsLink* nPlayerEffects = nullptr;  // same object, on creation; may be missing
  engine::Vec3 localPlayerLookAtOffset{0.f, 1.5f, 0.f};
  render::Animation* downedAnim = nullptr;           // may be missing
  engine::Ref<engine::GameObject> nPlayerCanvas;     // world canvas over the body, shown while down
  engine::Transform* nPlayerCanvasTr = nullptr;      // its node, when first active
  engine::Ref<engine::GameObject> reviveButton;      // shown while this client's player is in reach
  engine::Transform* reviveBar = nullptr;            // the progress bar, scaled along x
  float reviveProgress = 0.f;                        // copied from the revive controller each frame
  float bleedoutProgress = 0.f;
  // The body's weapon models, in weapon-index order (List::weaponSKUs).
  std::vector<engine::Ref<engine::GameObject>> weapons;
  // Each model's shot player, parallel to `weapons` (null where a model has none).
  std::vector<RemoteWeaponLink*> networkWeapons;
  // Each model's muzzle, parallel to `weapons`: where the shown weapon's
  // relayed tracers start.
  std::vector<engine::Transform*> muzzlePositions;

  // What the owner relayed.
  std::vector<std::int32_t> assignedCamos;  // camouflage index per weapon
  std::int32_t equippedWeapon = 0;          // global weapon index (1-based) in hand
  std::int32_t shotsFired = 0;              // relayed shots played
  // This client's player is inside the body's trigger volume.
  bool localPlayerInRange = false;

  // Shows model weapon - 1 and hides the others; its muzzle becomes the
  // start of the shot effects' tracers.
  void ChangeWeapon(std::int32_t weapon);
  // Gives model i the camouflage material of entry i.
  void AssignCamos(const std::vector<std::int32_t>& indexes);
  // Plays the relayed shot on the model in hand.
  void FiredWeapon();
  void Downed();
  void Revived();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void onTriggerEnter(physics::Collider& other) override { playerStays(other); }
  void onTriggerStay(physics::Collider& other) override { playerStays(other); }
  void onTriggerExit(physics::Collider& other) override;

 private:
  bool isLocalPlayer(physics::Collider& other) const;
  void playerStays(physics::Collider& other);
  void showReviveButton(bool show);
};

}  // namespace bh
