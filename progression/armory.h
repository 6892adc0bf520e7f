#pragma once
// The armory's rules: the silent starting wrench, the weapon and sight in
// the middle with their prices or ownership, buying a weapon (the Niner
// first), a sight (only for an owned weapon) or a camouflage with coins from
// the shop store, one store transaction each, with the popups that say what
// happened, and the sight check that never keeps a sight looked at but not
// bought. Lives on the armory window's root with WeaponSelector,
// ArmoryCamoController and WeaponStatsController.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace bh::ui {
class Text;
}

namespace bh {

class ArmoryCamoController;
class LoadoutModelController;
class WeaponSelector;
class WeaponStatsController;

class Armory : public engine::Component {
 public:
  static constexpr std::string_view kStartingMelee = "WEAPON_MELEE_01";
  static constexpr std::string_view kStartingPistol = "WEAPON_PISTOL_01";
  static constexpr std::string_view kStandardCamo = "camo_standard";

  bool clear = false;  // wipes the shop store's records on creation (testing)
  WeaponSelector* models = nullptr;
  WeaponStatsController* stats = nullptr;
  engine::GameObject* sightUI = nullptr;
  engine::GameObject* camoUI = nullptr;
  std::string currentSelectedWeaponSKU;
  std::string currentSelectedSightSKU;
  std::vector<LoadoutModelController*> weaponModelControllers;  // by weapon index
  engine::GameObject* unlockButton = nullptr;
  ui::Text* unlockTitleText = nullptr;
  ui::Text* unlockPriceText = nullptr;
  engine::GameObject* ownedLabel = nullptr;  // "OWNED", shown instead of the buy control
  engine::GameObject* unlockSightButton = nullptr;
  ui::Text* unlockSightTitleText = nullptr;
  ui::Text* unlockSightPriceText = nullptr;
  ui::Text* coinsText = nullptr;  // the balance

  // Popup texts.
  std::string weaponUnlockedText = " unlocked!";
  std::array<std::string, 3> sightUnlockedTexts{" iron sight unlocked!", " red dot sight unlocked!",
                                                " ACOG sight unlocked!"};
  std::string camoUnlockedText = "Camouflage unlocked! Choose it to put it on.";
  std::string notEnoughCoinsText = "Not enough coins!";
  std::string ninerFirstText = "You need to unlock the Niner before purchasing other weapons!";

  void SelectedWeapon(std::int32_t index);
  void SelectedSight(std::int32_t index);
  void UnlockWeapon();
  void UnlockSight();
  void SightCheck();
  // The collection check: the achievements for the first five and for all
  // the weapons owned (see the .cpp for the call counts); true when all are.
  bool IsAllUnlocked();
  static constexpr const char* kGunEnthusiast = "ach_gunenthusiast";
  static constexpr const char* kGunslinger = "ach_gunslinger";
  // Buys `id` through the shop store with the popups and sound of a
  // purchase; true when it was bought.
  bool Purchase(std::string_view id);
  void RefreshBalance();

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  void weaponOwnershipCheck(std::string_view id);
  void sightOwnershipCheck(const std::string& id);
  void confirm(std::string_view id);
  LoadoutModelController* currentModel();
  std::int32_t weaponIndex_ = 0;
  engine::Subscription authSub_;
};

}  // namespace bh
