/*
 * Sells weapon levels and perks to the local player in two steps. When a station hold begins,
 * CanBuyUpgrade answers yes or no and changes nothing; when the hold completes, UpgradeFinished
 * works out the price again, takes it from PlayerScore and applies the effect. What is being
 * bought is read from words inside the sku: WEAPON is tested first, then PERK, then the perk's own
 * word. Perk effects live on other components and in the shared Inputs, so ClearPerks has to undo
 * there what UpgradePlayerWithPerk set.
 */
#include "economy/upgrade_controller.h"

#include <algorithm>

#include "core/player_score.h"
#include "core/sound_effects_manager.h"
#include "economy/inventory.h"
#include "economy/world_ui_input_controller.h"
#include "platform/engine/context.h"
#include "player/player_health.h"
#include "player/player_movement.h"
#include "settings/inputs.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_upgrades.h"

namespace bh {

namespace {
// Plain case-sensitive substring search, so a sku may carry other text around the word that
// counts.
bool contains(const std::string& sku, const char* part) { return sku.find(part) != std::string::npos; }
}  // namespace

UpgradeController::Shared& UpgradeController::shared(engine::GameContext& context) { return context.state<Shared>(); }

void UpgradeController::onEnable() {
  engine::GameContext& ctx = context();
  // Both handlers capture this, so the subscriptions are held as members and dropped in onDisable;
  // while disabled, finished holds and downs are not heard.
  upgradeFinishedSub_ =
      WorldUIInputController::shared(ctx).onUpgradeFinished.subscribe([this](const std::string& sku) { UpgradeFinished(sku); });
  downedSub_ = PlayerHealth::shared(ctx).onDownedStateChanged.subscribe([this](bool downed) { ClearPerks(downed); });
}

void UpgradeController::onDisable() {
  upgradeFinishedSub_.reset();
  downedSub_.reset();
}

void UpgradeController::onStart() {
  engine::GameContext& ctx = context();
  weaponController = getComponent<WeaponController>();
  playerHealth = getComponent<PlayerHealth>();
  playerMov = getComponent<PlayerMovement>();
  engine::GameObject* score = ctx.scenes().findWithTag("PlayerScore");
  playerScore = engine::makeRef(score ? score->getComponent<PlayerScore>() : nullptr);
  if (!playerScore) log().error("upgrade controller could not find playerscore");
  engine::GameObject* stations = ctx.scenes().findWithTag("WorldUIController");
  worldUIInputController = engine::makeRef(stations ? stations->getComponent<WorldUIInputController>() : nullptr);
  if (!worldUIInputController) log().warning("upgrade controller could not find the world ui input controller");
}

// Keeps a configured maximum inside the six-entry lists: 5 stays 5, 3 stays 3, and 9 would become
// 5.
std::int32_t UpgradeController::topLevel() const { return std::min(weaponMaxUpgradeLevel, kLevels - 1); }

// Without a score object the balance counts as 0, so anything with a price above 0 is refused
// instead of failing.
std::int32_t UpgradeController::points() const {
  const PlayerScore* score = playerScore.get();
  return score ? score->Points() : 0;
}

// The level a gun has now indexes the price of leaving it: level 2 costs entry 2, 2000. A negative
// level is priced like level 0, and the guards keep the index inside the array.
std::int32_t UpgradeController::nextWeaponLevelPrice() const {
  const std::int32_t level = Inputs::shared(context()).currentWeaponCurrentUpgradeLevel;
  if (level < 0) return weaponUpgradePricesInt[0];
  if (level >= kLevels) return 0;
  return weaponUpgradePricesInt[static_cast<size_t>(level)];
}

bool UpgradeController::ownsPerk(const std::string& sku) const {
  return (contains(sku, "HEALTH") && ownHealthPerk) || (contains(sku, "FALL") && ownFallPerk) ||
         (contains(sku, "CARRY") && ownCarryPerk) || (contains(sku, "SPEED") && ownSpeedPerk) ||
         (contains(sku, "HANDS") && ownHandsPerk);
}

// At level 5 the price entry is 0, so a player with 0 points still passes the points test and gets
// the "Already fully upgraded!" answer. A sku with neither WEAPON nor PERK is allowed without a
// price.
bool UpgradeController::CanBuyUpgrade(const std::string& sku) {
  if (contains(sku, "WEAPON")) {
    if (points() < nextWeaponLevelPrice()) {
      log().info("Not enough points!");
      return false;
    }
    if (Inputs::shared(context()).currentWeaponCurrentUpgradeLevel < topLevel()) return true;
    log().info("Already fully upgraded!");
    return false;
  }
  if (!contains(sku, "PERK")) return true;
  return points() >= Inventory::ReturnPointsPrice(sku) && !ownsPerk(sku);
}

// Looks at points alone, leaving out the level cap and owned perks. The station asks this after
// CanBuyUpgrade said no, to tell a lack of points from other reasons.
bool UpgradeController::CanAfford(const std::string& sku) {
  if (contains(sku, "WEAPON")) return points() >= nextWeaponLevelPrice();
  if (contains(sku, "PERK")) return points() >= Inventory::ReturnPointsPrice(sku);
  return true;
}

void UpgradeController::UpgradeFinished(const std::string& sku) {
  PlayerScore* score = playerScore.get();
  const bool weapon = contains(sku, "WEAPON");
  const bool perk = !weapon && contains(sku, "PERK");
  if (weapon || perk) {
    // The price must be read before the upgrade is applied, since it depends on the level the gun
    // still has.
    const std::int32_t price = weapon ? nextWeaponLevelPrice() : Inventory::ReturnPointsPrice(sku);
    // The hold was allowed from the balance at its start; points spent
    // meanwhile must not buy it on credit.
    if (!score || score->Points() < price) {
      log().info("Not enough points!");
      return;
    }
    score->ChangePoints(-price);
    if (weapon)
      UpgradeCurrentWeapon();
    else
      UpgradePlayerWithPerk(sku);
  }
  // Reached after a paid purchase and also for a sku that is neither weapon nor perk; a purchase
  // refused for points returns earlier and stays silent.
  if (SoundEffectsManager* sounds = SoundEffectsManager::current(context())) sounds->PlayPurchaseSound();
}

void UpgradeController::UpgradeCurrentWeapon() {
  engine::GameObject* gun = weaponController ? weaponController->ActiveWeapon() : nullptr;
  WeaponUpgrades* upgrades = gun ? gun->getComponent<WeaponUpgrades>() : nullptr;
  // The cap is checked again on the gun itself, because the gun in hand may have changed since the
  // hold was allowed.
  if (upgrades && upgrades->currentUpgradeLevel < topLevel()) upgrades->UpgradeWeaponInGame();
}

// The first matching word wins, so one purchase grants one perk. The own flag is set even when the
// component it affects is absent, and it is what later stops a second purchase.
void UpgradeController::UpgradePlayerWithPerk(const std::string& sku) {
  if (contains(sku, "HEALTH")) {
    ownHealthPerk = true;
    if (playerHealth) playerHealth->ChangeMaxHealth(true);
  } else if (contains(sku, "FALL")) {
    ownFallPerk = true;
    if (playerMov) playerMov->hasFallPerk = true;
  } else if (contains(sku, "CARRY")) {
    ownCarryPerk = true;
    if (weaponController) weaponController->carryAmount = weaponController->upgradedCarryAmount;
  } else if (contains(sku, "SPEED")) {
    ownSpeedPerk = true;
    if (playerMov) playerMov->ChangeSpeedUpgrade(true);
  } else if (contains(sku, "HANDS")) {
    ownHandsPerk = true;
    if (WorldUIInputController* stations = worldUIInputController.get()) stations->ChangeUpgradeSpeed(true);
    Inputs::shared(context()).swiftHands = true;
  }
}

void UpgradeController::ClearPerks(bool downed) {
  // The event also reports getting up again (false), which must not touch the perks: what was lost
  // when going down stays lost until bought again.
  if (!downed) return;
  ownHealthPerk = ownFallPerk = ownCarryPerk = ownSpeedPerk = ownHandsPerk = false;
  if (playerHealth) playerHealth->ChangeMaxHealth(false);
  if (playerMov) {
    playerMov->hasFallPerk = false;
    playerMov->ChangeSpeedUpgrade(false);
  }
  if (WorldUIInputController* stations = worldUIInputController.get()) stations->ChangeUpgradeSpeed(false);
  // The weapon controller restores its own carry amount on the same event.
  Inputs::shared(context()).swiftHands = false;
}

}  // namespace bh
