/*
 * Turns purchase requests from the world stations into a charge on the local score and an effect
 * that depends on the kind of item. RequestPurchase checks the pause flag, the score and the
 * price, then branches on the sku; weapons take a further path through buyWeapon, which makes its
 * own checks before charging. The purchase sound plays only when a branch has completed its sale.
 */
#include "economy/purchase_controller.h"

#include <algorithm>

#include "core/player_score.h"
#include "core/sound_effects_manager.h"
#include "economy/inventory.h"
#include "economy/world_ui_input_controller.h"
#include "platform/engine/context.h"
#include "player/network_character.h"
#include "player/player_health.h"
#include "weapons/weapon_controller.h"

namespace bh {

void PurchaseController::onCreate() {
  weaponController = getComponent<WeaponController>();
  playerHealth = getComponent<PlayerHealth>();
  networkCharacter = getComponentInParent<NetworkCharacter>(true);
}

void PurchaseController::onEnable() {
  requestSub_ = WorldUIInputController::shared(context()).onRequestPurchase.subscribe(
      [this](const std::string& sku) { RequestPurchase(sku); });
}

void PurchaseController::onDisable() { requestSub_.reset(); }

void PurchaseController::onStart() {
  engine::GameObject* scoreObject = context().scenes().findWithTag("PlayerScore");
  playerScore = engine::makeRef(scoreObject ? scoreObject->getComponent<PlayerScore>() : nullptr);
  if (!playerScore) log().error("playerscore not found by purchase controller");
}

void PurchaseController::RequestPurchase(const std::string& sku) {
  if (!canPurchase) return;
  PlayerScore* score = playerScore.get();
  if (!score) {
    // The score may have arrived after this rig woke (a respawn at a break).
    engine::GameObject* scoreObject = context().scenes().findWithTag("PlayerScore");
    score = scoreObject ? scoreObject->getComponent<PlayerScore>() : nullptr;
    playerScore = engine::makeRef(score);
    if (!score) return;
  }
  // A sku without a points price gets 9999999 here, so a score below that ends in the refusal. A
  // score equal to the price is enough: 500 points buy a 500-point item and leave 0.
  const std::int32_t price = Inventory::ReturnPointsPrice(sku);
  if (score->points < price) {
    log().info("Not enough points to complete purchase of {}", sku);
    RefusePurchase(context(), sku);
    return;
  }
  // The kind is found by substring and the first match wins, so a sku containing both AMMO and
  // WEAPON would be sold as ammunition.
  if (sku.find("AMMO") != std::string::npos) {
    if (networkCharacter)
      networkCharacter->AmmoBought();
    else
      log().warning("Network character is missing in purchase controller");
    score->ChangePoints(-price);
    log().info("Succesfully purchased ammo for all players");
  } else if (sku.find("OBSTACLE") != std::string::npos) {
    // Charged before the door announces itself; the master compares the price with the buyer's
    // peak points of the last 2 seconds, so an already lowered score does not by itself refuse the
    // door.
    score->ChangePoints(-price);
    shared(context()).onObstacleRemoved.raise(sku);
  } else if (sku.find("WEAPON") != std::string::npos) {
    // buyWeapon does the charging itself, so false means nothing was spent and no purchase sound
    // is due.
    if (!buyWeapon(sku, price)) return;
  } else {
    return;  // not something this controller sells (perks go through the hold)
  }
  playPurchaseSound();
}

bool PurchaseController::buyWeapon(const std::string& sku, std::int32_t price) {
  // A switch in progress would swallow the new gun after it was paid for:
  // refuse before charging (the player buys again once it is done).
  if (weaponController && weaponController->ChangingWeapons()) {
    log().info("purchase of {} refused: a weapon switch is running", sku);
    return false;
  }
  // The pause starts before the remaining checks, so asking for a weapon already carried also
  // blocks every purchase for kWeaponRequestPause. The refusal during a switch returns earlier and
  // leaves buying open.
  canPurchase = false;
  invoke([this] { canPurchase = true; }, kWeaponRequestPause);
  if (playerHealth && playerHealth->downed) return false;
  engine::GameObject* weapon = Inventory::ReturnWeapon(context(), sku);
  if (!weapon || !weaponController) return false;
  if (weapon == weaponController->ActiveMeleeWeapon()) {
    log().info("We already own weapon {}", sku);
    return false;
  }
  const auto& carried = weaponController->AvailableWeapons();
  if (std::any_of(carried.begin(), carried.end(), [&](const auto& w) { return w.get() == weapon; })) return false;
  // Relies on RequestPurchase having just resolved playerScore and compared its points with this
  // price; another caller would have to do both first.
  playerScore->ChangePoints(-price);
  if (sku.find("MELEE") != std::string::npos)
    weaponController->AddNewMeleeWeapon(weapon);
  else
    weaponController->AddNewWeapon(weapon);
  return true;
}

// Needs only the context, so code without a PurchaseController can refuse the same way. Without a
// sound manager the event is still raised.
void PurchaseController::RefusePurchase(engine::GameContext& context, const std::string& sku) {
  if (SoundEffectsManager* sounds = SoundEffectsManager::current(context)) sounds->PlayRefusedSound();
  shared(context).onPurchaseRefused.raise(sku);
}

void PurchaseController::GiveAllAmmo() { shared(context()).onAmmoBought.raise(); }

void PurchaseController::playPurchaseSound() {
  if (SoundEffectsManager* sounds = SoundEffectsManager::current(context())) sounds->PlayPurchaseSound();
}

}  // namespace bh
