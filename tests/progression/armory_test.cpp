// The armory through its real template, the real shop and preferences
// stores in a scratch folder and clicks through the interface.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "progression/loadout_model_controller.h"
#include "tests/progression/armory_fixture.h"

namespace bh::test {
namespace {

// Plays a client at the armory window, partly by clicks on its buttons and partly by calls on its
// components, and checks the shop, the coins, the stored preferences, the popups and the widgets
// afterwards. What was bought and chosen outlives startClient(), so a second call within a test
// acts as a restart, and without an amount it leaves the balance alone. Tests that click open the
// window first, and the Niner has to be owned before another weapon can be bought.
constexpr const char* kBuy = "Window/BuyPanel/Buy";
constexpr const char* kNiner = "WEAPON_PISTOL_01";

using ArmoryTest = ArmoryFixture;

engine::GameObject& child(engine::GameObject& root, const std::string& path) {
  engine::Transform* t = root.transform().find(path);
  EXPECT_NE(t, nullptr) << path;
  return t->gameObject();
}

std::string textAt(engine::GameObject& root, const std::string& path) {
  return child(root, path).getComponent<ui::Text>()->text();
}

TEST_F(ArmoryTest, AFreshInstallGetsTheWrenchSilentlyOnceAndShowsEveryOtherWeaponForSale) {
  startClient();
  EXPECT_TRUE(shop().owns("WEAPON_MELEE_01"));
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(popups().empty());
  // This runs before the window opens, so it reads what the start itself granted.
  for (std::size_t i = 0; i < List::weaponSKUs.size(); ++i) {
    const std::string id(List::weaponSKUs[i]);
    if (id == "WEAPON_MELEE_01") continue;
    EXPECT_FALSE(shop().owns(id)) << id;
  }
  // Every weapon but the wrench shows its buy control, catalogue title and price.
  open();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(List::weaponSKUs.size()); ++i) {
    browseTo(i);
    const std::string id(List::weaponSKUs[static_cast<std::size_t>(i)]);
    SCOPED_TRACE(id);
    const bool wrench = id == "WEAPON_MELEE_01";
    EXPECT_EQ(child(*window_, kBuy).activeSelf(), !wrench);
    EXPECT_EQ(child(*window_, "Window/BuyPanel/Owned").activeSelf(), wrench);
    if (!wrench) {
      EXPECT_EQ(textAt(*window_, "Window/BuyPanel/Buy/Price"), std::to_string(shop().item(id)->price));
      EXPECT_EQ(textAt(*window_, "Window/BuyPanel/Buy/Title"), shop().item(id)->title);
    }
  }
  // A second start neither buys nor says anything.
  startClient();
  EXPECT_TRUE(shop().owns("WEAPON_MELEE_01"));
  EXPECT_TRUE(popups().empty());
}

TEST_F(ArmoryTest, NothingCanBeBoughtBeforeTheNinerAndTheRowGoesBackToIt) {
  // The 5000 coins would pay for the MPK-5 six times, so the refusal can't come from the balance.
  startClient(5000);
  open();
  browseTo(3);  // the MPK-5
  click(kBuy);
  EXPECT_FALSE(shop().owns("WEAPON_SMG_01"));
  EXPECT_EQ(coins(), 5000);
  EXPECT_TRUE(popupSaid("You need to unlock the Niner before purchasing other weapons!"));
  // The row travels back by itself in this time. Without the wait the next click on the same
  // button could still refer to the MPK-5.
  ctx().advance(1.f);
  EXPECT_EQ(selector().selectedWeaponIndex, 0);
  click(kBuy);  // the Niner itself
  EXPECT_TRUE(shop().owns(kNiner));
  browseTo(3);
  click(kBuy);
  EXPECT_TRUE(shop().owns("WEAPON_SMG_01"));
  EXPECT_EQ(coins(), 5000 - 800);  // the Niner, the starter weapon, is free
  EXPECT_TRUE(popupSaid("MPK-5 unlocked!"));
}

TEST_F(ArmoryTest, ThePriceExactlyLeavesNothingAndOneCoinShortBuysNothingAndSaysSo) {
  // Starting coins, whether the GFS-18 is then bought, and the balance left: 200 - 0 - 200 = 0,
  // while 199 is one short and stays 199.
  struct Case {
    std::int32_t coins;
    bool bought;
    std::int32_t left;
  };
  // The GFS-18 costs 200, after the free Niner.
  for (const Case& c : {Case{200, true, 0}, Case{199, false, 199}}) {
    SCOPED_TRACE(c.coins);
    // Ownership is stored, so without a new install the second case would begin with both pistols
    // already bought.
    freshInstall();
    startClient(c.coins);
    open();
    click(kBuy);
    ASSERT_TRUE(shop().owns(kNiner));
    EXPECT_TRUE(popupSaid("Niner unlocked!"));
    browseTo(1);
    click(kBuy);
    EXPECT_EQ(shop().owns("WEAPON_PISTOL_02"), c.bought);
    EXPECT_EQ(coins(), c.left);
    EXPECT_EQ(textAt(*window_, "Window/Coins"), std::to_string(c.left));
    EXPECT_EQ(popupSaid("Not enough coins!"), !c.bought);
    EXPECT_EQ(popupSaid("GFS-18 unlocked!"), c.bought);
    EXPECT_EQ(child(*window_, kBuy).activeSelf(), !c.bought);
  }
}

TEST_F(ArmoryTest, AnOwnedItemIsNotChargedAgain) {
  startClient(1000);
  open();
  click(kBuy);
  ASSERT_TRUE(shop().owns(kNiner));
  browseTo(1);
  click(kBuy);  // GFS-18, 200
  ASSERT_TRUE(shop().owns("WEAPON_PISTOL_02"));
  // The call does without the hidden button and meets the armory's own ownership check. The 800
  // coins left would pay for another GFS-18, so an unchanged balance shows that ownership stopped
  // it.
  armory().UnlockWeapon();
  EXPECT_EQ(coins(), 800);
  EXPECT_FALSE(child(*window_, kBuy).activeSelf());
  EXPECT_EQ(textAt(*window_, "Window/BuyPanel/Owned"), "OWNED");
}

TEST_F(ArmoryTest, ASightNeedsItsWeaponAndASightOnlyLookedAtIsNotKept) {
  startClient(1000);
  open();
  selector().ChangeSight(3);  // ACOG on the Niner, which is not owned yet
  click("Window/SightPanel/BuySight");
  armory().UnlockSight();
  EXPECT_FALSE(shop().owns("WEAPON_PISTOL_01_ACOG"));
  EXPECT_EQ(coins(), 1000);
  // Leaving the weapon forgets the sight that was not bought.
  selector().NextWeapon();
  EXPECT_EQ(prefInt("WEAPON_PISTOL_01_SIGHT"), 0);

  selector().LastWeapon();
  click(kBuy);
  ASSERT_TRUE(shop().owns(kNiner));
  ctx().advance(0.5f);  // the popup's box has zoomed down off the sight panel
  // From sight 0 the clicks give 1, 2, 3 and 3 again; the fourth would run past the end if the
  // index were not held.
  for (int i = 0; i < 4; ++i) click("Window/SightPanel/Next");  // stays at the last sight
  EXPECT_EQ(selector().selectedSight, 3);
  EXPECT_EQ(textAt(*window_, "Window/SightPanel/SightName"), "ACOG");
  EXPECT_TRUE(child(*window_, "Window/SightPanel/BuySight").activeSelf());
  EXPECT_EQ(textAt(*window_, "Window/SightPanel/BuySight/Price"), "350");
  click("Window/SightPanel/BuySight");
  EXPECT_TRUE(shop().owns("WEAPON_PISTOL_01_ACOG"));
  EXPECT_EQ(coins(), 1000 - 350);
  EXPECT_TRUE(popupSaid("Niner ACOG sight unlocked!"));
  EXPECT_FALSE(child(*window_, "Window/SightPanel/BuySight").activeSelf());
  selector().NextWeapon();
  EXPECT_EQ(prefInt("WEAPON_PISTOL_01_SIGHT"), 3);
}

TEST_F(ArmoryTest, ACamouflageIsBoughtOnceByChoosingItAndThenServesEveryWeapon) {
  startClient(2000);
  open();
  click(kBuy);                               // Niner, free
  browseTo(1);
  click(kBuy);                               // GFS-18, 200
  ASSERT_EQ(coins(), 1800);
  click("Window/SightPanel/Camouflage");
  ctx().advance(1.f);
  ASSERT_TRUE(camo().open);
  click("Window/CamoPanel/Camo04");          // camo_red, 400: bought, not yet in use
  EXPECT_TRUE(shop().owns("camo_red"));
  EXPECT_EQ(coins(), 1400);
  // Still 0, because choosing a camouflage that is not owned just pays for it; choosing it again
  // stores its index.
  EXPECT_EQ(prefInt("WEAPON_PISTOL_02_CAMO"), 0);
  EXPECT_FALSE(child(*window_, "Window/CamoPanel/Camo04/Locked").activeSelf());
  click("Window/CamoPanel/Camo04");
  EXPECT_EQ(prefInt("WEAPON_PISTOL_02_CAMO"), 4);
  browseTo(0);
  // One call is enough on the Niner: camo_red is already owned, so its index is stored without
  // buying. The balance stays at 2000 - 200 - 400 = 1400.
  camo().SelectCamo(4);
  EXPECT_EQ(prefInt("WEAPON_PISTOL_01_CAMO"), 4);
  EXPECT_EQ(coins(), 1400);
  // Always-owned camouflages need no coins; a weapon not owned cannot open the panel.
  camo().SelectCamo(10);
  EXPECT_EQ(prefInt("WEAPON_PISTOL_01_CAMO"), 10);
  browseTo(3);
  camo().ShowHideCamoUI(true);
  EXPECT_FALSE(camo().open);
  EXPECT_EQ(prefInt("WEAPON_SMG_01_CAMO"), 0);
}

TEST_F(ArmoryTest, BrowsingToAWeaponWhoseStoredCamouflageIsNotOwnedSpendsNothing) {
  startClient(1000);
  open();
  click(kBuy);
  ASSERT_EQ(coins(), 1000);
  // Writing the key directly gives a stored choice without a purchase. Choosing an unowned
  // camouflage normally buys it, and the 1000 coins would cover its 400, so a restore that took
  // that route would leave 600.
  UPlayerPrefs::SetInt(ctx(), "WEAPON_PISTOL_01_CAMO", 5);  // camo_blue, never bought
  startClient();
  EXPECT_EQ(coins(), 1000);
  EXPECT_FALSE(shop().owns("camo_blue"));
  EXPECT_EQ(prefInt("WEAPON_PISTOL_01_CAMO"), 0);
}

TEST_F(ArmoryTest, ChoicesAreStoredUnderTheWeaponKeysAndSurviveARestart) {
  startClient(2000);
  open();
  click(kBuy);
  selector().ChangeSight(2);
  armory().UnlockSight();                    // red dot, 200
  camo().SelectCamo(5);
  camo().SelectCamo(5);                      // camo_blue, 400
  ASSERT_EQ(prefInt("WEAPON_PISTOL_01_SIGHT"), 2);
  ASSERT_EQ(prefInt("WEAPON_PISTOL_01_CAMO"), 5);
  startClient();
  // 2000 - 200 - 400 = 1400: reading the choices back must not pay for them a second time.
  EXPECT_EQ(coins(), 2000 - 200 - 400);
  EXPECT_TRUE(shop().owns("WEAPON_PISTOL_01_RDS"));
  EXPECT_EQ(prefInt("WEAPON_PISTOL_01_SIGHT"), 2);
  EXPECT_EQ(prefInt("WEAPON_PISTOL_01_CAMO"), 5);
  EXPECT_EQ(selector().selectedSight, 2);
  EXPECT_EQ(camo().currentSelectedCamo, "camo_blue");
  EXPECT_EQ(armory().currentSelectedSightSKU, "_RDS");
}

TEST_F(ArmoryTest, MeleeWeaponsShowNeitherSightsNorCamouflages) {
  startClient();
  open();
  browseTo(11);
  EXPECT_FALSE(child(*window_, "Window/SightPanel").activeSelf());
  EXPECT_FALSE(child(*window_, "Window/SightPanel/Camouflage").activeSelf());
  browseTo(10);
  EXPECT_TRUE(child(*window_, "Window/SightPanel").activeSelf());
}

TEST_F(ArmoryTest, TheWindowOpensOnRequestClosesOnCloseAndIgnoresRequestsWhileFading) {
  startClient();
  auto* group = child(*window_, "Window").getComponent<ui::CanvasGroup>();
  EXPECT_FALSE(child(*window_, "Window").activeSelf());
  EXPECT_FALSE(menu().stage().camera->enabled());
  open();
  EXPECT_TRUE(MenuWindows::shared(ctx()).armoryOpen);
  EXPECT_FLOAT_EQ(group->alpha(), 1.f);
  EXPECT_TRUE(group->interactable());
  EXPECT_TRUE(menu().stage().camera->enabled());
  click("Window/Close");
  // The shared flag drops at the click, whereas busy stays set during the fade. A request in
  // between has to be dropped, not queued, or the window would be open again after the half
  // second.
  EXPECT_FALSE(MenuWindows::shared(ctx()).armoryOpen);
  EXPECT_TRUE(menu().busy);
  MenuWindows::RequestArmory(ctx());  // during the fade-out: nothing
  ctx().advance(0.5f);
  EXPECT_FALSE(child(*window_, "Window").activeSelf());
  EXPECT_FALSE(menu().stage().camera->enabled());
  EXPECT_FALSE(MenuWindows::shared(ctx()).armoryOpen);
  open();
  EXPECT_TRUE(MenuWindows::shared(ctx()).armoryOpen);
}

TEST_F(ArmoryTest, TheRowBrowsesStepByStepBouncesAtItsEndsAndTurnsTheMiddleModelByDragging) {
  startClient();
  open();
  // Puts the row at its last weapon without the steps in between; ChangedSelection() makes the
  // selector take up the index written directly.
  selector().selectedWeaponIndex = 12;
  selector().ChangedSelection();
  std::vector<std::string> seen;
  selector().SpecificWeapon(0);
  // The limit of 40 is well above the 11 rounds expected and ends the loop if browsing never
  // stops. The name is read before time moves on, because SpecificWeapon() has already taken the
  // first step, from 12 to 11.
  for (int i = 0; i < 40 && selector().browsing(); ++i) {
    seen.push_back(armory().currentSelectedWeaponSKU);
    ctx().advance(0.06f);
  }
  EXPECT_EQ(selector().selectedWeaponIndex, 0);
  // One step per 0.06 s through every weapon between, each shown on the panel.
  std::vector<std::string> expected;
  // Eleven names, 11 down to 1. Index 12 is missing because it was left before the first reading,
  // and 0 because browsing() is false once it is reached.
  for (int i = 11; i >= 1; --i) expected.emplace_back(List::weaponSKUs[static_cast<std::size_t>(i)]);
  EXPECT_EQ(seen, expected);
  selector().LastWeapon();       // at the start: a bounce, no change
  EXPECT_EQ(selector().weaponPositions[0], selector().nextPos);
  ctx().advance(0.05f);
  EXPECT_EQ(selector().weaponPositions[0], selector().selectedPos);
  EXPECT_EQ(selector().selectedWeaponIndex, 0);

  engine::Transform& model = *selector().selectedWeapon;
  const engine::Quat before = model.rotation();
  const auto c = child(*window_, "Window/Stage").getComponent<ui::RectTransform>()->screenCorners();
  const glm::vec2 at = (c[0] + c[2]) * 0.5f;
  frames_.push_back(ui::UiInputFrame::pointer(ui::kMousePointerId, at, true, true, false));
  // Six moves of 8 end at 48, the point of the release. With press and release that makes eight
  // frames, fewer than the ten steps run below.
  for (int i = 1; i <= 6; ++i)
    frames_.push_back(ui::UiInputFrame::pointer(ui::kMousePointerId, at + glm::vec2(8.f * i, 0), true, false, false));
  frames_.push_back(ui::UiInputFrame::pointer(ui::kMousePointerId, at + glm::vec2(48.f, 0), false, false, true));
  ctx().step(10);
  // The dot product of two unit quaternions is the cosine of half the angle between them, and its
  // sign carries no meaning, hence abs. Below 0.999 means a turn of more than about 5 degrees.
  EXPECT_LT(std::abs(glm::dot(before, model.rotation())), 0.999f) << "the model did not turn";
}

}  // namespace
}  // namespace bh::test

