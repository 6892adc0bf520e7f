// Ammunition and weapons bought at the stations, on the buyer's points.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/player_score.h"
#include "economy/inventory.h"
#include "economy/purchase_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "player/player_health.h"
#include "settings/inputs.h"
#include "tests/economy/economy_match.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_controller.h"

namespace bh {
namespace {

using test::EconomyMatch;

// Drives station purchases through a running match and checks the buyer's points, the weapons
// carried and the log. Each test sets the points, sends requests by sku and reads the score back.
// A weapon's price is off the score as soon as the request returns, but a gun may reach the hands
// later, so the tests step the match until carries() sees it. carries() looks among the carried
// weapons for the very object the inventory returns for the sku, and is false when there is none.
// Requests pause further ones, so consecutive purchases need time between them.
bool carries(engine::GameContext& ctx, const std::string& sku) {
  engine::GameObject* gun = Inventory::ReturnWeapon(ctx, sku);
  const auto& carried = EconomyMatch::weapons(ctx)->AvailableWeapons();
  return gun && std::any_of(carried.begin(), carried.end(), [&](const auto& w) { return w.get() == gun; });
}

TEST(Purchases, MaxAmmoBoughtOnOneClientRefillsEveryPlayerAndIsAnnouncedEverywhere) {
  EconomyMatch lab(2);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& a = lab.ctx(0);
  engine::GameContext& b = lab.ctx(1);
  WeaponAmmunition* ammoB = EconomyMatch::weapons(b)->activeWeaponAmmunition;
  ASSERT_NE(ammoB, nullptr);
  // Emptied first, so that a full reserve can only come from the purchase made on the other
  // client.
  ammoB->ammoLeft = 0;

  // Exactly the price, so the score has to end at 0; one point less is tried below.
  EconomyMatch::setPoints(a, 3000);
  EconomyMatch::request(a, "AMMO");
  ASSERT_TRUE(lab.match().runUntil([&] { return ammoB->ammoLeft == ammoB->maxAmmo; }, 2)) << "B's reserve is full";
  EXPECT_EQ(EconomyMatch::score(a)->points, 0);
  const std::string buyer = net::Network::of(a).localPlayer()->nickname;
  const std::string line = "HUD message: " + buyer + " bought max ammo!";
  EXPECT_TRUE(lab.log(0).contains(line)) << line;
  EXPECT_TRUE(lab.log(1).contains(line)) << line;
  EXPECT_TRUE(lab.log(0).contains("Succesfully purchased ammo for all players"));

  // 2999 buys nothing.
  ammoB->ammoLeft = 0;
  EconomyMatch::setPoints(a, 2999);
  EconomyMatch::request(a, "AMMO");
  // Half a second of match time gives a wrongly sent refill the chance to reach B before its
  // reserve is checked.
  lab.runFor(0.5);
  EXPECT_EQ(ammoB->ammoLeft, 0);
  EXPECT_EQ(EconomyMatch::score(a)->points, 2999);
}

TEST(Purchases, AWeaponFromTheWallIsCarriedAndRequestsPauseForOneAndAHalfSeconds) {
  EconomyMatch lab(1);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& a = lab.ctx(0);
  PurchaseController* buyer = EconomyMatch::purchases(a);
  EconomyMatch::setPoints(a, 10000);

  EconomyMatch::request(a, "WEAPON_SMG_01");
  EXPECT_EQ(EconomyMatch::score(a)->points, 10000 - 1850);
  // Waits for the end of the switch as well as for the gun, because the next line expects it to be
  // the active weapon.
  ASSERT_TRUE(lab.match().runUntil([&] { return carries(a, "WEAPON_SMG_01") && !EconomyMatch::weapons(a)->changingWeapons; }, 3));
  EXPECT_EQ(EconomyMatch::weapons(a)->ActiveWeapon(), Inventory::ReturnWeapon(a, "WEAPON_SMG_01"));

  // Within the pause nothing goes through, not even ammunition.
  ASSERT_FALSE(buyer->canPurchase);
  // The 8150 points left would cover the 3000 for ammunition, so an unchanged score here shows the
  // pause at work and not a lack of points.
  EconomyMatch::request(a, "AMMO");
  EconomyMatch::request(a, "WEAPON_SHOTGUN_01");
  EXPECT_EQ(EconomyMatch::score(a)->points, 10000 - 1850);

  // After it, a weapon already carried spends nothing and pauses again.
  lab.runFor(1.6);
  ASSERT_TRUE(buyer->canPurchase);
  EconomyMatch::request(a, "WEAPON_SMG_01");
  EXPECT_EQ(EconomyMatch::score(a)->points, 10000 - 1850);
  EXPECT_FALSE(buyer->canPurchase);
  // Lets the second pause run out. Otherwise the next request would be dropped by the pause and
  // never reach the ownership check whose message is expected below.
  lab.runFor(1.6);
  EconomyMatch::request(a, "WEAPON_MELEE_01");  // the wrench in hand
  EXPECT_EQ(EconomyMatch::score(a)->points, 10000 - 1850);
  EXPECT_TRUE(lab.log(0).contains("We already own weapon WEAPON_MELEE_01"));

  // A melee weapon replaces the wrench.
  lab.runFor(1.6);
  EconomyMatch::request(a, "WEAPON_MELEE_02");
  // 10000 - 1850 - 4500 leaves 3650: only the two weapons really obtained have been paid for.
  EXPECT_EQ(EconomyMatch::score(a)->points, 10000 - 1850 - 4500);
  EXPECT_EQ(EconomyMatch::weapons(a)->ActiveMeleeWeapon(), Inventory::ReturnWeapon(a, "WEAPON_MELEE_02"));
}

TEST(Purchases, ADownedPlayersWeaponRequestIsDroppedAndStillPauses) {
  EconomyMatch lab(1);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& a = lab.ctx(0);
  EconomyMatch::setPoints(a, 10000);
  auto* health = EconomyMatch::rig(a)->getComponent<PlayerHealth>();
  // Far more than the player's health, so one hit downs the player at once, with no step in
  // between.
  health->TakeDamage(10000);
  ASSERT_TRUE(health->downed);

  EconomyMatch::request(a, "WEAPON_RIFLE_01");
  lab.runFor(0.5);
  EXPECT_EQ(EconomyMatch::score(a)->points, 10000);
  EXPECT_FALSE(carries(a, "WEAPON_RIFLE_01"));
  // Only 0.5 of the 1.5 seconds have passed, so the pause started by the dropped request must
  // still be on.
  EXPECT_FALSE(EconomyMatch::purchases(a)->canPurchase);
}

// A gun bought while the hands are switching guns would be paid for and
// lost: it is refused before anything is charged, and bought once the
// switch is done.
TEST(Purchases, AWeaponBoughtDuringASwitchIsRefusedBeforeCharging) {
  EconomyMatch lab(1);
  ASSERT_TRUE(lab.waitForPlayers());
  engine::GameContext& a = lab.ctx(0);
  EconomyMatch::setPoints(a, 10000);
  WeaponController* hands = EconomyMatch::weapons(a);
  // Stands in for the switch key. The weapon controller acts on it in the next step, and the
  // assertion after that makes sure the request really falls inside a switch.
  Inputs::shared(a).trySwitchWeapon = true;
  lab.match().step();
  ASSERT_TRUE(hands->ChangingWeapons());

  EconomyMatch::request(a, "WEAPON_SMG_01");
  EXPECT_EQ(EconomyMatch::score(a)->points, 10000);
  EXPECT_TRUE(lab.log(0).contains("purchase of WEAPON_SMG_01 refused: a weapon switch is running"));
  ASSERT_TRUE(lab.match().runUntil([&] { return !hands->ChangingWeapons(); }, 3));
  // Checked after the switch has ended: the refused purchase was dropped, not queued to be
  // delivered later.
  EXPECT_FALSE(carries(a, "WEAPON_SMG_01"));

  // The same request now goes through and is charged once, 10000 - 1850 = 8150, so the refusal
  // left nothing behind that blocks it.
  EconomyMatch::request(a, "WEAPON_SMG_01");
  EXPECT_EQ(EconomyMatch::score(a)->points, 10000 - 1850);
  ASSERT_TRUE(lab.match().runUntil([&] { return carries(a, "WEAPON_SMG_01") && !hands->ChangingWeapons(); }, 3));
  EXPECT_EQ(hands->ActiveWeapon(), Inventory::ReturnWeapon(a, "WEAPON_SMG_01"));
}

}  // namespace
}  // namespace bh
