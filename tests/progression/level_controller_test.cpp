// Levels and ranks from the stored experience, and adding a match's points.
#include <gtest/gtest.h>

#include <limits>

#include "core/client_stores.h"
#include "core/list.h"
#include "core/player_score.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/store/scratch_dir.h"
#include "progression/level_controller.h"

namespace bh::test {
namespace {

// Turns stored experience into a level, the progress within it and a rank icon, and follows a
// match's points into that total. The total lives in the preferences under List::total_xp_key; the
// level controller works out its standing from there when asked or when it adds experience itself.
// PlayerScore hands its points to the controller that is current in the context, or stores them
// itself if there is none. The fixture opens real stores in a scratch folder, and build adds a
// controller and runs one step before a test uses it.
class LevelControllerTest : public ::testing::Test {
 protected:
  LevelControllerTest() {
    context.log().setEcho(false);
    openClientStores(context, dir.path());
  }
  LevelController& build() {
    LevelController& levels = context.createObject("Levels").addComponent<LevelController>();
    // Thirteen names cover the indices 0 to 12 that RankIconIndex can give for levels 0 to 100 in
    // the tables below.
    for (int i = 0; i < 13; ++i) levels.rankIcons.push_back("Ranks/" + std::to_string(i));
    context.step();
    return levels;
  }

  // Members are destroyed in reverse order, so the folder outlives the context whose stores were
  // opened in it. The captured log takes the context's log and therefore has to come after it.
  store::ScratchDir dir{"bh-levels"};
  engine::GameContext context{"levels"};
  engine::CapturedLog log{context.log()};
};

TEST_F(LevelControllerTest, StandingFromTheStoredTotal) {
  struct Case {
    std::int32_t total;
    std::int32_t level, done, left, nextLevel;
    const char* icon;
    const char* nextIcon;
  };
  // A level is passed only when the total exceeds its need: 4750 is 1500 + 3250 and still level 1
  // with nothing left, 4751 is level 2 with 1 of 5500 done. A total of zero or less is a case of
  // its own, with both done and left at 0. The next icon belongs to the next level, not the next
  // band, so it differs from the current one only just below a border. In the last row 2147483647
  // - 25096250 is 5822 times 364500 plus 268397, which is the done value shown.
  const Case cases[] = {
      {0, 0, 0, 0, 1, "Ranks/0", "Ranks/0"},
      {-40, 0, 0, 0, 1, "Ranks/0", "Ranks/0"},
      {1, 0, 1, 1499, 1, "Ranks/0", "Ranks/0"},
      {1500, 0, 1500, 0, 1, "Ranks/0", "Ranks/0"},  // exactly the need: not yet through
      {1501, 1, 1, 3249, 2, "Ranks/0", "Ranks/0"},
      {4750, 1, 3250, 0, 2, "Ranks/0", "Ranks/0"},
      {4751, 2, 1, 5499, 3, "Ranks/0", "Ranks/0"},
      {17751, 4, 1, 10499, 5, "Ranks/0", "Ranks/1"},    // level 4: the next band shows
      {3532751, 39, 1, 252000 - 1, 40, "Ranks/4", "Ranks/6"},  // band 5 is never shown
      {25096250, 99, 364500, 0, 100, "Ranks/11", "Ranks/12"},  // the table's last entry repeats
      {25096251, 100, 1, 364499, 100, "Ranks/12", "Ranks/12"},
      // Far beyond: capped at 100, done and left of the uncapped count.
      {std::numeric_limits<std::int32_t>::max(), 100, 268397, 96103, 100, "Ranks/12", "Ranks/12"},
  };
  LevelController& levels = build();
  for (const Case& c : cases) {
    // The total is written behind the controller's back, so its standing is stale until
    // UpdateRankInfo reads it again.
    UPlayerPrefs::SetInt(context, List::total_xp_key, c.total);
    levels.UpdateRankInfo();
    const RankInfo& r = levels.GetRankInfo();
    SCOPED_TRACE("total " + std::to_string(c.total));
    EXPECT_EQ(r.totalXp, c.total);
    EXPECT_EQ(r.level, c.level);
    EXPECT_EQ(r.xpDoneThisLevel, c.done);
    EXPECT_EQ(r.xpLeftThisLevel, c.left);
    EXPECT_EQ(r.nextLevel, c.nextLevel);
    EXPECT_EQ(r.rankIcon, c.icon);
    EXPECT_EQ(r.nextRankIcon, c.nextIcon);
    EXPECT_EQ(r.totalXpThisLevel, 0);
  }
}

TEST(LevelBandsTest, IconIndexAndRequirementByLevel) {
  // The pairs sit mostly at the first and last level of a band, where a comparison off by one
  // would show. Level 39 gives 4 and level 40 gives 6; index 5 is skipped.
  const std::pair<int, int> bands[] = {{0, 0},  {4, 0},  {5, 1},  {9, 1},   {10, 2},  {19, 2},  {20, 3},
                                       {29, 3}, {30, 4}, {39, 4}, {40, 6},  {49, 6},  {50, 7},  {59, 7},
                                       {60, 8}, {70, 9}, {80, 10}, {89, 10}, {90, 11}, {99, 11}, {100, 12}};
  for (auto [level, index] : bands) EXPECT_EQ(LevelController::RankIconIndex(level), index) << "level " << level;
  // The need last changes between levels 50 and 51, from 360000 to 364500, and keeps that value at
  // the later levels tried.
  const std::pair<int, int> needs[] = {{0, 1500}, {1, 3250}, {50, 360000}, {51, 364500}, {52, 364500}, {60, 364500}, {99, 364500}};
  for (auto [level, xp] : needs) EXPECT_EQ(LevelController::GetLevelXp(level), xp) << "level " << level;
}

TEST_F(LevelControllerTest, AFreshInstallIsLevelZeroAndAScenesShortIconListGivesNoIcon) {
  // build is not used here, since it would fill in all thirteen icons.
  LevelController& levels = context.createObject("Levels").addComponent<LevelController>();
  levels.rankIcons = {"Ranks/0"};
  context.step();
  EXPECT_EQ(LevelController::shared(context).current, &levels);
  EXPECT_EQ(levels.GetRankInfo().level, 0);
  EXPECT_EQ(levels.GetRankInfo().rankIcon, "Ranks/0");
  // Level 100 asks for index 12 in a list of one entry; the answer is an empty name instead of a
  // read past the end.
  EXPECT_EQ(levels.GetRankIcon(100), "");
}

TEST_F(LevelControllerTest, AddedExperienceIsStoredAndRaisesTheStanding) {
  LevelController& levels = build();
  levels.AddXP(1000);
  // The first 1000 stays below the need of 1500; 501 more makes 1501, one point into level 1.
  levels.AddXP(501);
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::total_xp_key), 1501);
  EXPECT_EQ(levels.GetRankInfo().level, 1);
  EXPECT_EQ(levels.GetRankInfo().xpDoneThisLevel, 1);
  // Near the top the total stays at the largest int32 instead of wrapping.
  UPlayerPrefs::SetInt(context, List::total_xp_key, std::numeric_limits<std::int32_t>::max() - 10);
  // 1000 added to a total 10 below the limit would overflow by 990, so the sum has to be capped
  // before it is stored.
  levels.AddXP(1000);
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::total_xp_key), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(levels.GetRankInfo().level, 100);
}

