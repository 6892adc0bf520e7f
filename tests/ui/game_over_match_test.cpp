// The game-over screen of the real TestLab match and HUD template, against
// an in-process server on loopback: it outlives the HUD its template
// brought, shows what the match end paid, and later HUDs' copies drop out.
#include <gtest/gtest.h>

#include <memory>

#include "app/game/game_client.h"
#include "app/game/local_match.h"
#include "core/client_stores.h"
#include "core/game_controller.h"
#include "core/list.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_health.h"
#include "player/players_setup.h"
#include "progression/level_controller.h"
#include "ui/game_over_ui_controller.h"
#include "core/iap_message.h"
#include "tests/support/game_sounds.h"

namespace bh::test {
namespace {

// Starts every test from a match already in play, so the bodies can use the player and the screen
// without waiting. The tests then change client 0's game state directly and step the match until
// the effects show. They share the captured log, whose error count has to stay at zero, and the
// screen pointer taken during set-up, which later checks compare with the controller's current one
// to prove that the same object survived.
class GameOverMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::MatchOptions options;
    options.sounds = &test::gameSounds();
    // Capturing starts in the creation hook, before connectAll and loadMap run, so errors logged
    // while connecting and loading count too.
    options.onClientCreated = [this](game::GameClient& c) {
      c.context().log().setEcho(false);
      log = std::make_unique<engine::CapturedLog>(c.context().log());
    };
    match = std::make_unique<game::LocalMatch>(options);
    ASSERT_TRUE(match->connectAll());
    ASSERT_TRUE(match->loadMap("TestLab"));
    // The three conditions have to hold in the same check; a fatal failure here also keeps the
    // test body from running with a null screen.
    ASSERT_TRUE(match->runUntil(
        [&] {
          return RobotController::CurrentRound(ctx()) >= 1 && PlayersSetup::shared(ctx()).localPlayer &&
                 GameOverUIController::shared(ctx()).current;
        },
        12));
    match->step(2);  // the HUD's components start
    screen = GameOverUIController::shared(ctx()).current.get();
    // Reports each error with its own text, which the bare count checked later would not show.
    for (const std::string& line : log->texts(engine::LogLevel::Error)) ADD_FAILURE() << line;
  }
  engine::GameContext& ctx() { return match->client(0).context(); }
  PlayerScore& score() { return *ctx().scenes().findWithTag("PlayerScore")->getComponent<PlayerScore>(); }
  std::size_t errors() const { return log->count(engine::LogLevel::Error); }

  std::unique_ptr<engine::CapturedLog> log;
  std::unique_ptr<game::LocalMatch> match;
  // Not owning: after steps that could destroy the screen, compare it with the controller's
  // current one before dereferencing it.
  GameOverUIController* screen = nullptr;
};

TEST_F(GameOverMatchTest, RoundFiveWithTwelveKillsAndThreeRevivesCountsUpWhatTheEndPaid) {
  EXPECT_EQ(errors(), 0u) << "the HUD template's screen is wired";
  EXPECT_EQ(screen->transform().parent(), nullptr) << "detached from the HUD";
  for (ui::Text* t : {screen->roundsText, screen->killsText, screen->revivesText, screen->creditsText,
                      screen->currentRank, screen->nextRank, screen->xpText})
    ASSERT_NE(t, nullptr);
  ASSERT_NE(screen->xpBar, nullptr);
  ASSERT_EQ(screen->sources.size(), 2u);
  ASSERT_NE(IAPMessage::current(ctx()), nullptr);
  EXPECT_FALSE(screen->gameOverScreen->activeSelf());
  EXPECT_EQ(screen->xpText->text(), "0XP / 1,500XP");

  // These values have to be in place before the player dies, because the end of the match pays
  // from them.
  RobotController::CurrentRound(ctx(), 5);
  score().Kills(12);
  score().Revives(3);
  score().ChangePoints(500);
  bool over = false;
  auto sub = GameController::shared(ctx()).onGameOver.subscribe([&] { over = true; });
  PlayerHealth* health = PlayersSetup::shared(ctx()).localPlayer->getComponentInChildren<PlayerHealth>();
  ASSERT_NE(health, nullptr);
  // One more than what is left, so the hit kills at any health: 100 left takes 101.
  health->TakeDamage(health->currentHealth + 1.f);
  ASSERT_TRUE(match->runUntil([&] { return over; }, 10));
  match->step(2);
  EXPECT_EQ(PlayersSetup::shared(ctx()).localPlayerUI.get(), nullptr) << "the HUD went with the player";
  ASSERT_EQ(GameOverUIController::shared(ctx()).current.get(), screen);
  EXPECT_TRUE(screen->gameOverScreen->activeSelf());

  // The condition is never true, so this just lets the time pass for the count-up; the result is
  // ignored because running out is expected.
  match->runUntil([] { return false; }, 12.5);  // before the return to the lobby (15 s)
  EXPECT_EQ(screen->roundsText->text(), "5");
  EXPECT_EQ(screen->killsText->text(), "12");
  EXPECT_EQ(screen->revivesText->text(), "3");
  EXPECT_EQ(screen->creditsText->text(), "119");
  EXPECT_EQ(clientStores(ctx()).shop()->balance(List::currencyName), 119) << "the screen shows what was paid";
  EXPECT_EQ(log->count("Popup: 119 coins have been added to your balance!"), 1u);
  // 1,500 experience from nothing ends exactly on level 0's requirement.
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx(), List::total_xp_key), 1500);
  EXPECT_EQ(screen->currentXp, 1500);
  EXPECT_EQ(screen->xpText->text(), "1,500XP / 1,500XP");
  // The bar's x scale is the filled share: 1500 of 1500 gives 1.
  EXPECT_FLOAT_EQ(screen->xpBar->transform().localScale().x, 1.f);
  // Meeting the requirement exactly is not yet a level-up.
  EXPECT_FALSE(log->containsPart("Popup: Level up!"));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(GameOverMatchTest, HudsMadeLaterInTheSceneBringNoSecondScreen) {
  // Remembered before the extra HUDs exist, so the checks below can tell the original objects from
  // replacements.
  LevelController* levels = LevelController::shared(ctx()).current;
  IAPMessage* popup = IAPMessage::current(ctx());
  ASSERT_NE(levels, nullptr);
  for (int i = 0; i < 2; ++i) ctx().templates().instantiate("LocalUI");
  // Gives the new copies frames to start and drop out before the screens are counted.
  match->step(3);
  EXPECT_EQ(ctx().scenes().findObjectsOfType<GameOverUIController>().size(), 1u);
  EXPECT_EQ(GameOverUIController::shared(ctx()).current.get(), screen);
  EXPECT_EQ(LevelController::shared(ctx()).current, levels);
  EXPECT_EQ(IAPMessage::current(ctx()), popup);
  // The HUD the screen came with goes; the screen stays and still ends the match.
  engine::destroy(*PlayersSetup::shared(ctx()).localPlayerUI);
  match->step(2);
  ASSERT_EQ(GameOverUIController::shared(ctx()).current.get(), screen);
  // Raised by hand, with no death, to show that the screen still reacts after its HUD is gone.
  GameController::shared(ctx()).onGameOver.raise();
  match->step(1);
  EXPECT_TRUE(screen->gameOverScreen->activeSelf());
  EXPECT_EQ(errors(), 0u);
}

}  // namespace
}  // namespace bh::test
