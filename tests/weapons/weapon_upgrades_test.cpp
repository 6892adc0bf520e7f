// A gun's upgrade levels: the firing values each level gives, the refill,
// the level the gun in hand publishes, and (on the real TestLab rig and
// weapon templates) levels kept across switches, reload time and the reset
// when the gun is lost while going down.
#include "weapons/weapon_upgrades.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/context.h"
#include "player/player_health.h"
#include "player/players_setup.h"
#include "settings/inputs.h"
#include "tests/content/testlab/testlab_fixture.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_shoot.h"

namespace bh {
namespace {

// One gun on its own, with the values of the worked example.
class LoneGun : public ::testing::Test {
 protected:
  void SetUp() override {
    context.log().setEcho(false);
    // Holds the new objects inactive while this guard lives, so the values below are in place
    // before the gun's components wake.
    auto deferred = context.deferActivation();
    gun = &context.createObject("Gun");
    shoot = &gun->addComponent<WeaponShoot>();
    shoot->bulletDamage = 20.f;
    shoot->rateoffFire = 600.f;
    ammo = &gun->addComponent<WeaponAmmunition>();
    ammo->maxAmmo = 120;
    ammo->clipSize = 30;
    ammo->reloadAnimationLength = 2.f;
    upgrades = &gun->addComponent<WeaponUpgrades>();
  }
  // Tests that need other level-zero values set them before calling this, since the gun takes its
  // starting values when it first runs.
  void start() { context.step(1); }

  engine::GameContext context{"gun"};
  engine::GameObject* gun = nullptr;
  WeaponShoot* shoot = nullptr;
  WeaponAmmunition* ammo = nullptr;
  WeaponUpgrades* upgrades = nullptr;
};

// Each row is the level-zero value times a factor to the power of the level, cut to a whole number
// where the value is a count. Cutting at every level would drift: the magazine at level 3 is 30 x
// 1.15^3 = 45.6, so 45, while going on from the 39 of level 2 gives 44.85, so 44.
TEST_F(LoneGun, EachLevelScalesTheLevelZeroValuesAndRefills) {
  start();
  struct Row {
    int level;
    float damage;
    float rpm;
    float coolDown;
    int reserve, magazine;
    float reloadSpeed;
  };
  const Row rows[] = {
      {0, 20.f, 600, 0.1f, 120, 30, 1.f},          {1, 23.f, 660, 0.0909f, 144, 34, 1.2f},
      {2, 26.45f, 726, 0.0826f, 172, 39, 1.44f},   {3, 30.4175f, 798, 0.0752f, 207, 45, 1.728f},
      {4, 34.98f, 878, 0.0683f, 248, 52, 2.0736f}, {5, 40.227f, 966, 0.0621f, 298, 60, 2.48832f},
  };
  // The rows build on each other: every pass after the first adds one level to the same gun, so
  // they must stay in ascending order without gaps.
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "level " << row.level);
    if (row.level > 0) {
      // Spent rounds come back with the upgrade.
      ammo->bulletsInClip = 3;
      ammo->ammoLeft = 7;
      upgrades->UpgradeWeaponInGame();
    }
    EXPECT_EQ(upgrades->currentUpgradeLevel, row.level);
    EXPECT_EQ(Inputs::shared(context).currentWeaponCurrentUpgradeLevel, row.level);
    EXPECT_NEAR(shoot->bulletDamage, row.damage, 0.005f);
    // Compared exactly because the rate is whole too: 600 x 1.1^3 = 798.6 becomes 798. The
    // cooldown is 60 seconds over the rate, here 60 / 798 = 0.0752.
    EXPECT_EQ(shoot->rateoffFire, row.rpm);
    EXPECT_NEAR(shoot->coolDownTime, row.coolDown, 0.00005f);
    EXPECT_EQ(ammo->maxAmmo, row.reserve);
    EXPECT_EQ(ammo->clipSize, row.magazine);
    EXPECT_EQ(ammo->ammoLeft, row.reserve);
    EXPECT_EQ(ammo->bulletsInClip, row.magazine);
    EXPECT_EQ(ammo->maxBulletsInGun, row.magazine + 1) << "the chamber holds one more";
    EXPECT_NEAR(ammo->reloadAnimationSpeed, row.reloadSpeed, 1e-4f);
    // The speed divides the length: at level 1 the 2 second reload takes 2 / 1.2 = 1.67 seconds.
    EXPECT_NEAR(ammo->ReloadAnimationLength(), 2.f / row.reloadSpeed, 1e-4f);
  }
  // Runs from level 5, so the exact comparisons below also show that no rounding is left over from
  // the five upgrades.
  upgrades->ResetWeapon();
  EXPECT_EQ(Inputs::shared(context).currentWeaponCurrentUpgradeLevel, 0);
  EXPECT_EQ(shoot->bulletDamage, 20.f);
  EXPECT_EQ(ammo->clipSize, 30);
  EXPECT_EQ(ammo->maxAmmo, 120);
  EXPECT_NEAR(ammo->ReloadAnimationLength(), 2.f, 1e-6f);
}

