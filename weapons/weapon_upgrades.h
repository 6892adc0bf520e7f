#pragma once
// A gun's upgrade level (0 to 5) and the firing values it gives. The first
// time the gun is in hand it takes its level-0 values (damage, rate of
// fire, reserve, magazine, reload timing); every reassignment recomputes
// them as level-0 value x factor^level and refills the gun to the new
// sizes. The level of the gun in hand is published in the shared input
// state whenever the gun is equipped and whenever its values change, so the
// upgrade station shows the next price of the gun the player holds.
#include <cstdint>

#include "platform/engine/component.h"
#include "weapons/weapon_parts.h"

namespace bh {

class WeaponAmmunition;
class WeaponBuilder;
class WeaponShoot;

class WeaponUpgrades : public engine::Component, public WeaponUpgradesPart {
 public:
  // Siblings on the gun's root, found when first active.
  WeaponBuilder* weaponBuilder = nullptr;
  WeaponShoot* weaponShoot = nullptr;
  WeaponAmmunition* weaponAmmunition = nullptr;
  WeaponAnimationsPart* weaponAnimations = nullptr;

  std::int32_t currentUpgradeLevel = 0;
  // Factors per level; a gun's template may set its own.
  float reloadSpeedUpgrade = 1.2f;
  float damageUpgrade = 1.15f;
  float maxAmmoUpgrade = 1.2f;
  float clipSizeUpgrade = 1.15f;
  float rateOffFireUpgrade = 1.1f;

  // Level-0 values, taken when first active.
  float ogBulletDamage = 0.f;
  float ogRateOffFire = 0.f;  // rounds per minute
  std::int32_t ogMaxAmmo = 0;
  std::int32_t ogClipSize = 0;
  float ogReloadAnimationLength = 0.f;
  float ogReloadAnimationSpeed = 1.f;

  // Recomputes the firing values for currentUpgradeLevel, publishes the
  // level and refills reserve and magazine.
  void AssignValues();
  // One level up, then AssignValues.
  void UpgradeWeaponInGame();
  // Back to level 0, then AssignValues (the gun is lost while going down).
  void ResetWeapon();
  void ResetUpgrades() override { ResetWeapon(); }

  void onEnable() override;
  void onStart() override;

 private:
  // Finds the siblings and takes the level-0 values, once.
  void takeLevelZeroValues();
  bool tookLevelZeroValues_ = false;
};

}  // namespace bh
