#pragma once
// On the local player's rig (active only on the owning client): spends the
// local score's points on what the world stations ask for. Ammunition is
// announced to everyone through the player's network character (which
// calls GiveAllAmmo on every client); a door's purchase is raised as
// onObstacleRemoved for the doors on this client to announce; a weapon goes
// to the weapon controller. After a weapon request every further request is
// refused for 1.5 seconds.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "player/ammo_purchase_link.h"
#include "weapons/purchase_events.h"

namespace bh {

class NetworkCharacter;
class PlayerHealth;
class PlayerScore;
class WeaponController;

class PurchaseController : public engine::Component, public AmmoPurchaseLink {
 public:
  using Shared = PurchaseEvents;
  static Shared& shared(engine::GameContext& context) { return PurchaseEvents::of(context); }

  static constexpr float kWeaponRequestPause = 1.5f;

  engine::Ref<PlayerScore> playerScore;  // the object tagged "PlayerScore", found when first active
  WeaponController* weaponController = nullptr;  // same object
  PlayerHealth* playerHealth = nullptr;          // same object
  NetworkCharacter* networkCharacter = nullptr;  // nearest in the parents
  bool canPurchase = true;

  // Subscribed to WorldUIInputController's onRequestPurchase while enabled.
  void RequestPurchase(const std::string& sku);
  // Raises onAmmoBought; run on every client when any player bought ammo.
  void GiveAllAmmo() override;
  // Too few points for `sku`: the refusal sound and onPurchaseRefused, so
  // the stations selling it say so. Nothing is spent.
  static void RefusePurchase(engine::GameContext& context, const std::string& sku);

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  bool buyWeapon(const std::string& sku, std::int32_t price);
  void playPurchaseSound();
  engine::Subscription requestSub_;
};

}  // namespace bh