// As a float, 1.15 is slightly below its decimal value, so 20 x 1.15 can land just under 23 and a
// plain cut would give 22.
TEST_F(LoneGun, CountsMeantToBeWholeAreNotCutShortAndTemplateFactorsApply) {
  ammo->clipSize = 20;  // 20 x 1.15 = 23 exactly
  ammo->maxAmmo = 100;
  // Factors set on the component replace the defaults: 100 x 1.5 = 150 rounds and 20 x 2 = 40
  // damage.
  upgrades->maxAmmoUpgrade = 1.5f;
  upgrades->damageUpgrade = 2.f;
  start();
  upgrades->UpgradeWeaponInGame();
  EXPECT_EQ(ammo->clipSize, 23);
  EXPECT_EQ(ammo->maxAmmo, 150);
  EXPECT_EQ(shoot->bulletDamage, 40.f);
}

// The upgrade reaches the gun before its first active frame. If activation then read the starting
// values again, 23 would pass for level 0 and the next level would give 26.45 twice over too
// early.
TEST_F(LoneGun, ALevelSetBeforeTheGunWasInHandStartsFromItsOwnLevelZeroValues) {
  gun->setActive(false);
  start();
  upgrades->UpgradeWeaponInGame();
  EXPECT_NEAR(shoot->bulletDamage, 23.f, 1e-4f);
  gun->setActive(true);
  context.step(1);
  EXPECT_NEAR(shoot->bulletDamage, 23.f, 1e-4f) << "the upgraded values are not taken as level 0";
  EXPECT_EQ(upgrades->ogBulletDamage, 20.f);
}

// The real rig and weapon templates on TestLab.
class TestLabGuns : public ::testing::Test {
 protected:
  void SetUp() override {
    // Waits until the local player's rig holds a gun and is not mid-switch. The predicate also
    // fills in `weapons`, and a timeout here fails SetUp, so the test body does not run with a
    // null controller.
    ASSERT_TRUE(lab.match().runUntil(
        [&] {
          engine::GameObject* rig = in().localPlayer.get();
          weapons = rig ? rig->getComponent<WeaponController>() : nullptr;
          return weapons && weapons->ActiveWeapon() && !weapons->ChangingWeapons();
        },
        30.0));
  }
  engine::GameContext& ctx() { return lab.ctx(0); }
  Inputs::Shared& in() { return Inputs::shared(ctx()); }
  engine::GameObject& slot(int s) { return *WeaponContainer::weapon(ctx(), s); }
  // Only for gun slots: the melee weapons carry no WeaponUpgrades, and the result is dereferenced
  // unchecked.
  WeaponUpgrades& upgradesOf(int s) { return *slot(s).getComponent<WeaponUpgrades>(); }
  void settle() {
    // The assertion returns from this helper only; after a timeout the calling test goes on with
    // the failure recorded.
    ASSERT_TRUE(lab.match().runUntil([&] { return !weapons->ChangingWeapons(); }, 5.0));
  }
  void switchGun() {
    in().trySwitchWeapon = true;
    // One step lets the controller take up the request; without it, settle() could see no change
    // in progress and return before the switch began.
    lab.match().step(1);
    settle();
  }
  // Seconds from the reload request until the magazine is full again.
  double timeAReload(WeaponAmmunition& ammo) {
    // An upgrade fills the magazine, so it is emptied to one round here to give every timing
    // something to reload.
    ammo.bulletsInClip = 1;
    in().tryReload = true;
    // Read before the step that starts the reload, so that step is part of the measured time.
    const double from = lab.match().gameTime();
    lab.match().step(1);
    EXPECT_TRUE(ammo.Reloading());
    EXPECT_TRUE(lab.match().runUntil([&] { return !ammo.Reloading(); }, 10.0));
    return lab.match().gameTime() - from;
  }

  test::TestLabMatch lab{1, false};
  WeaponController* weapons = nullptr;
};

