// The game-over screen on one client, on the test clock: the counters and
// the coins they add up to, the coins popup, the experience bar through
// level-ups and at the top level, and skipping by touch, mouse or key.
// The scene is built the way the match has it when its HUD wakes: real
// stores in a temporary folder, the score, the level controller, the
// popup box and the screen's widgets.
#include "ui/game_over_ui_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_stores.h"
#include "core/game_controller.h"
#include "core/iap_message.h"
#include "core/list.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/store/scratch_dir.h"
#include "platform/ui/ui_builder.h"
#include "progression/level_controller.h"
#include "tests/platform/input/sdl_events.h"

namespace bh {
namespace {

constexpr const char* kLevelUp1 = "Level up!\nYou reached level 1";
constexpr const char* kLevelUp2 = "Level up!\nYou reached level 2";

// One client's match scene with the screen; one per test or table case.
class GameOverScene {
 public:
  GameOverScene() {
    ctx.log().setEcho(false);
    openClientStores(ctx, dir.path());
  }

  // The scene when the HUD wakes, before the match pays its experience.
  void build(std::int32_t storedTotal = 0) {
    // The total is stored before the components exist, because the screen wakes with it: the tests
    // read currentXp and the rank texts as the standing from before the match.
    UPlayerPrefs::SetInt(ctx, List::total_xp_key, storedTotal);
    score = &ctx.createObject("Score").addComponent<PlayerScore>();
    popup = &ctx.createObject("Popup").addComponent<IAPMessage>();
    {
      // Activation stays deferred until this block closes, so the components wake with the icons
      // and widget pointers already assigned. An assignment moved below the block would come too
      // late for that.
      auto deferred = ctx.deferActivation();
      engine::GameObject& root = ctx.createObject("GameOver");
      root.addComponent<ui::RectTransform>();
      root.addComponent<ui::Canvas>();
      levels = &root.addComponent<LevelController>();
      // Thirteen names, Ranks/Rank0 to Ranks/Rank12, in rising order of level: a later test finds
      // Rank0 at level 4 and Rank1 at level 5.
      for (int i = 0; i < 13; ++i) levels->rankIcons.push_back("Ranks/Rank" + std::to_string(i));
      screen = &root.addComponent<GameOverUIController>();
      engine::GameObject& panel = ui::createElement(root, "Screen", ui::fill());
      screen->gameOverScreen = &panel;
      auto text = [&](const char* name) { return &ui::createText(panel, name, ui::at({0, 0}, {300, 40}), "?"); };
      screen->roundsText = text("Rounds");
      screen->killsText = text("Kills");
      screen->revivesText = text("Revives");
      screen->creditsText = text("Coins");
      screen->currentRank = text("CurrentRank");
      screen->nextRank = text("NextRank");
      screen->xpText = text("XpText");
      screen->currentRankIconImage = &ui::createImage(panel, "CurrentRankIcon", ui::at({0, 0}, {100, 100}));
      screen->nextRankIcon = &ui::createImage(panel, "NextRankIcon", ui::at({0, 0}, {100, 100}));
      screen->xpBar = &ui::createImage(panel, "XpBar", ui::at({0, 0}, {400, 20}));
    }
    ctx.step();
  }
  // What the match end does: the round, the counts, the experience paid,
  // then the game-over event.
  void endMatch(std::int32_t round, std::int32_t kills, std::int32_t revives, std::int32_t xpGain) {
    RobotController::CurrentRound(ctx, round);
    score->Kills(kills);
    score->Revives(revives);
    levels->AddXP(xpGain);
    // The handler runs inside raise(): a test reads finalCredits right after this function,
    // without a step between. The round and the counts must therefore be in place before this
    // line, or the coins are worked out from old numbers.
    GameController::shared(ctx).onGameOver.raise();
  }
  std::string text(ui::Text* t) const { return t->text(); }
  // Reads the popups back from the log in the order they were raised. rfind with position 0
  // matches only at the start of a line, and substr(7) drops the prefix. A line starting with
  // "Popup (no message box" does not match, so a scene without the popup box gives an empty list.
  std::vector<std::string> popups() const {
    std::vector<std::string> out;
    for (const std::string& line : log.texts())
      if (line.rfind("Popup: ", 0) == 0) out.push_back(line.substr(7));
    return out;
  }
  float barFill() const { return screen->xpBar->transform().localScale().x; }
  input::InputState& in() { return input::inputState(ctx); }
  // Fixed steps until the experience routine has started advancing.
  void untilExperienceMoves() {
    // Stops on the step that first changes the count, so the caller can check the size of a single
    // tick. If nothing moves, the limit of 600 steps ends the loop and the caller's next
    // expectation fails.
    const std::int32_t before = screen->currentXp;
    for (int i = 0; i < 600 && screen->currentXp == before; ++i) ctx.step();
  }

