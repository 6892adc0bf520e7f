#pragma once
// On the local rig (tagged "LocalPlayer"): the guns the player carries (two,
// three with the carry perk) and the melee weapon. When first active it
// makes the thirteen weapon objects under the player camera, equips the
// first pistol and takes the wrench. Three routines move the weapons:
// switching (lower the old gun, raise the next), the melee swap (lower the
// gun, show the melee weapon for one attack, raise the gun) and the lowered
// pose while a weapon upgrade is being bought. It also refills ammunition
// after a max-ammo purchase and drops the gun in hand when the player goes
// down carrying three.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace bh {

class NetworkCharacter;
class MeleeController;
class WeaponAmmunition;
class WeaponAimingPart;
class WeaponAnimationsPart;
class WeaponCrosshairPart;
class WeaponUpgradesPart;

class WeaponController : public engine::Component {
 public:
  bool changingWeapons = false;
  engine::Ref<engine::GameObject> activeWeapon;
  // The active gun's parts, cached at each equip (null while none is in hand
  // or the gun has no such part).
  WeaponAnimationsPart* activeWeaponAnimation = nullptr;
  WeaponAimingPart* activeWeaponAiming = nullptr;
  WeaponAmmunition* activeWeaponAmmunition = nullptr;
  WeaponCrosshairPart* activeWeaponCrosshair = nullptr;
  WeaponUpgradesPart* activeWeaponUpgrades = nullptr;
  NetworkCharacter* nCharacter = nullptr;
  engine::Ref<engine::GameObject> activeMeleeWeapon;
  MeleeController* activeMeleeController = nullptr;
  std::int32_t activeWeaponIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> availableWeapons;  // in order of acquisition
  std::int32_t carryAmount = 0;
  std::int32_t normalCarryAmount = 2;
  std::int32_t upgradedCarryAmount = 3;
  std::vector<engine::Ref<engine::GameObject>> weaponsToRecieveAmmo;
  bool buyingUpgrade = false;
  bool meleeing = false;

  engine::GameObject* ActiveWeapon() const { return activeWeapon.get(); }
  engine::GameObject* ActiveMeleeWeapon() const { return activeMeleeWeapon.get(); }
  const std::vector<engine::Ref<engine::GameObject>>& AvailableWeapons() const { return availableWeapons; }
  bool ChangingWeapons() const { return changingWeapons; }
  void ChangingWeapons(bool value) { changingWeapons = value; }

  // Switches to a newly bought gun (it joins the carried guns).
  void AddNewWeapon(engine::GameObject* weaponToAdd);
  // Replaces the melee weapon and swings it once.
  void AddNewMeleeWeapon(engine::GameObject* meleeWeaponToAdd);
  void ChangeCarryAmount(bool addAmount);
  // Somebody bought max ammo: the gun in hand is refilled now, every other
  // carried gun when it is next equipped.
  void BoughtAmmo();
  void GiveAmmoToActiveWeapon();
  void PlayerDowned(bool downed);

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  engine::Routine switchWeapon(engine::Ref<engine::GameObject> newWeapon);
  engine::Routine melee();
  engine::Routine upgradePose();
  void equip(engine::GameObject& gun);
  void publishStrongestWeapon();
  void aimOff();
  bool carries(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject& gun) const;
  static void removeFrom(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* gun);
  float unequipLength() const;
  float equipLength() const;

  engine::Subscription downedSub_;
  engine::Subscription ammoSub_;
};

}  // namespace bh
