// Weapon upgrades and perks bought with the hold-to-buy of the world
// stations, on a real TestLab match: the real player rig (with its upgrade
// controller), score, weapons, sounds and the map's stations.
#include "economy/upgrade_controller.h"

#include <gtest/gtest.h>

#include "core/player_score.h"
#include "core/sound_effects_manager.h"
#include "economy/inventory.h"
#include "economy/world_ui_controller.h"
#include "economy/world_ui_input_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/ui/text.h"
#include "player/player_health.h"
#include "player/player_movement.h"
#include "settings/inputs.h"
#include "tests/content/testlab/testlab_fixture.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_upgrades.h"

namespace bh {
namespace {

// Holds the upgrade stations' controls in a one-client match and checks when a hold may start,
// what its completion charges and grants, and what going down takes away. A press makes the
// station controller ask the player's upgrade controller for permission; stepping the match then
// fills the bar, and only a completed hold spends points. The fixture takes its pointers from the
// live rig and the map, so the tests read the same score, health and movement that the upgrade
// controller works on. The last test does without a match and runs the controller in a bare
// context.
const char* const kWeaponStation = "WEAPON_UPGRADE";
// The order matters: the perks test picks the health perk as entry 0 and the hands perk as entry
// 4.
const char* const kPerks[] = {"UPGRADE_PERK_HEALTH", "UPGRADE_PERK_FALL", "UPGRADE_PERK_CARRY", "UPGRADE_PERK_SPEED",
                              "UPGRADE_PERK_HANDS"};

// Every test gets a match of its own, so points, perks and gun levels never carry over. The raw
// pointers are borrowed from objects in that match and are set only once SetUp has passed.
class UpgradeMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* world = ctx().scenes().findWithTag("WorldUIController");
    ASSERT_NE(world, nullptr);
    stations = world->getComponent<WorldUIInputController>();
    canvases = world->getComponent<WorldUIController>();
    ASSERT_NE(stations, nullptr);
    ASSERT_NE(canvases, nullptr);
    ASSERT_FALSE(canvases->weaponUpgradePriceText.empty());
    // The rig appears some time after the match starts, so the components are looked up again on
    // each try. Waiting for the score and for the end of any weapon switch matters too: the tests
    // use both without checking again.
    ASSERT_TRUE(lab.match().runUntil(
        [&] {
          engine::GameObject* rig = in().localPlayer.get();
          upgrades = rig ? rig->getComponent<UpgradeController>() : nullptr;
          weapons = rig ? rig->getComponent<WeaponController>() : nullptr;
          return upgrades && upgrades->playerScore && weapons->ActiveWeapon() && !weapons->ChangingWeapons();
        },
        30.0));
    score = upgrades->playerScore.get();
    health = upgrades->playerHealth;
    movement = upgrades->playerMov;
    // The rig's controller must have found the same station controller that the tests press, or
    // holds would complete without reaching it.
    ASSERT_EQ(upgrades->worldUIInputController.get(), stations);
    ASSERT_NE(health, nullptr);
    ASSERT_NE(movement, nullptr);
  }

  engine::GameContext& ctx() { return lab.ctx(0); }
  Inputs::Shared& in() { return Inputs::shared(ctx()); }
  engine::CapturedLog& log() { return lab.log(0); }
  // Looked up on each call, so it follows whichever gun is active. It needs an active weapon that
  // has WeaponUpgrades.
  WeaponUpgrades& gunInHand() { return *weapons->ActiveWeapon()->getComponent<WeaponUpgrades>(); }
  // ChangePoints takes a difference, not a total: going from 1000 to 400 passes -600.
  void setPoints(std::int32_t points) { score->ChangePoints(points - score->Points()); }
  // Puts the gun at a level directly, with no hold and no points spent.
  void setLevel(int level) {
    gunInHand().currentUpgradeLevel = level;
    gunInHand().AssignValues();
  }
  // Presses a station's control; true when the hold started.
  bool press(const std::string& sku) {
    // The answer is there as soon as the call returns, so no step is needed. An earlier hold
    // should be ended first, or its flag could be taken for this one's.
    stations->StartUpgrade(sku);
    return stations->upgrading;
  }
  // Holds until the bar is full; the frames it took, or -1 when it never started.
  int holdToTheEnd(const std::string& sku) {
    if (!press(sku)) return -1;
    int frames = 0;
    // A normal hold takes 250 frames (0.02 s x 20 = 0.4 of 100 per frame), so the cap of 2000 is
    // reached only by a hold that is stuck. The flag also drops when a hold is cancelled, which is
    // why callers check points or levels as well.
    while (stations->upgrading && frames < 2000) {
      lab.match().step(1);
      ++frames;
    }
    return frames;
  }

  // The weapon station's price label as the map shows it.
  std::string shownPrice() {
    // The canvases write the label while the match steps, so without this the text could still
    // show the level before.
    lab.match().step(1);
    const ui::Text* label = canvases->weaponUpgradePriceText.front().get();
    return label ? label->text() : "";
  }

