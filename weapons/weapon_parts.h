#pragma once
// What the controller, shooting and ammunition need of a gun's other parts:
// aiming (sight toggle), its animations (clip lengths drive switch, melee
// and reload timing), crosshair, model recoil, effects, sounds and upgrades.
// The components that play these roles implement the interfaces and sit on
// the gun object's root; any of them may be missing, and then its part is
// skipped (an animation that is not there lasts 0 seconds).
#include <vector>

#include "platform/physics/raycast_hit.h"

namespace bh {

class WeaponAimingPart {
 public:
  virtual ~WeaponAimingPart() = default;
  virtual bool CurrentlyAiming() const = 0;
  virtual void SetCurrentlyAiming(bool aiming) = 0;
  // Applies the current aim state (camera zoom, recoil ranges, crosshair, pose).
  virtual void UpdateAimingStatus() = 0;
  // Toggles the aim state and applies it.
  void SwitchAimingStatus() {
    SetCurrentlyAiming(!CurrentlyAiming());
    UpdateAimingStatus();
  }
};

class WeaponAnimationsPart {
 public:
  virtual ~WeaponAnimationsPart() = default;
  virtual float EquipAnimationLength() const = 0;
  virtual float UnequipAnimationLength() const = 0;
  // The reload clip's length at its current speed (reload upgrades shorten it).
  virtual float ReloadAnimationLength() const = 0;
  virtual void PlayEquipAnim() = 0;
  virtual void PlayUnequipAnim() = 0;
  virtual void PlayReloadAnimation() = 0;
  virtual void PlayShootAnim() = 0;
};

class WeaponCrosshairPart {
 public:
  virtual ~WeaponCrosshairPart() = default;
  // Fades the crosshair out (the gun is being lowered).
  virtual void ChangeWeapon() = 0;
};

class WeaponRecoilPart {
 public:
  virtual ~WeaponRecoilPart() = default;
  virtual void AddRecoil() = 0;
};

class WeaponEffectsPart {
 public:
  virtual ~WeaponEffectsPart() = default;
  virtual void WeaponFired() = 0;
  virtual void BulletHit(const std::vector<physics::RaycastHit>& hits) = 0;
};

class WeaponSoundsPart {
 public:
  virtual ~WeaponSoundsPart() = default;
  virtual void PlayShootSFX() = 0;
  virtual void PlayNoAmmoSFX() = 0;
  virtual void PlayReloadSFX() = 0;
};

class WeaponUpgradesPart {
 public:
  virtual ~WeaponUpgradesPart() = default;
  // Back to upgrade level 0 (the gun is lost while downed).
  virtual void ResetUpgrades() = 0;
};

}  // namespace bh
