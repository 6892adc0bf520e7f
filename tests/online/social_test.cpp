// Achievements, leaderboards, the rating prompt, rewarded advertisements
// and the bug-report control on the real Menu scene, against a real server:
// a headless match unlocks "Hi there" and puts its round on the TestLab
// board, which the menu's windows then show.
#include <gtest/gtest.h>

#include <memory>

#include "app/game/game_client.h"
#include "core/client_stores.h"
#include "core/iap_message.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "online/matchmaker.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/store/shop_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "progression/ads_manager.h"
#include "progression/social_controller.h"
#include "tests/online/online_fixture.h"
#include "ui/achievements_window.h"
#include "ui/leaderboards_window.h"
#include "ui/menu_ui_action.h"
#include "ui/rating_controller.h"

namespace bh::test {
namespace {

using engine::kSceneLobby;
using engine::kSceneMenu;
using engine::kSceneTestLab;

std::string label(const engine::Ref<ui::Text>& t) { return t ? t->text() : "<none>"; }

// GoogleTest builds a new fixture object for each test, so a test starts with two clients of which
// neither is connected. A test about one player leaves the second client's menu unopened.
class Social : public ::testing::Test {
 protected:
  // `map` is compared only for "LeaderboardMap", where several controls share one operation. The
  // first match decides: if it cannot be pressed, the test fails rather than trying another.
  // ASSERT and FAIL return from this helper alone, so the calling test records the failure and
  // runs on.
  void press(int i, const std::string& operation, int map = 1) {
    for (MenuUIAction* a : f.ctx(i).scenes().findObjectsOfType<MenuUIAction>(true))
      if (a->operation == operation && (operation != "LeaderboardMap" || a->map == map)) {
        ui::Button* b = a->getComponent<ui::Button>();
        ASSERT_TRUE(b && b->isActiveAndEnabled() && b->isInteractable()) << operation << " cannot be pressed";
        b->press();
        return;
      }
    FAIL() << "no control " << operation;
  }
  // Looked up anew at each call, so the window is the one of the scene loaded now. The menu scene
  // has to be there, as the result is dereferenced directly.
  AchievementsWindow& achievements(int i) { return *f.ctx(i).scenes().findObjectOfType<AchievementsWindow>(true); }
  LeaderboardsWindow& boards(int i) { return *f.ctx(i).scenes().findObjectOfType<LeaderboardsWindow>(true); }
  // Shown or waiting in the popup box.
  int popupCount(int i, const std::string& text) {
    // The log holds the messages already shown and the box's list those still queued. Adding both
    // lets a test expect a message without waiting for its turn behind others.
    int n = static_cast<int>(f.log(i).count("Popup: " + text));
    if (IAPMessage* box = IAPMessage::current(f.ctx(i)))
      for (const std::string& m : box->msgs()) n += m == text ? 1 : 0;
    return n;
  }
  // Opens the menu past its first-start tutorial.
  bool openMenu(int i) {
    // Both values have to be stored before the menu opens, or its start would see the tutorial as
    // unread and no chosen name. The names are what the leaderboard rows are compared with later.
    UPlayerPrefs::SetBool(f.ctx(i), List::has_viewed_tut_key, true);
    UPlayerPrefs::SetString(f.ctx(i), "player_name", i == 0 ? "Ada" : "Bo");
    return f.openMenu(i);
  }
  // The menu started again (as after a match).
  bool restartMenu(int i) {
    f.ctx(i).scenes().loadScene(kSceneMenu);
    // The client may already be in the menu and the service's lobby, which is just what the wait
    // below tests for. These frames let the load take effect first, so the wait cannot be met by
    // the old scene.
    f.match().step(3);
    return f.runUntil([&] { return f.activeScene(i) == kSceneMenu && f.client(i).network().inLobby(); }, 5);
  }
  // Both players: PLAY, the lobby, ready, TestLab, everyone down, back to the lobby, LEAVE.
  void playAMatch() {
    // Both menus must be open already. The clients join one after the other, and the player count
    // is then checked from client 1, the later one, to be sure they met in the same room before
    // either presses ready.
    for (int i = 0; i < 2; ++i) {
      f.matchmaker(i)->JoinRandomRoom();
      ASSERT_TRUE(f.runUntil([&] { return f.activeScene(i) == kSceneLobby; }, 5));
    }
    ASSERT_TRUE(f.runUntil([&] { return f.client(1).network().players().size() == 2; }, 3));
    f.match().step(5);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(f.pressReady(i));
    ASSERT_TRUE(f.runUntil([&] { return f.allIn(kSceneTestLab); }, 5));
    ASSERT_TRUE(f.downEveryone());
    ASSERT_TRUE(f.runUntil([&] { return f.allIn(kSceneLobby); }, 25));
    f.match().step(5);
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(f.pressLeave(i));
      ASSERT_TRUE(f.runUntil([&] { return f.activeScene(i) == kSceneMenu && f.client(i).network().inLobby(); }, 5));
    }
    f.match().step(5);
  }
  OnlineFixture f{2};
};

TEST_F(Social, AHeadlessMatchShowsUpInTheAchievementsAndTheLeaderboardsWindows) {
  ASSERT_TRUE(openMenu(0));
  f.match().step(2);
  press(0, "ShowAchievements");
  ASSERT_TRUE(achievements(0).isOpen());
  EXPECT_EQ(label(achievements(0).summary), "0 / 11 unlocked");
  EXPECT_EQ(label(achievements(0).titles[0]), "Hi there");
  EXPECT_EQ(label(achievements(0).states[0]), "LOCKED");
  press(0, "CloseAchievements");
  EXPECT_FALSE(achievements(0).isOpen());

  ASSERT_TRUE(openMenu(1));
  playAMatch();
  EXPECT_EQ(popupCount(0, "Achievement unlocked: Hi there!"), 1);
  // How many rounds the match lasted is not fixed, so the stored best is read here and the board
  // is compared with it. At least 1 is needed for a row to mean anything.
  const std::int32_t best = UPlayerPrefs::GetInt(f.ctx(0), List::rounds_testlab_key);
  ASSERT_GE(best, 1);

  press(0, "ShowAchievements");
  EXPECT_EQ(label(achievements(0).summary), "1 / 11 unlocked");
  EXPECT_EQ(label(achievements(0).states[0]), "UNLOCKED");
  EXPECT_EQ(label(achievements(0).states[1]), "LOCKED") << "round 5 on TestLab is not reached";
  press(0, "CloseAchievements");

  press(0, "ShowLeaderboards");
  LeaderboardsWindow& w = boards(0);
  ASSERT_TRUE(w.isOpen());
  EXPECT_EQ(label(w.title), "TESTLAB - BEST ROUNDS");
  // The rows arrive from the server some frames after the window opens. Waiting for the second row
  // means both players' scores are in; on a timeout the status and first row are printed.
  ASSERT_TRUE(f.runUntil([&] { return label(w.names[1]) != ""; }, 3)) << label(w.status) << "/" << label(w.names[0]) << "/" << label(w.own);
  EXPECT_EQ(label(w.ranks[0]), "1.");
  // Both players went through the same match and tie, so their order on the board is left open and
  // both rows carry "1." rather than "1." and "2.".
  const std::string both = label(w.names[0]) + "," + label(w.names[1]);
  EXPECT_TRUE(both == "Ada,Bo" || both == "Bo,Ada") << both;
  EXPECT_EQ(label(w.ranks[1]), "1.") << "the same round shares the place";
  EXPECT_EQ(label(w.scores[0]), std::to_string(best));
  EXPECT_EQ(label(w.own), "Your place: 1.  Best round: " + std::to_string(best));
  EXPECT_EQ(label(w.status), "");
  press(0, "LeaderboardMap", 2);
  // No match was played on map 2, so its answer is the empty text. Only after that has come is the
  // first row checked, to show that the previous map's names were cleared.
  ASSERT_TRUE(f.runUntil([&] { return label(w.status) == LeaderboardsWindow::kEmpty; }, 3));
  EXPECT_EQ(label(w.names[0]), "");

  // The other player of the match is on the board too, with a place of their own.
  press(1, "ShowLeaderboards");
  ASSERT_TRUE(f.runUntil([&] { return label(boards(1).names[1]) != ""; }, 3));
  EXPECT_EQ(label(boards(1).own), "Your place: 1.  Best round: " + std::to_string(best));
}

TEST_F(Social, RoundAchievementsFollowEachMapsBestRoundAndPopUpOnce) {
  ASSERT_TRUE(openMenu(0));
  SocialController* social = SocialController::shared(f.ctx(0)).current.get();
  ASSERT_NE(social, nullptr);
  // 10 rounds reach the 5 and 10 steps of TestLab but not 20, and 4 falls one short of the first
  // Yfelcorp step. No match is played: the stored bests alone decide, for "ach_hithere" too.
  UPlayerPrefs::SetInt(f.ctx(0), List::rounds_testlab_key, 10);
  UPlayerPrefs::SetInt(f.ctx(0), List::rounds_yfelcorp_key, 4);
  social->CheckAchievements();
  social->CheckAchievements();
  struct Case {
    const char* id;
    bool unlocked;
  };
  for (Case c : {Case{"ach_testlab_rounds_5", true}, Case{"ach_testlab_rounds_10", true},
                 Case{"ach_testlab_rounds_20", false}, Case{"ach_yfelcorp_rounds_5", false},
                 Case{"ach_hithere", true}})
    EXPECT_EQ(social->IsUnlocked(c.id), c.unlocked) << c.id;
  f.match().step(2);
  EXPECT_EQ(popupCount(0, "Achievement unlocked: TestLab: round 10!"), 1);
  // Both checks ask for the unlock again, hence 2 calls, while the popup above is counted once:
  // repeated unlocks are harmless but silent.
  EXPECT_EQ(social->unlockCalls["ach_testlab_rounds_10"], 2);
  social->UnlockAchievement("ach_no_such_thing");
  EXPECT_TRUE(f.log(0).containsPart("no achievement has the id \"ach_no_such_thing\""));
}

TEST_F(Social, TheRatingPromptAsksOnTheFourthStartOnly) {
  // Opening the menu adds one to the stored count: 2 becomes 3 here, which must not ask, and the
  // restart below makes it 4, which must.
  UPlayerPrefs::SetInt(f.ctx(0), List::times_started_for_rating_key, 2);
  ASSERT_TRUE(openMenu(0));  // the third start
  RatingController* rating = f.ctx(0).scenes().findObjectOfType<RatingController>(true);
  ASSERT_NE(rating, nullptr);
  EXPECT_FALSE(rating->rating->activeSelf());

  ASSERT_TRUE(restartMenu(0));  // the fourth: asked, the menu deaf meanwhile
  // Loading the scene again builds a new controller, so the earlier pointer must not be used past
  // a restart.
  rating = f.ctx(0).scenes().findObjectOfType<RatingController>(true);
  EXPECT_EQ(UPlayerPrefs::GetInt(f.ctx(0), List::times_started_for_rating_key), 4);
  ASSERT_TRUE(rating->rating->activeSelf());
  EXPECT_EQ(label(rating->ratingText), RatingController::kQuestionOne);
  for (auto& b : rating->buttonsToDisable) EXPECT_FALSE(b->isInteractable());
  press(0, "RatingYes");
  EXPECT_EQ(label(rating->ratingText), RatingController::kQuestionTwo);
  press(0, "RatingNo");  // no after a first yes: closed, no store page
  EXPECT_FALSE(rating->rating->activeSelf());
  for (auto& b : rating->buttonsToDisable) EXPECT_TRUE(b->isInteractable());
  EXPECT_FALSE(f.log(0).containsPart("the page \"store\""));

  ASSERT_TRUE(restartMenu(0));  // the fifth: never again
  rating = f.ctx(0).scenes().findObjectOfType<RatingController>(true);
  EXPECT_FALSE(rating->rating->activeSelf());
  // Yes twice opens the build's store page (this build has no address for it: said in the log).
  rating->rating->setActive(true);
  // Called directly, because the prompt was opened by hand on the fifth start. The first yes moves
  // on to the second question and the second one closes the prompt and asks for the page.
  rating->Yes();
  rating->Yes();
  EXPECT_FALSE(rating->rating->activeSelf());
  EXPECT_TRUE(f.log(0).containsPart("no address for the page \"store\""));
  press(0, "ReportBugs");
  EXPECT_TRUE(f.log(0).containsPart("no address for the page \"support\""));
}

// An advertising service the test drives: ready or not, and the result it ends with.
class DrivenAds : public RewardedAdProvider {
 public:
  bool ready = true;
  // Keeps the callback instead of calling it, so the advertisement stays running until the test
  // ends it with a result of its choice.
  std::function<void(ShowResult)> pending;
  bool IsReady() override { return ready; }
  void Show(std::function<void(ShowResult)> done) override { pending = std::move(done); }
};

TEST_F(Social, RewardedAdsKeepTheDailyLimitAndPayFiftyCoinsForAFinishedOne) {
  ASSERT_TRUE(openMenu(0));
  engine::GameContext& ctx = f.ctx(0);
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx, List::last_level_loaded_key), 0);
  auto coins = [&] { return clientStores(ctx).shop()->balance(List::currencyName); };
  const std::int32_t today = AdsManager::Today();
  // Gives a day from 1 to 31 that differs from today: 5 becomes 6, and 31 wraps to 1.
  const std::int32_t otherDay = today % 31 + 1;
  // Three watched today is still under the limit, four reaches it, and four from another day is
  // set back to 0 first. An advertisement that could not be shown leaves the count as it is.
  struct Case {
    std::int32_t watched, lastDay;
    const char* popup;
    std::int32_t watchedAfter;
  };
  // No service on the desktop: the control says so, or that the day's limit is reached.
  for (Case c : {Case{3, today, AdsManager::kNotAvailable, 3}, Case{4, today, AdsManager::kLimitReached, 4},
                 Case{4, otherDay, AdsManager::kNotAvailable, 0}}) {
    UPlayerPrefs::SetInt(ctx, List::ads_watched_today_key, c.watched);
    UPlayerPrefs::SetInt(ctx, List::last_day_earned_key, c.lastDay);
    // The count covers the whole log and kNotAvailable is expected in two of the cases, so the
    // growth by one is checked, not the total.
    const int before = popupCount(0, c.popup);
    press(0, "RewardedAd");
    EXPECT_EQ(popupCount(0, c.popup), before + 1) << c.popup;
    f.match().step(300);  // the box is free again
    EXPECT_EQ(UPlayerPrefs::GetInt(ctx, List::ads_watched_today_key), c.watchedAfter);
  }

  // A service that shows them: failed and skipped pay nothing, finished pays 50 and counts.
  auto ads = std::make_shared<DrivenAds>();
  AdsManager::shared(ctx).provider = ads;
  UPlayerPrefs::SetInt(ctx, List::ads_watched_today_key, 0);
  UPlayerPrefs::SetInt(ctx, List::last_day_earned_key, 0);
  const std::int32_t start = coins();
  // One balance check after the loop covers all three results: a total of 50 coins and a count of
  // 1 leave no room for pay from the failed or skipped one.
  for (ShowResult result : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished}) {
    AdsManager::shared(ctx).current->ShowRewardedAd();
    ASSERT_TRUE(ads->pending);
    EXPECT_TRUE(AdsManager::shared(ctx).watchingAd);
    ads->pending(result);
    // Emptied so that the assertion in the next pass proves a new Show call, not the callback left
    // from this one.
    ads->pending = nullptr;
    EXPECT_FALSE(AdsManager::shared(ctx).watchingAd);
  }
  EXPECT_TRUE(f.log(0).contains("The ad failed to be shown."));
  EXPECT_TRUE(f.log(0).contains("The ad was skipped before reaching the end."));
  EXPECT_EQ(coins(), start + 50);
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx, List::ads_watched_today_key), 1);
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx, List::last_day_earned_key), today);
  f.match().step(2);
  EXPECT_EQ(popupCount(0, "50 coins were added to your balance!"), 1);

  // The scene loaded last.
  f.matchmaker(0)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 5));
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx, List::last_level_loaded_key), kSceneLobby);
}

}  // namespace
}  // namespace bh::test