  test::TestLabMatch lab{1};
  WorldUIInputController* stations = nullptr;
  WorldUIController* canvases = nullptr;
  UpgradeController* upgrades = nullptr;
  WeaponController* weapons = nullptr;
  PlayerScore* score = nullptr;
  PlayerHealth* health = nullptr;
  PlayerMovement* movement = nullptr;
};

TEST_F(UpgradeMatch, TheWeaponStationStartsAHoldOnlyWithThePriceAndBelowTheTopLevel) {
  struct Case {
    int level;
    std::int32_t points;
    bool starts;
    const char* logged;  // or null
    const char* label;
  };
  // The price grows by 500 a level: 1000 at level 0, 2000 at level 2, 3000 at level 4. Level 5 is
  // the top, and its row with 0 points shows that the level is judged before the points.
  const Case cases[] = {
      {0, 1000, true, nullptr, "1000"},
      {0, 999, false, "Not enough points!", "1000"},
      {2, 1999, false, "Not enough points!", "2000"},
      {2, 2000, true, nullptr, "2000"},
      {4, 3000, true, nullptr, "3000"},
      {5, 100000, false, "Already fully upgraded!", "MAX"},
      {5, 0, false, "Already fully upgraded!", "MAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.points << " points");
    setLevel(c.level);
    setPoints(c.points);
    // Keeps a refusal logged by an earlier case from satisfying this one.
    log().clear();
    EXPECT_EQ(press(kWeaponStation), c.starts);
    EXPECT_EQ(Inputs::shared(ctx()).buyingUpgrade, c.starts);
    if (c.logged)
      EXPECT_TRUE(log().contains(c.logged));
    else
      EXPECT_FALSE(log().contains("Not enough points!") || log().contains("Already fully upgraded!"));
    // Lets go before the next case, so that a hold started here is not still running when the next
    // press is judged.
    stations->EndUpgrade();
    EXPECT_EQ(shownPrice(), c.label);
    EXPECT_EQ(score->Points(), c.points) << "a press alone charges nothing";
  }
}

TEST_F(UpgradeMatch, AFullHoldSpendsThePriceUpgradesTheGunInHandRefillsItAndSoundsThePurchase) {
  SoundEffectsManager* sounds = SoundEffectsManager::current(ctx());
  ASSERT_NE(sounds, nullptr);
  ASSERT_NE(sounds->source, nullptr);
  sounds->purchaseVolume = 0.37f;  // tells the purchase sound from the round sounds
  WeaponAmmunition& ammo = *weapons->activeWeaponAmmunition;
  const std::int32_t clip0 = ammo.clipSize;
  // Nearly empty magazine and reserve, so that the refill shows in both.
  ammo.bulletsInClip = 1;
  ammo.ammoLeft = 2;
  setPoints(1000);

  ASSERT_GT(holdToTheEnd(kWeaponStation), 0);
  EXPECT_EQ(score->Points(), 0);
  EXPECT_EQ(gunInHand().currentUpgradeLevel, 1);
  EXPECT_EQ(in().currentWeaponCurrentUpgradeLevel, 1);
  EXPECT_EQ(shownPrice(), "1500");
  // The magazine must have grown, or the next check could not tell a refill to the new size from
  // one to the old.
  EXPECT_GT(ammo.clipSize, clip0);
  EXPECT_EQ(ammo.bulletsInClip, ammo.clipSize) << "refilled to the new magazine";
  EXPECT_EQ(ammo.ammoLeft, ammo.maxAmmo) << "and the new reserve";
  EXPECT_FLOAT_EQ(sounds->source->volume, 0.37f);
  EXPECT_TRUE(sounds->source->isPlaying());
}

TEST_F(UpgradeMatch, PointsSpentDuringAHoldDoNotBuyTheUpgradeOnCredit) {
  setPoints(1000);
  ASSERT_TRUE(press(kWeaponStation));
  // The press was allowed on 1000 points. If the price were not checked again at the end, the
  // score would become 400 - 1000 = -600 and the gun would reach level 1.
  setPoints(400);  // spent elsewhere meanwhile
  while (stations->upgrading) lab.match().step(1);
  EXPECT_EQ(score->Points(), 400);
  EXPECT_EQ(gunInHand().currentUpgradeLevel, 0);
}

TEST_F(UpgradeMatch, PerksTakeEffectCannotBeHeldTwiceAndAreAllLostOnGoingDown) {
  health->TakeDamage(40.f);
  std::int32_t prices = 0;
  for (const char* perk : kPerks) prices += Inventory::ReturnPointsPrice(perk);
  // The 500 on top must be exactly what remains, which shows that each of the five perks was
  // charged once at its catalogue price.
  setPoints(prices + 500);
  // Hands first: the other holds then fill fast.
  for (const char* perk : {kPerks[4], kPerks[0], kPerks[1], kPerks[2], kPerks[3]}) {
    EXPECT_GT(holdToTheEnd(perk), 0) << perk;
    // Comparing the pointers is enough, since the loop's list copies them from kPerks.
    if (perk == kPerks[0]) {
      EXPECT_EQ(health->currentHealth, health->upgradedHealth) << "healed to the new maximum at once";
    }
  }
  EXPECT_EQ(score->Points(), 500);
  EXPECT_EQ(health->maxHealth, health->upgradedHealth);
  EXPECT_TRUE(movement->hasFallPerk);
  EXPECT_EQ(weapons->carryAmount, weapons->upgradedCarryAmount);
  EXPECT_EQ(movement->currentMovementSpeedHipfire, movement->movementSpeedHipfireUpgraded);
  EXPECT_EQ(movement->currentMovementSpeedAiming, movement->movementSpeedAimingUpgraded);
  EXPECT_EQ(stations->upgradeSpeed, stations->upgradeSpeedUpgraded);
  EXPECT_TRUE(in().swiftHands);

  // More than enough points, so a refusal can only come from the perk being held already.
  setPoints(100000);
  log().clear();
  for (const char* perk : kPerks) EXPECT_FALSE(press(perk)) << perk << " is held already";
  EXPECT_FALSE(log().contains("Not enough points!") || log().contains("Already fully upgraded!"))
      << "perk refusals log nothing";

  // One point more than the health left, whatever the perk made it: from 150, say, 151 damage
  // leaves -1. That exact value is what shows below that lowering the maximum does not touch the
  // current health.
  health->TakeDamage(health->currentHealth + 1.f);
  ASSERT_TRUE(health->Downed());
  EXPECT_EQ(health->maxHealth, health->normalHealth);
  EXPECT_FLOAT_EQ(health->currentHealth, -1.f) << "the maximum drops without healing";
  EXPECT_FALSE(upgrades->ownHealthPerk || upgrades->ownFallPerk || upgrades->ownCarryPerk || upgrades->ownSpeedPerk ||
               upgrades->ownHandsPerk);
  EXPECT_FALSE(movement->hasFallPerk);
  EXPECT_EQ(weapons->carryAmount, weapons->normalCarryAmount);
  EXPECT_EQ(movement->currentMovementSpeedHipfire, movement->movementSpeedHipfire);
  EXPECT_EQ(stations->upgradeSpeed, stations->upgradeSpeedNormal);
  EXPECT_FALSE(in().swiftHands);
  // The score still holds 100000, so only a perk still marked as owned could refuse here.
  for (const char* perk : kPerks) EXPECT_TRUE(upgrades->CanBuyUpgrade(perk)) << perk << " can be bought again";
}

TEST_F(UpgradeMatch, APerkNeedsItsCataloguePrice) {
  for (const char* perk : kPerks) {
    SCOPED_TRACE(perk);
    const std::int32_t price = Inventory::ReturnPointsPrice(perk);
    // One point short, then the exact price. Asking neither spends points nor grants the perk, so
    // the same perk can be asked about twice.
    setPoints(price - 1);
    EXPECT_FALSE(upgrades->CanBuyUpgrade(perk));
    setPoints(price);
    EXPECT_TRUE(upgrades->CanBuyUpgrade(perk));
  }
  EXPECT_TRUE(upgrades->CanBuyUpgrade("SOMETHING_ELSE")) << "other stations are not the upgrades' to refuse";
}

TEST_F(UpgradeMatch, TheHandsPerkFillsAHoldFourTimesAsFast) {
  setPoints(100000);
  // The gun goes from level 0 to 1 here and from 1 to 2 in the fast hold. The hands perk between
  // them is itself held at normal speed.
  const int normal = holdToTheEnd(kWeaponStation);
  ASSERT_GT(holdToTheEnd("UPGRADE_PERK_HANDS"), 0);
  const int fast = holdToTheEnd(kWeaponStation);
  ASSERT_GT(fast, 0);
  // Frames are whole: the fast hold needs 62.5 and takes 63, so the ratio is 250 / 63 = 3.97 and
  // not quite 4.
  EXPECT_NEAR(static_cast<double>(normal) / fast, 4.0, 0.1);
  EXPECT_EQ(gunInHand().currentUpgradeLevel, 2);
}

TEST(UpgradeControllerAlone, WithoutAScoreItSaysSoAndRefusesWhatCosts) {
  engine::GameContext context("lone");
  context.log().setEcho(false);
  // Capturing starts before the component exists, so that the error it logs on starting up is not
  // missed.
  engine::CapturedLog log(context.log());
  auto& upgrades = context.createObject("Rig").addComponent<UpgradeController>();
  context.step(1);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "upgrade controller could not find playerscore"));
  EXPECT_FALSE(upgrades.CanBuyUpgrade(kWeaponStation));
  EXPECT_FALSE(upgrades.CanBuyUpgrade("UPGRADE_PERK_FALL"));
  // Calls the completion directly, past the refusal above: without a score to charge, the perk
  // must not be granted for free.
  upgrades.UpgradeFinished("UPGRADE_PERK_FALL");
  EXPECT_FALSE(upgrades.ownFallPerk);
}

}  // namespace
}  // namespace bh
