#include "weapons/weapon_upgrades.h"

#include <cmath>

#include "platform/engine/context.h"
#include "settings/inputs.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_animations.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_shoot.h"

namespace bh {

namespace {

double scale(float factor, std::int32_t level) { return std::pow(static_cast<double>(factor), level); }

// The whole part of a scaled count. Decimal factors are not exact in binary
// (1.15f is a little below 1.15), so a product meant to be whole, such as
// 20 x 1.15 = 23, would otherwise be cut one short.
std::int32_t wholePart(double value) { return static_cast<std::int32_t>(std::floor(value + 1e-4)); }

}  // namespace

void WeaponUpgrades::onEnable() { Inputs::shared(context()).currentWeaponCurrentUpgradeLevel = currentUpgradeLevel; }

void WeaponUpgrades::onStart() {
  takeLevelZeroValues();
  AssignValues();
}

void WeaponUpgrades::takeLevelZeroValues() {
  if (tookLevelZeroValues_) return;
  tookLevelZeroValues_ = true;
  weaponBuilder = getComponent<WeaponBuilder>();
  weaponShoot = getComponent<WeaponShoot>();
  weaponAmmunition = getComponent<WeaponAmmunition>();
  weaponAnimations = getComponent<WeaponAnimationsPart>();
  if (weaponShoot) {
    ogBulletDamage = weaponShoot->BulletDamage();
    ogRateOffFire = weaponShoot->RateOffFire();
  }
  if (weaponAmmunition) {
    ogMaxAmmo = weaponAmmunition->MaxAmmo();
    ogClipSize = weaponAmmunition->ClipSize();
    ogReloadAnimationLength = weaponAmmunition->reloadAnimationLength;
    ogReloadAnimationSpeed = weaponAmmunition->reloadAnimationSpeed;
  }
  // A gun with a reload clip is timed by the clip; the ammunition's values
  // stand in only for a gun without one.
  if (const auto* clips = getComponent<WeaponAnimations>()) {
    ogReloadAnimationLength = clips->ReloadAnimationLength();
    ogReloadAnimationSpeed = clips->ReloadAnimationSpeed();
  }
}

void WeaponUpgrades::AssignValues() {
  // A level change before the gun was ever in hand still starts from its
  // level-0 values.
  takeLevelZeroValues();
  const std::int32_t level = currentUpgradeLevel;
  Inputs::shared(context()).currentWeaponCurrentUpgradeLevel = level;
  if (weaponShoot) {
    weaponShoot->BulletDamage(static_cast<float>(ogBulletDamage * scale(damageUpgrade, level)));
    weaponShoot->RateOffFire(static_cast<float>(wholePart(ogRateOffFire * scale(rateOffFireUpgrade, level))));
    weaponShoot->SetCoolDownTime();
  }
  if (weaponAmmunition) {
    WeaponAmmunition& ammo = *weaponAmmunition;
    ammo.MaxAmmo(wholePart(ogMaxAmmo * scale(maxAmmoUpgrade, level)));
    ammo.ClipSize(wholePart(ogClipSize * scale(clipSizeUpgrade, level)));
    const auto reloadSpeed = static_cast<float>(ogReloadAnimationSpeed * scale(reloadSpeedUpgrade, level));
    if (auto* clips = getComponent<WeaponAnimations>()) {
      clips->ReloadAnimationSpeed(reloadSpeed);
      clips->ReloadAnimationLength(ogReloadAnimationLength / reloadSpeed);
    } else {
      ammo.reloadAnimationSpeed = reloadSpeed;
      ammo.reloadAnimationLength = ogReloadAnimationLength / reloadSpeed;
    }
    ammo.RefillAmmo();
    ammo.AssignCorrectValues();
  }
}

void WeaponUpgrades::UpgradeWeaponInGame() {
  currentUpgradeLevel += 1;
  AssignValues();
}

void WeaponUpgrades::ResetWeapon() {
  currentUpgradeLevel = 0;
  AssignValues();
}

}  // namespace bh
