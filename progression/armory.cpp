/*
 * Handles selection, ownership display and buying for weapons and their sights. A selection stores
 * the SKU, fills the stats panel and asks the shop store about ownership, which then drives the
 * model's look, the buy controls and the prices. A sight is owned per weapon: its shop id is the
 * weapon SKU followed directly by the sight SKU. Purchases go through one method that reports
 * failures, confirms successes and refreshes the balance, after which the unlock methods run the
 * ownership check again.
 */
#include "progression/armory.h"

#include <algorithm>

#include "core/iap_message.h"
#include "core/list.h"
#include "core/social_link.h"
#include "core/sound_effects_manager.h"
#include "core/uplayer_prefs.h"
#include "economy/inventory.h"
#include "platform/engine/context.h"
#include "platform/ui/text.h"
#include "progression/armory_camo_controller.h"
#include "progression/armory_shop.h"
#include "progression/loadout_model_controller.h"
#include "progression/weapon_selector.h"
#include "progression/weapon_stats_controller.h"

namespace bh {

namespace {

// Tolerates controls that the window's data leaves unset, and calls the object only when its state
// really changes.
void setActive(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

void setText(ui::Text* t, const std::string& s) {
  if (t) t->setText(s);
}

}  // namespace

void Armory::onCreate() {
  if (!models) models = getComponent<WeaponSelector>();
  if (!stats) stats = getComponent<WeaponStatsController>();
  // The wipe comes before onStart, which then finds the starting melee weapon missing and buys it
  // again.
  if (clear) {
    if (store::ShopStore* shop = armory_shop::shop(context())) shop->wipe();
  }
}

void Armory::onEnable() {
  // The collection check runs again on authentication, so weapons already owned then are reported
  // without a new selection or purchase.
  authSub_ = SocialLink::shared(context()).onAuth.subscribe([this] { IsAllUnlocked(); });
}

void Armory::onDisable() { authSub_.reset(); }

void Armory::onStart() {
  // Buying goes through the store like any other item, but confirm stays silent for this id, so a
  // new player sees no popup on success.
  if (!armory_shop::owns(context(), kStartingMelee)) Purchase(kStartingMelee);
  SightCheck();
  // Needed even after the purchase above, because Purchase refreshes the balance only when it
  // succeeds and is not called at all for an owned weapon.
  RefreshBalance();
}

// Null when the model list is shorter than the index, so callers test the result before using it.
LoadoutModelController* Armory::currentModel() {
  const auto i = static_cast<std::size_t>(weaponIndex_);
  return i < weaponModelControllers.size() ? weaponModelControllers[i] : nullptr;
}

void Armory::SelectedWeapon(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= List::weaponSKUs.size()) return;
  // Must be set before the ownership checks below, since they find the model to update through
  // currentModel().
  weaponIndex_ = index;
  currentSelectedWeaponSKU = std::string(List::weaponSKUs[static_cast<std::size_t>(index)]);
  if (stats) {
    stats->Name(Inventory::ReturnName(currentSelectedWeaponSKU));
    stats->Damage(Inventory::ReturnStat(currentSelectedWeaponSKU, "damage"));
    stats->Rpm(Inventory::ReturnStat(currentSelectedWeaponSKU, "rpm"));
    stats->Capacity(Inventory::ReturnStat(currentSelectedWeaponSKU, "capacity"));
    stats->Spread(Inventory::ReturnStat(currentSelectedWeaponSKU, "spread"));
  }
  const bool melee = List::isMelee(currentSelectedWeaponSKU);
  setActive(sightUI, !melee);
  setActive(camoUI, !melee);
  weaponOwnershipCheck(currentSelectedWeaponSKU);
  // The sight stays selected when the weapon changes, but its ownership does not carry over, so it
  // is looked up again under the new weapon's id.
  sightOwnershipCheck(currentSelectedWeaponSKU + currentSelectedSightSKU);
}

void Armory::weaponOwnershipCheck(std::string_view id) {
  const bool owned = armory_shop::owns(context(), id);
  if (LoadoutModelController* model = currentModel()) model->UpdateUnlockState(owned);
  setActive(unlockButton, !owned);
  setActive(ownedLabel, owned);
  if (!owned) {
    if (const store::ShopItem* item = armory_shop::item(context(), id)) {
      setText(unlockPriceText, std::to_string(item->price));
      setText(unlockTitleText, item->title);
    }
    // Looking at a weapon that is not owned puts its stored camouflage choice back to 0.
    UPlayerPrefs::SetInt(context(), List::camoKey(id), 0);
  }
  IsAllUnlocked();
}

void Armory::SelectedSight(std::int32_t index) {
  // Unlike a bad weapon index, which is ignored, a bad sight index falls back to entry 0.
  if (index < 0 || static_cast<std::size_t>(index) >= List::sightSKUs.size()) index = 0;
  currentSelectedSightSKU = std::string(List::sightSKUs[static_cast<std::size_t>(index)]);
  if (stats) {
    stats->SightName(Inventory::ReturnName(currentSelectedSightSKU));
    stats->Zoom(Inventory::ReturnStat(currentSelectedSightSKU, "zoom"));
  }
  // Entry 0 is not for sale: it counts as unlocked without asking the store, and its buy button
  // stays hidden.
  if (index == 0) {
    setActive(unlockSightButton, false);
    if (LoadoutModelController* model = currentModel()) model->UpdateSightUnlockState(true);
    return;
  }
  sightOwnershipCheck(currentSelectedWeaponSKU + currentSelectedSightSKU);
}

void Armory::sightOwnershipCheck(const std::string& id) {
  const bool owned = armory_shop::owns(context(), id);
  if (LoadoutModelController* model = currentModel()) model->UpdateSightUnlockState(owned);
  // The button needs a real sight to sell, so an empty selection or entry 0 hides it even when the
  // store reports the id as not owned.
  setActive(unlockSightButton, !owned && !currentSelectedSightSKU.empty() && currentSelectedSightSKU != List::sightSKUs[0]);
  if (!owned) {
    if (const store::ShopItem* item = armory_shop::item(context(), id)) {
      setText(unlockSightPriceText, std::to_string(item->price));
      setText(unlockSightTitleText, item->title);
    }
  }
}

// Compares the current pair with the store and sends the selector back to sight 0 if it was not
// bought. The armory window calls this as it closes, so a sight that was only previewed does not
// stay on.
void Armory::SightCheck() {
  if (currentSelectedWeaponSKU.empty() || currentSelectedSightSKU.empty() || !models) return;
  if (!armory_shop::owns(context(), currentSelectedWeaponSKU + currentSelectedSightSKU)) models->ChangeSightSpecific(0);
}

void Armory::UnlockWeapon() {
  // The starting pistol has to come first: any other weapon is refused until it is owned, and the
  // selector is sent to index 0 instead.
  if (armory_shop::owns(context(), kStartingPistol) || currentSelectedWeaponSKU == kStartingPistol) {
    Purchase(currentSelectedWeaponSKU);
    // Runs whether or not the purchase went through, so the buttons follow the store's record and
    // not the click.
    weaponOwnershipCheck(currentSelectedWeaponSKU);
    return;
  }
  IAPMessage::Show(context(), ninerFirstText);
  if (models) models->SpecificWeapon(0);
}

void Armory::UnlockSight() {
  // A sight cannot be bought for a weapon that is not owned; the click is dropped without a popup.
  if (!armory_shop::owns(context(), currentSelectedWeaponSKU)) return;
  if (currentSelectedSightSKU.empty() || currentSelectedSightSKU == List::sightSKUs[0]) return;
  const std::string id = currentSelectedWeaponSKU + currentSelectedSightSKU;
  Purchase(id);
  sightOwnershipCheck(id);
}

// The store decides and reports by result. Too few coins gives the armory's own text, an item
// already owned fails quietly, and any other error is logged and shown as the store words it.
bool Armory::Purchase(std::string_view id) {
  const store::PurchaseResult result = armory_shop::purchase(context(), id);
  if (!result) {
    if (result.error == store::kInsufficientFunds) {
      IAPMessage::Show(context(), notEnoughCoinsText);
    } else if (result.error != "Item already owned.") {
      log().error("Armory: buying {} failed: {}", id, result.error);
      IAPMessage::Show(context(), result.error);
    }
    return false;
  }
  confirm(id);
  RefreshBalance();
  return true;
}

// Tells the kind of item from its id alone, in order: an exact weapon SKU, then a sight SKU as
// suffix, and whatever is left is taken as a camouflage.
void Armory::confirm(std::string_view id) {
  if (id == kStartingMelee || id == kStandardCamo) return;
  if (SoundEffectsManager* sounds = SoundEffectsManager::current(context())) sounds->PlayPurchaseSound();
  if (List::weaponIndex(id) >= 0) {
    IAPMessage::Show(context(), Inventory::ReturnName(id) + weaponUnlockedText);
    return;
  }
  // Starts at 1 because entry 0 is never sold. The texts are therefore one place behind, s = 1
  // using sightUnlockedTexts[0], and their three entries cover sight indexes 1 to 3; a longer
  // sight list needs more texts.
  for (std::size_t s = 1; s < List::sightSKUs.size(); ++s) {
    const std::string_view suffix = List::sightSKUs[s];
    // The strict size test keeps the subtraction from wrapping and guarantees that a weapon part
    // is left in front of the suffix.
    if (id.size() > suffix.size() && id.substr(id.size() - suffix.size()) == suffix) {
      const std::string weapon(id.substr(0, id.size() - suffix.size()));
      IAPMessage::Show(context(), Inventory::ReturnName(weapon) + sightUnlockedTexts[s - 1]);
      return;
    }
  }
  if (auto* camo = getComponent<ArmoryCamoController>()) camo->UpdateCamoUI();
  IAPMessage::Show(context(), camoUnlockedText);
}

bool Armory::IsAllUnlocked() {
  // The collection: walking the weapons in order up to the first one not
  // owned, each index reached from 5 on is another call for the first five,
  // and the end of the list the call for all of them.
  std::size_t reached = 0;
  while (reached < List::weaponSKUs.size() && armory_shop::owns(context(), List::weaponSKUs[reached])) ++reached;
  SocialLink* social = SocialLink::shared(context()).current;
  if (social) {
    const std::size_t last = List::weaponSKUs.size() - 1;
    // With the first seven weapons owned and the eighth not, reached is 7 and the loop makes three
    // calls, for 5, 6 and 7. A gap early in the list stops the walk, so later weapons then count
    // for nothing.
    for (std::size_t i = 5; i <= std::min(reached, last); ++i) social->UnlockAchievement(kGunEnthusiast);
    if (reached == List::weaponSKUs.size()) social->UnlockAchievement(kGunslinger);
  }
  return reached == List::weaponSKUs.size();
}

void Armory::RefreshBalance() {
  setText(coinsText, std::to_string(armory_shop::coins(context())));
}

}  // namespace bh
