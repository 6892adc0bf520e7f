#pragma once
// Walking and looking for the local player, on the local rig next to
// PlayerHealth. Once per fixed step the root's character capsule moves at a
// constant speed in the direction of the stick (any deflection is full
// speed) plus a constant fall speed (9.82 units per second, not an
// acceleration); the look input turns the yaw node `player` and pitches the
// `head`. Aiming slows the walk and switches to the aiming sensitivity; a
// downed player crawls at 5 %. Reviving a team-mate or buying an upgrade
// freezes walking and turning, a jump-pad flight freezes walking; falling
// goes on in both. Landing after more than 0.2 s in the air hurts
// (airTime x fallDamage) unless the player has the fall perk.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace bh::physics {
class CharacterController;
}

namespace bh {

class PlayerHealth;
class NetworkCharacter;

class PlayerMovement : public engine::Component {
 public:
  static constexpr float gravity = -9.82f;  // fall speed at gravityMultiplier 1, units per second

  engine::Transform* head = nullptr;           // pitch node; its world rotation is replicated
  physics::CharacterController* cc = nullptr;  // on this object or a parent, when first active
  PlayerHealth* playerHealth = nullptr;        // same object, when first active
  engine::Transform* player = nullptr;         // yaw node; walking is in its frame
  NetworkCharacter* nc = nullptr;              // on a parent, when first active
  float sensMutiplier = 3.5f;                  // look sensitivity per setting step
  float movementSpeedHipfire = 10.f;
  float movementSpeedAiming = 7.f;
  float movementSpeedHipfireUpgraded = 5.5f;   // with the speed perk
  float movementSpeedAimingUpgraded = 5.5f;
  float currentMovementSpeedHipfire = 0.f;
  float currentMovementSpeedAiming = 0.f;
  float currentMovementSpeed = 0.f;            // used by the movement step
  float lookSensitivity = 0.f;
  float lookSensitivityAiming = 0.f;
  float currentSensitivity = 0.f;
  float cameraRotationLimit = 85.f;            // pitch limit, degrees both ways
  float gravityMultiplier = 1.f;
  float currentCameraRotationX = 0.f;          // pitch, degrees
  float currentHealthMultiplier = 1.f;         // alive or downed speed factor
  float aliveMultiplier = 1.f;
  float downedMultiplier = 0.05f;
  float airTime = 0.f;                         // seconds since the capsule last touched ground
  float airTimeThreshold = 0.2f;               // longer falls hurt on landing
  float fallDamage = 0.f;                      // damage per second of air time
  bool hasFallPerk = false;
  bool aiming = false;

  // Re-reads both sensitivity settings (also on every settings save).
  void UpdateSensitivity();
  void ChangeAiming(bool isAiming);
  // The new speeds apply from the next ChangeAiming.
  void ChangeSpeedUpgrade(bool hasPerk);
  void ChangeFallDamage(bool hasPerk);
  void ChangeHealthState(bool alive);
  // The fall of one fixed step: (0, step x gravity x gravityMultiplier, 0).
  engine::Vec3 Gravity() const;

  void onEnable() override;
  void onStart() override;
  void onFixedUpdate() override;
  void onDisable() override;

 private:
  void move(float step);
  void look();
  void landing(float step);

  engine::Subscription settingsSub_;
};

}  // namespace bh
