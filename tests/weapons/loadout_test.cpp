// Carrying, switching and losing guns; the melee swap; max-ammo refills.
#include "weapons/weapon_controller.h"

#include <gtest/gtest.h>

#include "player/player_health.h"
#include "tests/weapons/weapon_rig.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_container.h"

namespace bh {
namespace {

using test::WeaponMatch;
using W = WeaponContainer;

// Drives the weapon controller through input flags and purchases, then checks which guns are
// carried, which one is in hand and which objects are shown. Every test starts with the first
// pistol raised and the wrench as the melee weapon. buy and switchOnce each start a change and run
// a full second, so the controller is idle again when they return. Tests about timing set the
// input flags themselves and advance by the animation lengths from the rig.
class LoadoutTest : public WeaponMatch {
 protected:
  void SetUp() override {
    startWeapons(1);
    test::addRig(client(0));
    // Lets the first pistol finish its raise, so that no test starts in the middle of a change.
    runSeconds(1.0);
  }
  WeaponController& c() { return rig(0); }
  // Raw pointers in carrying order, so that a comparison checks the order of the guns as well as
  // which ones are held.
  std::vector<engine::GameObject*> carried() {
    std::vector<engine::GameObject*> out;
    for (const auto& g : c().AvailableWeapons()) out.push_back(g.get());
    return out;
  }
  // The new gun is taken in hand at once, by way of the usual lowering and raising. The second
  // that follows has to outlast both.
  void buy(int s) {
    c().AddNewWeapon(&slot(0, s));
    runSeconds(1.0);
  }
  // Sets the same request flag as the switch input and waits for the change to finish.
  void switchOnce() {
    inputs(0).trySwitchWeapon = true;
    runSeconds(1.0);
  }
};

TEST_F(LoadoutTest, StartsWithTheFirstPistolInHandAndTheWrench) {
  EXPECT_EQ(c().ActiveWeapon(), &slot(0, W::kPistol01));
  EXPECT_TRUE(slot(0, W::kPistol01).activeSelf());
  EXPECT_EQ(c().ActiveMeleeWeapon(), &slot(0, W::kMelee01));
  EXPECT_FALSE(slot(0, W::kMelee01).activeSelf()) << "the wrench shows only for a swing";
  EXPECT_EQ(carried(), std::vector<engine::GameObject*>{&slot(0, W::kPistol01)});
  EXPECT_FALSE(c().ChangingWeapons());
  EXPECT_FALSE(inputs(0).switchingWeapons);
  // The wrench has a slot of its own among the thirteen, so this covers it as well as the guns.
  for (int s = 0; s < 13; ++s)
    if (s != W::kPistol01) {
      EXPECT_FALSE(slot(0, s).activeSelf()) << "slot " << s;
    }
}

TEST_F(LoadoutTest, ABoughtGunIsAddedAndATwoGunLimitDropsTheGunInHand) {
  buy(W::kSmg01);
  EXPECT_EQ(c().ActiveWeapon(), &slot(0, W::kSmg01));
  EXPECT_FALSE(slot(0, W::kPistol01).activeSelf());
  EXPECT_EQ(carried(), (std::vector<engine::GameObject*>{&slot(0, W::kPistol01), &slot(0, W::kSmg01)}));

  // Two guns are already held, so the third takes the place of the one in hand. The pistol, which
  // is not in hand, keeps its place.
  buy(W::kRifle01);
  EXPECT_EQ(carried(), (std::vector<engine::GameObject*>{&slot(0, W::kPistol01), &slot(0, W::kRifle01)}))
      << "the SMG in hand was dropped";
  EXPECT_EQ(c().ActiveWeapon(), &slot(0, W::kRifle01));
  EXPECT_FALSE(slot(0, W::kSmg01).activeSelf());

  // Raises the limit to three before the purchase, so the shotgun is added and nothing is dropped.
  c().ChangeCarryAmount(true);
  buy(W::kShotgun01);
  EXPECT_EQ(carried().size(), 3u) << "the carry perk holds three";
  EXPECT_EQ(c().ActiveWeapon(), &slot(0, W::kShotgun01));
}

TEST_F(LoadoutTest, ABoughtGunStartsFullEvenIfItWasUsedBefore) {
  buy(W::kSmg01);
  // Leaves the SMG nearly empty. Its slot object is reused for the second purchase, so these
  // counts would come back if buying did not reset them.
  ammo(0, W::kSmg01).bulletsInClip = 3;
  ammo(0, W::kSmg01).ammoLeft = 4;
  buy(W::kRifle01);  // drops the SMG
  buy(W::kSmg01);    // bought again
  EXPECT_EQ(ammo(0, W::kSmg01).BulletsInClip(), ammo(0, W::kSmg01).clipSize);
  EXPECT_EQ(ammo(0, W::kSmg01).ammoLeft, ammo(0, W::kSmg01).maxAmmo);
}

TEST_F(LoadoutTest, SwitchingAlternatesTwoGunsAndRaisesASingleGunAgain) {
  auto& anims = *slot(0, W::kPistol01).getComponent<test::TestWeaponAnimations>();
  // Taken as a baseline, because the setup may already have played the animation.
  const int unequips = anims.unequips;
  switchOnce();
  EXPECT_EQ(c().ActiveWeapon(), &slot(0, W::kPistol01)) << "one gun: lowered and raised";
  EXPECT_EQ(anims.unequips, unequips + 1);
  EXPECT_TRUE(slot(0, W::kPistol01).activeSelf());

  buy(W::kSmg01);
  // The SMG is in hand after the purchase, so the first switch goes to the pistol and the list
  // alternates from there.
  for (int s : {W::kPistol01, W::kSmg01, W::kPistol01}) {
    switchOnce();
    EXPECT_EQ(c().ActiveWeapon(), &slot(0, s));
  }
}

TEST_F(LoadoutTest, TheSwitchTakesTheUnequipAndEquipLengths) {
  buy(W::kSmg01);
  inputs(0).trySwitchWeapon = true;
  step(1);
  EXPECT_TRUE(c().ChangingWeapons());
  EXPECT_TRUE(inputs(0).switchingWeapons);
  EXPECT_FALSE(inputs(0).trySwitchWeapon) << "the request is consumed";
  // Stops 0.05 s before the lowering ends; the next 0.1 s passes that point. The gun in hand
  // changes exactly between the two checks, when the raise begins.
  runSeconds(test::kUnequipLength - 0.05);
  EXPECT_EQ(c().ActiveWeapon(), &slot(0, W::kSmg01)) << "still lowering";
  runSeconds(0.1);
  EXPECT_EQ(c().ActiveWeapon(), &slot(0, W::kPistol01));
  EXPECT_TRUE(c().ChangingWeapons()) << "still raising";
  runSeconds(test::kEquipLength);
  EXPECT_FALSE(c().ChangingWeapons());
  EXPECT_FALSE(inputs(0).switchingWeapons);
}

TEST_F(LoadoutTest, SwitchRequestsWhileDownedOrBuyingAnUpgradeAreConsumedAndIgnored) {
  buy(W::kSmg01);
  // One flag is set per pass, downed first and buying second, so each has to block the switch
  // alone.
  for (bool downed : {true, false}) {
    inputs(0).localPlayerDowned = downed;
    inputs(0).buyingUpgrade = !downed;
    inputs(0).trySwitchWeapon = true;
    runSeconds(1.0);
    EXPECT_FALSE(inputs(0).trySwitchWeapon);
    EXPECT_EQ(c().ActiveWeapon(), &slot(0, W::kSmg01)) << (downed ? "downed" : "buying");
    // With the block lifted and another second run, a request that had only been postponed would
    // now change the gun and fail the next pass.
    inputs(0).localPlayerDowned = false;
    inputs(0).buyingUpgrade = false;
    runSeconds(1.0);
  }
}

// The third gun depends on the carry perk, which is lost on going down. The rifle was bought last,
// so it is in hand and is the one removed.
TEST_F(LoadoutTest, GoingDownWithThreeGunsLosesTheGunInHandAndItsUpgrades) {
  c().ChangeCarryAmount(true);
  buy(W::kSmg01);
  buy(W::kRifle01);
  auto& upgrades = *slot(0, W::kRifle01).getComponent<test::TestWeaponUpgrades>();
  // Raises the event directly instead of damaging the player, so only the controller's reaction is
  // tested.
  PlayerHealth::shared(client(0)).onDownedStateChanged.raise(true);
  runSeconds(1.0);
  EXPECT_EQ(carried(), (std::vector<engine::GameObject*>{&slot(0, W::kPistol01), &slot(0, W::kSmg01)}));
  EXPECT_EQ(upgrades.resets, 1);
  EXPECT_FALSE(slot(0, W::kRifle01).activeSelf());
  EXPECT_NE(c().ActiveWeapon(), &slot(0, W::kRifle01));
  EXPECT_EQ(c().carryAmount, c().normalCarryAmount) << "the perk is gone";

  // The limit is back to normal and two guns fit in it, so a second fall takes nothing.
  PlayerHealth::shared(client(0)).onDownedStateChanged.raise(true);
  runSeconds(1.0);
  EXPECT_EQ(carried().size(), 2u) << "with two guns nothing is lost";
}

TEST_F(LoadoutTest, MaxAmmoRefillsTheGunInHandAtOnceAndTheOtherWhenNextEquipped) {
  buy(W::kSmg01);
  ammo(0, W::kPistol01).ammoLeft = 5;
  ammo(0, W::kSmg01).ammoLeft = 7;
  // The SMG is in hand and is filled in this call. The pistol is still owed its refill, which is
  // given when it is raised.
  c().BoughtAmmo();
  EXPECT_EQ(ammo(0, W::kSmg01).ammoLeft, ammo(0, W::kSmg01).maxAmmo);
  EXPECT_EQ(ammo(0, W::kPistol01).ammoLeft, 5) << "not before it is equipped";
  switchOnce();
  EXPECT_EQ(ammo(0, W::kPistol01).ammoLeft, ammo(0, W::kPistol01).maxAmmo);
  ammo(0, W::kPistol01).ammoLeft = 1;
  // Two switches put the pistol away and bring it back. The refill was used up the first time, so
  // the single round stays.
  switchOnce();
  switchOnce();
  EXPECT_EQ(ammo(0, W::kPistol01).ammoLeft, 1) << "one refill per purchase";
}

TEST_F(LoadoutTest, MeleeHidesTheGunForOneSwingAndAPendingSwitchWaitsForIt) {
  buy(W::kSmg01);
  inputs(0).meleeState = true;
  step(1);
  inputs(0).meleeState = false;
  // Asked for in the frame after the swing began, so the controller has to hold on to the request
  // instead of dropping it.
  inputs(0).trySwitchWeapon = true;
  // Lowering for a swing takes half the normal unequip length; the 0.05 s on top lands just inside
  // the swing.
  runSeconds(test::kUnequipLength / 2 + 0.05);
  EXPECT_TRUE(c().meleeing);
  EXPECT_FALSE(slot(0, W::kSmg01).activeSelf());
  EXPECT_TRUE(slot(0, W::kMelee01).activeSelf());
  EXPECT_TRUE(inputs(0).trySwitchWeapon) << "pending while meleeing";
  // Covers the rest of the swing and the half-length raise after it, with 0.1 s for the controller
  // to take up the waiting switch.
  runSeconds(test::kMeleeLength + test::kEquipLength / 2 + 0.1);
  EXPECT_FALSE(slot(0, W::kMelee01).activeSelf());
  EXPECT_FALSE(inputs(0).trySwitchWeapon) << "taken up after the swing";
  runSeconds(1.0);
  EXPECT_EQ(c().ActiveWeapon(), &slot(0, W::kPistol01));
}

TEST_F(LoadoutTest, HoldingMeleeChainsSwingsWithTheGunKeptDown) {
  inputs(0).meleeState = true;
  int shown = 0;
  bool wasShown = false;
  for (int frame = 0; frame < 60 * 3; ++frame) {
    step(1);
    // The first 20 frames are left out because the pistol is still being lowered then. After that
    // it may not appear between swings.
    EXPECT_FALSE(slot(0, W::kPistol01).activeSelf() && frame > 20) << "frame " << frame;
    const bool now = slot(0, W::kMelee01).activeSelf();
    // Counts the moments the wrench appears, not the frames it is visible, so each swing counts
    // once.
    if (now && !wasShown) ++shown;
    wasShown = now;
  }
  EXPECT_GE(shown, 4);
  inputs(0).meleeState = false;
  // Releasing the input does not cut a swing short, so this allows for its end and for raising the
  // pistol.
  runSeconds(1.5);
  EXPECT_TRUE(slot(0, W::kPistol01).activeSelf());
}

}  // namespace
}  // namespace bh