namespace bh::test {
namespace {

// The collection check walks the weapons in order: one call for the first
// five at index 5 and one more for each index reached after it, then one
// for all of them; the achievement itself pops up once.
TEST_F(ArmoryTest, TheCollectionCheckCallsForItsAchievementsAsFarAsTheOwnedWeaponsReach) {
  startClient(1000000);
  auto& social = ctx().createObject("Social").addComponent<SocialController>();
  // Expected calls per check. With 5 owned the walk gets to index 5: 1 call. With 12 it gets to
  // index 12: 8 calls, for 5 to 12. With 13 it is still 8, and the complete set adds the one for
  // all.
  struct Case {
    size_t owned;  // the first `owned` weapons
    int enthusiast, slinger;
  };
  // Kept outside the loop since ownership adds up: each case buys just the weapons the previous
  // one lacked.
  size_t bought = 0;
  for (Case c : {Case{4, 0, 0}, Case{5, 1, 0}, Case{6, 2, 0}, Case{12, 8, 0}, Case{13, 8, 1}}) {
    for (; bought < c.owned; ++bought) {
      const std::string id(List::weaponSKUs[bought]);
      if (!shop().owns(id)) {
        ASSERT_TRUE(shop().purchase(id).ok) << id;
      }
    }
    // The counts are per check; without clearing, one case's calls would add to the next one's.
    social.unlockCalls.clear();
    EXPECT_EQ(armory().IsAllUnlocked(), c.owned == List::weaponSKUs.size());
    EXPECT_EQ(social.unlockCalls["ach_gunenthusiast"], c.enthusiast) << c.owned << " owned";
    EXPECT_EQ(social.unlockCalls["ach_gunslinger"], c.slinger) << c.owned << " owned";
  }
  EXPECT_TRUE(social.IsUnlocked("ach_gunenthusiast"));
  EXPECT_TRUE(social.IsUnlocked("ach_gunslinger"));
  ctx().step(2);
  int shown = 0;
  // The cases make 0 + 1 + 2 + 8 + 8 = 19 calls for this achievement, yet one popup is expected.
  for (const std::string& p : popups()) shown += p == "Achievement unlocked: Gun enthusiast!" ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace bh::test
