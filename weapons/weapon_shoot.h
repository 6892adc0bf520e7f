#pragma once
// Fires the gun in hand while the trigger is held: hitscan pellets from the
// centre of the player camera with spread, every hit along each ray
// resolved on this client (LocalBulletInteraction). Shots are paced by
// the rate of fire; releasing the trigger in firing mode 1 resets the pace
// at once, so tapping may fire faster. Nothing fires during a melee-only
// round, while a weapon upgrade is being bought, during a reload or a
// switch; an empty magazine only clicks.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/collision_matrix.h"
#include "platform/physics/raycast_hit.h"

namespace bh {

class NetworkCharacter;
class PlayerCameraRecoil;
class WeaponAimingPart;
class WeaponAmmunition;
class WeaponAnimationsPart;
class WeaponController;
class WeaponEffectsPart;
class WeaponRecoilPart;
class WeaponSoundsPart;

class WeaponShoot : public engine::Component {
 public:
  engine::Transform* camTransform = nullptr;  // the object tagged "PlayerCamera"
  WeaponRecoilPart* weaponRecoil = nullptr;
  WeaponEffectsPart* weaponEffects = nullptr;
  WeaponAimingPart* weaponAiming = nullptr;
  WeaponAmmunition* weaponAmmunition = nullptr;
  WeaponSoundsPart* weaponSounds = nullptr;
  WeaponAnimationsPart* weaponAnimations = nullptr;
  WeaponController* weaponController = nullptr;
  PlayerCameraRecoil* playerCamRecoil = nullptr;
  NetworkCharacter* networkCharacter = nullptr;
  std::int32_t bulletsPerShot = 1;
  float bulletDamage = 10.f;
  float headshotMultiplier = 1.f;
  float damageDropOffPerHit = 1.f;
  physics::LayerMask bulletMask = physics::kAllLayers;
  float recoilMultiplier = 1.f;
  float hipfireSpread = 0.07f;
  float aimingSpread = 0.01f;
  float currentSpread = 0.f;
  float rateoffFire = 750.f;  // rounds per minute
  float coolDownTime = 0.f;
  std::int32_t firingMode = 1;
  float raycastDistance = 100.f;
  bool canFire = true;

  float BulletDamage() const { return bulletDamage; }
  void BulletDamage(float value) { bulletDamage = value; }
  float RateOffFire() const { return rateoffFire; }
  void RateOffFire(float value) { rateoffFire = value; }

  void FireBullet();
  void SetCoolDownTime();
  void CoolDown() { canFire = true; }
  // One pellet: every hit along a spread ray, nearest first.
  std::vector<physics::RaycastHit> CastPellet();

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  bool allowedToShoot();
  engine::CallHandle coolDownCall_;
};

}  // namespace bh
