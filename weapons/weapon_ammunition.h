#pragma once
// A gun's magazine and reserve. A shot takes one round; an empty magazine
// reloads by itself once the gun is in hand; the reload input reloads a
// partly empty one. A gun with a chamber gains one extra round when it is
// reloaded with a round still in it. Going down fills the magazine for
// free. The counter reads "<in gun> / <reserve>" ("12 / 96"): the HUD shows
// it for the gun in hand at a fixed place of the screen; a gun may also
// carry a world text of its own (`bulletCount`).
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace bh::render {
class TextMesh;
}

namespace bh {

class WeaponAimingPart;
class WeaponAnimationsPart;
class WeaponSoundsPart;
class WeaponController;

class WeaponAmmunition : public engine::Component {
 public:
  WeaponAimingPart* weaponAiming = nullptr;          // siblings, on creation
  WeaponAnimationsPart* weaponAnimations = nullptr;
  WeaponSoundsPart* weaponSounds = nullptr;
  WeaponController* weaponController = nullptr;       // on the object tagged "LocalPlayer"
  render::TextMesh* bulletCount = nullptr;            // a counter on the gun itself, if any
  std::int32_t maxAmmo = 300;                         // full reserve
  std::int32_t clipSize = 30;                         // magazine size
  bool hasChamber = true;
  bool reloading = false;
  std::int32_t maxBulletsInGun = 0;
  std::int32_t ammoLeft = 0;
  std::int32_t bulletsInClip = 0;
  // World height of the counter's text per point of the stored counter size.
  float counterUnitsPerPoint = 0.0002f;
  // How long a reload takes on a gun without an animation part (with one,
  // its reload clip times the reload): seconds at reloadAnimationSpeed.
  // Reload upgrades raise the speed and shorten the length accordingly.
  float reloadAnimationLength = 0.f;
  float reloadAnimationSpeed = 1.f;

  std::int32_t MaxAmmo() const { return maxAmmo; }
  void MaxAmmo(std::int32_t value) { maxAmmo = value; }
  std::int32_t ClipSize() const { return clipSize; }
  void ClipSize(std::int32_t value) { clipSize = value; }
  bool Reloading() const { return reloading; }
  // Seconds the next reload takes.
  float ReloadAnimationLength() const;
  std::int32_t BulletsInClip() const { return bulletsInClip; }
  std::int32_t AmmoLeft() const { return ammoLeft; }
  // The counter's text: "12 / 96".
  static std::string CounterText(std::int32_t inGun, std::int32_t reserve);

  // One round out; an empty magazine asks for a reload.
  void FireWeapon();
  // Starts a reload unless a switch runs, the gun is full, a reload runs
  // already or the reserve is empty (which only takes the gun out of aim).
  void RequestReload();
  // Full reserve, magazine of clipSize, maxBulletsInGun recomputed.
  void AssignCorrectValues();
  void RefillAmmo();
  void UpdateUI();
  void ApplySettings();
  void DownedStateChanged(bool downed);

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  engine::Routine equipCheck();
  engine::Routine reload();
  void takeOutOfAim();

  engine::Subscription downedSub_, settingsSub_;
};

}  // namespace bh