  // Declaration order matters: members are destroyed in reverse, so the log capture goes before
  // the context whose log it was given, and the folder with the store files goes last.
  store::ScratchDir dir{"bh-game-over"};
  engine::GameContext ctx{"game-over"};
  engine::CapturedLog log{ctx.log()};
  PlayerScore* score = nullptr;
  IAPMessage* popup = nullptr;
  LevelController* levels = nullptr;
  GameOverUIController* screen = nullptr;
};

class GameOverScreenTest : public ::testing::Test, public GameOverScene {};

TEST_F(GameOverScreenTest, CountsRoundKillsRevivesAndTheirCoinsOneAfterAnotherThenPopsUpTheCoinsOnce) {
  build();
  EXPECT_FALSE(screen->gameOverScreen->activeSelf()) << "hidden while the match runs";
  endMatch(5, 12, 3, 1000);
  EXPECT_TRUE(screen->gameOverScreen->activeSelf());
  // The total is known before the counters move: four rounds after the first at 20 make 80, 12
  // kills at 2 make 24 and 3 revives at 5 make 15, together 119.
  EXPECT_EQ(screen->finalCredits, 119);

  // Every value the coins counter shows, and the other counters at the
  // moment it first shows 1 (after the rounds), 81 (after the kills) and
  // 105 (after the revives).
  std::vector<std::string> coins{text(screen->creditsText)};
  std::string roundsAt1, killsAt81, killsAt80, revivesAt105, revivesAt104;
  bool skippableInFirstSecond = false;
  const double end = ctx.clock().time;
  while (ctx.clock().time < end + 12.5) {
    ctx.step();
    // Sampling stops a little short of one second, so the step on which skipping becomes allowed
    // is not counted by rounding.
    if (ctx.clock().time < end + 0.95) skippableInFirstSecond |= screen->canSkip;
    const std::string now = text(screen->creditsText);
    if (now == coins.back()) continue;
    coins.push_back(now);
    if (now == "1") roundsAt1 = text(screen->roundsText);
    if (now == "80") killsAt80 = text(screen->killsText);
    if (now == "81") killsAt81 = text(screen->killsText);
    if (now == "104") revivesAt104 = text(screen->revivesText);
    if (now == "105") revivesAt105 = text(screen->revivesText);
  }
  std::vector<std::string> expected;
  for (int i = 0; i <= 119; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(coins, expected) << "0 -> 80, 80 -> 104, 104 -> 119, one coin at a time";
  EXPECT_FALSE(skippableInFirstSecond);
  EXPECT_EQ(roundsAt1, "5");
  // At 80 the rounds are paid and the kill counter still reads 0; by the first coin for the kills
  // it already reads its full 12. The revives do the same at 104 and 105.
  EXPECT_EQ(killsAt80, "0");
  EXPECT_EQ(killsAt81, "12");
  EXPECT_EQ(revivesAt104, "0");
  EXPECT_EQ(revivesAt105, "3");
  EXPECT_EQ(popups(), (std::vector<std::string>{"119 coins have been added to your balance!"}))
      << "once, also after the 12 s fallback";
}

TEST_F(GameOverScreenTest, AMatchLostInRoundOneWithNothingShowsNoCoinsAndNoPopup) {
  build();
  endMatch(1, 0, 0, 1000);
  // 13 s reach beyond the 12 s fallback, so hasShowed staying false below proves that the fallback
  // raises nothing either when the total is zero.
  ctx.advance(13.f);
  EXPECT_EQ(text(screen->roundsText), "1");
  EXPECT_EQ(text(screen->killsText), "0");
  EXPECT_EQ(text(screen->revivesText), "0");
  EXPECT_EQ(text(screen->creditsText), "0");
  EXPECT_TRUE(popups().empty());
  EXPECT_FALSE(screen->hasShowed);
}

TEST_F(GameOverScreenTest, BeforeTheFirstRoundTheCoinsAreNotNegative) {
  build();
  // Counted from round 1, round 0 would give -20 and a total of -16. The part for the rounds stops
  // at zero, which leaves 2 x 2 = 4.
  endMatch(0, 2, 0, 1000);
  ctx.advance(5.f);
  EXPECT_EQ(screen->finalCredits, 4) << "what the match end pays: no negative part for the rounds";
  EXPECT_EQ(text(screen->creditsText), "4");
}

// The experience bar after a match: the points advanced per fixed step, the
// level-ups popped up in order, the standing where it ends.
TEST(GameOverExperienceTest, TheBarAdvancesByFixedStepsThroughLevelUps) {
  struct Case {
    const char* what;
    std::int32_t stored, gain;
    // The points of one fixed step: the gain divided by 300 in whole numbers, but at least 1. So
    // 299 gives 1, 4750 gives 15 and 5000 gives 16.
    std::int32_t perTick;
    std::vector<std::string> levelUps;
    std::int32_t level;
    const char* nextRank;
    const char* xpText;
    float fill;
  };
  const std::int32_t top = 25096251;  // level 100 with 1 inside it
  // The first requirements are 1,500, 3,250 and 5,500, and a level is passed only by going over
  // its requirement. From 1000, a gain of 4750 makes 5750; less 1500 and 3250, that leaves 1000
  // inside level 2. At the top, top - 11 + 20 is 9 past a total with 1 inside the level, hence 10.
  const std::vector<Case> cases = {
      {"a gain of 299 or less goes one point per tick", 0, 299, 1, {}, 0, "1", "299XP / 1,500XP", 299.f / 1500},
      {"a gain of 3000 goes 10 per tick", 0, 3000, 10, {kLevelUp1}, 1, "2", "1,500XP / 3,250XP", 1500.f / 3250},
      {"ending exactly on a requirement fills the bar without a level-up", 0, 1500, 5, {}, 0, "1",
       "1,500XP / 1,500XP", 1.f},
      {"crossing two requirements pops up two level-ups in order", 1000, 4750, 15, {kLevelUp1, kLevelUp2}, 2, "3",
       "1,000XP / 5,500XP", 1000.f / 5500},
      {"reaching the top level", top - 11, 20, 1, {"Level up!\nYou reached level 100"}, 100, "100",
       "10XP / 364,500XP", 10.f / 364500},
      // 364,000 inside level 100, 5,000 more: the bar stays full past the
      // requirement; the text ends on the standing's count past it.
      {"at level 100 the level stops rising while the total counts", top + 363999, 5000, 16, {}, 100, "100",
       "4,500XP / 364,500XP", 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameOverScene scene;
    scene.build(c.stored);
    EXPECT_EQ(scene.screen->currentXp, c.stored) << "the standing from before the match";
    scene.endMatch(1, 0, 0, c.gain);
    scene.untilExperienceMoves();
    EXPECT_EQ(scene.screen->currentXp, c.stored + c.perTick) << "one tick";
    scene.ctx.advance(0.02f);
    EXPECT_EQ(scene.screen->currentXp, c.stored + 2 * c.perTick) << "one tick per fixed step";
    // 8 s hold 400 ticks of 0.02 s, more than the slowest row needs: 4750 at 15 a tick takes 317.
    scene.ctx.advance(8.f);
    EXPECT_GE(scene.screen->currentXp, c.stored + c.gain);
    // The count may end a little over: 317 ticks of 15 make 4755 for a gain of 4750. The text must
    // still show the exact standing, and the bar's tolerance covers the difference, 5 of 5,500 or
    // 0.0009.
    EXPECT_LT(scene.screen->currentXp, c.stored + c.gain + c.perTick) << "the last tick passes by less than a tick";
    EXPECT_EQ(scene.screen->currentLevel, c.level);
    EXPECT_EQ(scene.text(scene.screen->currentRank), std::to_string(c.level));
    EXPECT_EQ(scene.text(scene.screen->nextRank), c.nextRank);
    EXPECT_EQ(scene.text(scene.screen->xpText), c.xpText);
    EXPECT_NEAR(scene.barFill(), c.fill, 2e-3f);
    EXPECT_EQ(scene.screen->currentRankIcon, scene.levels->GetRankIcon(c.level));
    EXPECT_EQ(scene.popups(), c.levelUps) << "no coins popup: round 1 without kills";
  }
}

TEST_F(GameOverScreenTest, TheStandingBeforeTheMatchIsShownWithThousandsSeparators) {
  // The sum is 26,250. Levels 0 to 3 use up 1,500 + 3,250 + 5,500 + 7,500 = 17,750 of it, which
  // leaves 8,500 of the 10,500 that level 4 asks for.
  build(1000 + 1500 + 3250 + 5500 + 7500 + 10500 - 3000);  // level 5, 1,000 short of the next
  EXPECT_EQ(screen->currentLevel, 4);
  EXPECT_EQ(text(screen->currentRank), "4");
  EXPECT_EQ(text(screen->nextRank), "5");
  EXPECT_EQ(text(screen->xpText), "8,500XP / 10,500XP");
  EXPECT_NEAR(barFill(), 8500.f / 10500, 1e-4f);
  EXPECT_EQ(screen->currentRankIcon, "Ranks/Rank0");
  EXPECT_EQ(screen->currentNextRankIcon, "Ranks/Rank1");
  EXPECT_EQ(GameOverUIController::WithThousands(-1234567), "-1,234,567");
  EXPECT_EQ(GameOverUIController::WithThousands(999), "999");
}

TEST_F(GameOverScreenTest, ATouchInTheFirstSecondDoesNothingALaterOneShowsTheResultsAndTheCoinsOnce) {
  build();
  endMatch(5, 12, 3, 1000);
  ctx.advance(0.5f);
  // This touch starts at 0.5 s and is lifted at 0.7 s. It must neither skip nor be kept for later:
  // at 1.3 s skipping is allowed, yet nothing has been shown ahead of time.
  in().handleEvent(input::test::finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  ctx.advance(0.2f);
  in().handleEvent(input::test::finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  ctx.advance(0.6f);  // 1.3 s after the end: counting the rounds
  EXPECT_TRUE(screen->canSkip);
  EXPECT_NE(text(screen->creditsText), "119");
  EXPECT_TRUE(popups().empty());

  ctx.advance(0.5f);
  // Taken just before the skip at 1.8 s, to show at the end that the experience run was stopped
  // together with the counters.
  const std::int32_t xpWhenSkipped = screen->currentXp;
  in().handleEvent(input::test::finger(SDL_FINGERDOWN, 8, 0.3f, 0.6f));
  ctx.step();
  EXPECT_EQ(text(screen->roundsText), "5");
  EXPECT_EQ(text(screen->killsText), "12");
  EXPECT_EQ(text(screen->revivesText), "3");
  EXPECT_EQ(text(screen->creditsText), "119");
  in().handleEvent(input::test::finger(SDL_FINGERUP, 8, 0.3f, 0.6f));
  ctx.advance(0.5f);
  in().handleEvent(input::test::finger(SDL_FINGERDOWN, 9, 0.3f, 0.6f));  // touching again
  ctx.step();
  in().handleEvent(input::test::finger(SDL_FINGERUP, 9, 0.3f, 0.6f));
  ctx.advance(12.f);
  EXPECT_EQ(popups(), (std::vector<std::string>{"119 coins have been added to your balance!"}));
  EXPECT_EQ(text(screen->creditsText), "119") << "nothing counts on afterwards";
  EXPECT_EQ(screen->currentXp, xpWhenSkipped) << "the experience display stays where it was stopped";
}

// Desktop players skip with the mouse or any key, the same way.
TEST(GameOverDesktopSkipTest, AMouseButtonOrAnyKeySkips) {
  struct Press {
    const char* what;
    SDL_Event down, up;
  };
  using input::test::keyEvent;
  using input::test::mouseButton;
  const Press presses[] = {
      {"left click", mouseButton(SDL_BUTTON_LEFT, true, 640, 360), mouseButton(SDL_BUTTON_LEFT, false, 640, 360)},
      {"right click", mouseButton(SDL_BUTTON_RIGHT, true, 640, 360), mouseButton(SDL_BUTTON_RIGHT, false, 640, 360)},
      {"space", keyEvent(SDL_SCANCODE_SPACE, true), keyEvent(SDL_SCANCODE_SPACE, false)},
      {"escape", keyEvent(SDL_SCANCODE_ESCAPE, true), keyEvent(SDL_SCANCODE_ESCAPE, false)},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.what);
    GameOverScene scene;
    scene.build();
    scene.endMatch(3, 4, 1, 1000);
    scene.ctx.advance(0.5f);
    scene.in().handleEvent(p.down);
    scene.ctx.step();
    scene.in().handleEvent(p.up);
    scene.ctx.step();
    EXPECT_EQ(scene.text(scene.screen->creditsText), "0") << "not before the first second";
    scene.ctx.advance(0.7f);
    scene.in().handleEvent(p.down);
    scene.ctx.step();
    EXPECT_EQ(scene.text(scene.screen->roundsText), "3");
    // Two rounds after the first make 40, 4 kills make 8 and 1 revive makes 5.
    EXPECT_EQ(scene.text(scene.screen->creditsText), "53");
    EXPECT_EQ(scene.popups(), (std::vector<std::string>{"53 coins have been added to your balance!"}));
  }
}

TEST_F(GameOverScreenTest, WithoutAScoreTheErrorIsLoggedAndTheResultsAreZero) {
  {
    auto deferred = ctx.deferActivation();
    // build() is not used, so there is no score, no popup box and no widget assigned. The screen
    // has to run its whole sequence, past the fallback, with those pointers empty.
    engine::GameObject& root = ctx.createObject("GameOver");
    screen = &root.addComponent<GameOverUIController>();
  }
  ctx.step();
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "gameoveruicontroller could not find playerscore"));
  RobotController::CurrentRound(ctx, 2);
  GameController::shared(ctx).onGameOver.raise();
  ctx.advance(14.f);
  EXPECT_EQ(screen->finalKills, 0);
  // Without a score only the round counts: one round after the first, at 20.
  EXPECT_EQ(screen->finalCredits, 20);
  EXPECT_EQ(popups(), (std::vector<std::string>{})) << "no popup box in this scene: only the log line";
  EXPECT_TRUE(log.contains("Popup (no message box in this scene): 20 coins have been added to your balance!"));
}

}  // namespace
}  // namespace bh
