#pragma once
// Weapon upgrades and perks of the local player, on the local rig (tagged
// "LocalPlayer"). The world stations' hold-to-buy asks CanBuyUpgrade before
// a hold starts; when the bar is full (onUpgradeFinished) the price is
// spent and the effect applied: the gun in hand goes one level up, or a
// perk is set (more health, no fall damage, a third gun, faster walking,
// faster holds and revives). Going down loses every perk; the perks can
// then be bought again.
#include <array>
#include <cstdint>
#include <string>

#include "economy/upgrade_link.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class PlayerHealth;
class PlayerMovement;
class PlayerScore;
class WeaponController;
class WorldUIInputController;

class UpgradeController : public engine::Component, public UpgradeLink {
 public:
  static constexpr std::int32_t kLevels = 6;  // levels 0 to 5
  struct Shared {
    // The station's price label by the level of the gun in hand.
    std::array<std::string, kLevels> weaponUpgradesPrices{"1000", "1500", "2000", "2500", "3000", "MAX"};
  };
  static Shared& shared(engine::GameContext& context);

  // Same object, when first active.
  WeaponController* weaponController = nullptr;
  PlayerHealth* playerHealth = nullptr;
  PlayerMovement* playerMov = nullptr;
  // The local score (tagged "PlayerScore") and the stations' receiver
  // (tagged "WorldUIController"), when first active.
  engine::Ref<PlayerScore> playerScore;
  engine::Ref<WorldUIInputController> worldUIInputController;
  // Price of going from level i to i + 1.
  std::array<std::int32_t, kLevels> weaponUpgradePricesInt{1000, 1500, 2000, 2500, 3000, 0};
  std::int32_t weaponMaxUpgradeLevel = 5;
  bool ownHealthPerk = false;
  bool ownFallPerk = false;
  bool ownCarryPerk = false;
  bool ownSpeedPerk = false;
  bool ownHandsPerk = false;

  // Whether a hold on the station selling `sku` may start: enough points,
  // a gun below the top level, a perk not already held.
  bool CanBuyUpgrade(const std::string& sku) override;
  bool CanAfford(const std::string& sku) override;
  // A hold completed: spend the price, apply the upgrade or perk, play the
  // purchase sound.
  void UpgradeFinished(const std::string& sku);
  // Going down (downed true) loses every perk.
  void ClearPerks(bool downed);
  void UpgradeCurrentWeapon();
  void UpgradePlayerWithPerk(const std::string& sku);

  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  // The price of the next level of the gun in hand; 0 at or beyond the top.
  std::int32_t nextWeaponLevelPrice() const;
  // weaponMaxUpgradeLevel, kept within the price and label lists.
  std::int32_t topLevel() const;
  bool ownsPerk(const std::string& sku) const;
  std::int32_t points() const;

  engine::Subscription upgradeFinishedSub_, downedSub_;
};

}  // namespace bh