TEST_F(LevelControllerTest, AScoreMovesItsTotalOnceThroughTheLevelController) {
  LevelController& levels = build();
  PlayerScore& score = context.createObject("Score").addComponent<PlayerScore>();
  context.step();
  score.ChangePoints(-750);  // spending lowers nothing of the experience
  score.ChangePoints(600);
  score.SaveTotalPointsAsXP();
  // The first call stores 1000 plus the 600 points earned and sets the points to 0. The second
  // must add nothing, not even the fixed 1000.
  score.SaveTotalPointsAsXP();
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::total_xp_key), 1600);
  EXPECT_EQ(score.totalPoints, 0);
  EXPECT_EQ(levels.GetRankInfo().totalXp, 1600) << "the standing follows at once";
}

TEST_F(LevelControllerTest, WithoutALevelControllerTheExperienceIsStillStored) {
  PlayerScore& score = context.createObject("Score").addComponent<PlayerScore>();
  context.step();
  // With no current controller the score adds to the stored total by itself and leaves a warning,
  // so a scene without one costs the player nothing.
  score.SaveTotalPointsAsXP();
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::total_xp_key), 1000) << "a player who earned nothing still gets 1000";
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no level controller in this scene; 1000 experience added to the stored total"));
}

TEST_F(LevelControllerTest, ADestroyedControllerIsNoLongerCurrent) {
  LevelController& first = build();
  LevelController& second = build();
  // The controller built last takes over as the current one.
  EXPECT_EQ(LevelController::shared(context).current, &second);
  engine::destroy(first.gameObject());
  context.step();
  // The older controller may clear the shared pointer only if it still points to itself; otherwise
  // destroying it would cut off its successor.
  EXPECT_EQ(LevelController::shared(context).current, &second) << "the newer one stays";
  engine::destroy(second.gameObject());
  context.step();
  EXPECT_EQ(LevelController::shared(context).current, nullptr);
  // The link through which other code reaches the controller must be emptied along with the
  // pointer, or it would be left pointing at a destroyed object.
  EXPECT_EQ(LevelControllerLink::shared(context).current, nullptr);
}

}  // namespace
}  // namespace bh::test