TEST_F(TestLabGuns, EveryGunTemplateCarriesUpgradesAndTheMeleeWeaponsNone) {
  for (int s = 0; s < static_cast<int>(WeaponContainer::WEAPON_PATHS.size()); ++s) {
    SCOPED_TRACE(std::string(WeaponContainer::WEAPON_PATHS[static_cast<size_t>(s)]));
    const bool melee = s == WeaponContainer::kMelee01 || s == WeaponContainer::kMelee02;
    // Comparing the two truth values fails both for a gun without upgrades and for a melee weapon
    // with them.
    EXPECT_EQ(slot(s).getComponent<WeaponUpgrades>() != nullptr, !melee);
  }
}

TEST_F(TestLabGuns, EachGunKeepsAndPublishesItsOwnLevelAcrossSwitches) {
  ASSERT_EQ(weapons->ActiveWeapon(), &slot(WeaponContainer::kPistol01));
  upgradesOf(WeaponContainer::kPistol01).UpgradeWeaponInGame();
  upgradesOf(WeaponContainer::kPistol01).UpgradeWeaponInGame();
  EXPECT_EQ(in().currentWeaponCurrentUpgradeLevel, 2);

  // The new gun comes to hand at level 0, so the published level must fall from the pistol's 2.
  weapons->AddNewWeapon(&slot(WeaponContainer::kSmg01));
  settle();
  ASSERT_EQ(weapons->ActiveWeapon(), &slot(WeaponContainer::kSmg01));
  EXPECT_EQ(in().currentWeaponCurrentUpgradeLevel, 0);
  upgradesOf(WeaponContainer::kSmg01).UpgradeWeaponInGame();
  EXPECT_EQ(in().currentWeaponCurrentUpgradeLevel, 1);

  // No upgrade happens from here on, so the published 2 and then 1 can only come from the switches
  // themselves.
  switchGun();
  ASSERT_EQ(weapons->ActiveWeapon(), &slot(WeaponContainer::kPistol01));
  EXPECT_EQ(in().currentWeaponCurrentUpgradeLevel, 2);
  switchGun();
  EXPECT_EQ(in().currentWeaponCurrentUpgradeLevel, 1);
}

TEST_F(TestLabGuns, AHigherLevelReloadsFaster) {
  WeaponAmmunition& ammo = *weapons->activeWeaponAmmunition;
  // Keeps the 0.05 second tolerance below meaningful: even a 0.5 second reload would shrink to
  // 0.29 at level 3.
  ASSERT_GT(ammo.ReloadAnimationLength(), 0.5f) << "the gun's template gives reloads a length";
  const double level0 = timeAReload(ammo);
  for (int i = 0; i < 3; ++i) upgradesOf(WeaponContainer::kPistol01).UpgradeWeaponInGame();
  const double level3 = timeAReload(ammo);
  // Compared with the stored level-zero length, as ReloadAnimationLength() is already shortened by
  // the three upgrades; the speed is now 1.2^3 = 1.728.
  EXPECT_NEAR(level0, upgradesOf(WeaponContainer::kPistol01).ogReloadAnimationLength, 0.05);
  EXPECT_NEAR(level3, level0 / 1.728, 0.05);
}

TEST_F(TestLabGuns, GoingDownWithThreeGunsLosesTheGunInHandAndItsLevels) {
  // Raises the carry limit first, so the rifle becomes a third gun instead of taking another's
  // place.
  weapons->ChangeCarryAmount(true);
  weapons->AddNewWeapon(&slot(WeaponContainer::kSmg01));
  settle();
  weapons->AddNewWeapon(&slot(WeaponContainer::kRifle01));
  settle();
  ASSERT_EQ(weapons->AvailableWeapons().size(), 3u);
  // The rifle was added last and is therefore the gun in hand, the one that going down takes away.
  WeaponUpgrades& rifle = upgradesOf(WeaponContainer::kRifle01);
  rifle.UpgradeWeaponInGame();
  rifle.UpgradeWeaponInGame();
  upgradesOf(WeaponContainer::kSmg01).UpgradeWeaponInGame();

  auto* health = in().localPlayer->getComponent<PlayerHealth>();
  ASSERT_NE(health, nullptr);
  // One point more than the health left, whatever the template's health is.
  health->TakeDamage(health->currentHealth + 1.f);
  settle();
  EXPECT_EQ(weapons->AvailableWeapons().size(), 2u);
  EXPECT_EQ(rifle.currentUpgradeLevel, 0);
  EXPECT_EQ(slot(WeaponContainer::kRifle01).getComponent<WeaponAmmunition>()->clipSize, rifle.ogClipSize);
  EXPECT_EQ(upgradesOf(WeaponContainer::kSmg01).currentUpgradeLevel, 1) << "a carried gun keeps its level";
}

}  // namespace
}  // namespace bh
