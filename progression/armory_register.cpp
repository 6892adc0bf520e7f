/*
 * Ties the names used in window data to members of the armory's components: each type call opens a
 * class under its string name, and the chained field calls pair a string with a member pointer.
 * The strings are the contract with the data, so renaming one cuts off data written with the old
 * name, while a member can be renamed freely if its string stays. Nothing is created here; the
 * components do their work through their own callbacks.
 */
#include "progression/armory_register.h"

#include "content/loader/component_registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/armory.h"
#include "progression/armory_camo_controller.h"
#include "progression/armory_menu_controller.h"
#include "progression/armory_ui_action.h"
#include "progression/camo_selection.h"
#include "progression/weapon_selector.h"
#include "progression/weapon_stats_controller.h"

namespace bh {

void registerArmoryComponents(content::ComponentRegistry& registry) {
  // ArmoryUIAction finds the window by this component and then looks for WeaponSelector, Armory
  // and ArmoryCamoController on the same object, so data has to put all four together on the
  // window's root.
  registry.type<ArmoryMenuController>("ArmoryMenuController")
      .field("armoryMenuGroup", &ArmoryMenuController::armoryMenuGroup)
      .field("weaponGroup", &ArmoryMenuController::weaponGroup)
      .field("stageRect", &ArmoryMenuController::stageRect)
      .field("fadeSpeed", &ArmoryMenuController::fadeSpeed)
      .field("highlights", &ArmoryMenuController::highlights)
      .field("lightColor", &ArmoryMenuController::lightColor);
  registry.type<Armory>("Armory")
      .field("clear", &Armory::clear)
      .field("sightUI", &Armory::sightUI)
      .field("camoUI", &Armory::camoUI)
      .field("unlockButton", &Armory::unlockButton)
      .field("unlockTitleText", &Armory::unlockTitleText)
      .field("unlockPriceText", &Armory::unlockPriceText)
      .field("ownedLabel", &Armory::ownedLabel)
      .field("unlockSightButton", &Armory::unlockSightButton)
      .field("unlockSightTitleText", &Armory::unlockSightTitleText)
      .field("unlockSightPriceText", &Armory::unlockSightPriceText)
      .field("coinsText", &Armory::coinsText)
      .field("weaponUnlockedText", &Armory::weaponUnlockedText)
      .field("camoUnlockedText", &Armory::camoUnlockedText)
      .field("notEnoughCoinsText", &Armory::notEnoughCoinsText);
  registry.type<WeaponStatsController>("WeaponStatsController")
      .field("barSpeed", &WeaponStatsController::barSpeed)
      .field("weaponName", &WeaponStatsController::weaponName)
      .field("dmgBar", &WeaponStatsController::dmgBar)
      .field("rpmBar", &WeaponStatsController::rpmBar)
      .field("capBar", &WeaponStatsController::capBar)
      .field("spreadBar", &WeaponStatsController::spreadBar)
      .field("sightName", &WeaponStatsController::sightName)
      .field("zoomBar", &WeaponStatsController::zoomBar)
      .field("camoName", &WeaponStatsController::camoName);
  // This camoUI is a member separate from Armory's field of the same name; setting one in data
  // leaves the other as it was.
  registry.type<ArmoryCamoController>("ArmoryCamoController")
      .field("camoUI", &ArmoryCamoController::camoUI)
      .field("hiddenPos", &ArmoryCamoController::hiddenPos)
      .field("visiblePos", &ArmoryCamoController::visiblePos)
      .field("speed", &ArmoryCamoController::speed);
  // The selector also reads weaponParent and pointerUnitPixels, which are not in this list and so
  // have to come from code. sightsAmount caps the index used on List::sightSKUs, so it must not
  // exceed that list's length: with 4, the indices 0 to 3 are reachable.
  registry.type<WeaponSelector>("WeaponSelector")
      .field("selectionBars", &WeaponSelector::selectionBars)
      .field("selectedColor", &WeaponSelector::selectedColor)
      .field("deselectedColor", &WeaponSelector::deselectedColor)
      .field("sightIcon", &WeaponSelector::sightIcon)
      .field("dragArea", &WeaponSelector::dragArea)
      .field("lastPos", &WeaponSelector::lastPos)
      .field("selectedPos", &WeaponSelector::selectedPos)
      .field("nextPos", &WeaponSelector::nextPos)
      .field("moveSpeed", &WeaponSelector::moveSpeed)
      .field("rotationSpeed", &WeaponSelector::rotationSpeed)
      .field("bounceTime", &WeaponSelector::bounceTime)
      .field("browseSpeed", &WeaponSelector::browseSpeed)
      .field("sightsAmount", &WeaponSelector::sightsAmount);
  registry.type<CamoSelection>("CamoSelection")
      .field("Index", &CamoSelection::Index)
      .field("Name", &CamoSelection::Name)
      .field("Price", &CamoSelection::Price)
      .field("Icon", &CamoSelection::Icon)
      .field("Coins", &CamoSelection::Coins)
      .field("Locked", &CamoSelection::Locked);
  // The operation is plain text here and becomes an enum value once, in onCreate, so it must be
  // set before that runs. The argument's meaning depends on it: "ChangeSight" with -1 steps back
  // one sight, "SelectCamo" with 2 picks index 2.
  registry.type<ArmoryUIAction>("ArmoryUIAction")
      .field("operation", &ArmoryUIAction::operation)
      .field("argument", &ArmoryUIAction::argument);
}

}  // namespace bh
