// The end of a match and the path-finding tick: the master's check, every
// client's reaction to "gameover", the coins and best round paid, and the
// steady tick of fixed-step time.
#include <gtest/gtest.h>

#include "core/client_stores.h"
#include "core/game_controller.h"
#include "core/list.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "core/spawner.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/store/scratch_dir.h"
#include "tests/core/match_fixture.h"

namespace bh::test {
namespace {

// A fixed step is 0.02 s, so 0.8 s is 40 steps and 0.1 s is 5.
TEST(PathTickTest, TicksEveryUpdateRateOfFixedStepTime) {
  struct Case {
    float updateRate;
    uint64_t stepsApart;
  };
  // 0.01 s is shorter than a fixed step: the ticks fall behind, one per step.
  for (const Case c : {Case{0.8f, 40}, Case{0.1f, 5}, Case{0.01f, 1}}) {
    engine::GameContext context("tick");
    context.log().setEcho(false);
    GameController& gc = context.createObject("Controller").addComponent<GameController>();
    gc.updateRate = c.updateRate;
    std::vector<uint64_t> steps;
    // Declared after `steps`, so the subscription is destroyed before the vector its handler
    // writes to.
    auto sub = GameController::shared(context).onPathTick.subscribe(
        [&] { steps.push_back(context.clock().fixedStepCount); });
    context.advance(100.f);  // 5000 fixed steps
    ASSERT_GT(steps.size(), 3u);
    // The gap between the first two ticks is not checked, only the settled spacing from the second
    // tick on. The match must be exact over the whole run, so rounding that builds up in the timer
    // would show as a gap of 39 or 41 steps.
    for (size_t i = 2; i < steps.size(); ++i)
      ASSERT_EQ(steps[i] - steps[i - 1], c.stepsApart) << "rate " << c.updateRate << ", tick " << i;
  }
}

// One client with its stores and a local score, no network: the payment.
class MatchRewardsTest : public ::testing::Test {
 protected:
  MatchRewardsTest() {
    context.log().setEcho(false);
    openClientStores(context, dir.path());
  }
  // The score exists before the controller wakes, and the step gives both their first update. The
  // scene owns the two objects, so after a scene load the pointers are stale and build() has to
  // run again.
  GameController& build() {
    score = &context.createObject("Score").addComponent<PlayerScore>();
    gc = &context.createObject("Controller").addComponent<GameController>();
    context.step();
    return *gc;
  }
  std::int32_t coins() { return clientStores(context).shop()->balance(List::currencyName); }

  // Members are destroyed in reverse order, so the log capture goes first, then the context, and
  // the folder last, once nothing uses the stores in it.
  store::ScratchDir dir{"bh-rewards"};
  engine::GameContext context{"rewards"};
  engine::CapturedLog log{context.log()};
  PlayerScore* score = nullptr;
  GameController* gc = nullptr;
};

// Each round after the first pays 20, a kill 2 and a revive 5. Round 6 with 30 kills and 2 revives
// gives 100 + 60 + 10 = 170, and leaving early keeps 0.6 of that, 102.
TEST_F(MatchRewardsTest, CoinsForRoundsKillsAndRevivesWithTheLeavingPenalty) {
  struct Case {
    int round, kills, revives;
    bool penalty;
    int coins;
  };
  const Case cases[] = {
      {1, 0, 0, false, 0},   {6, 30, 2, false, 170}, {6, 30, 2, true, 102},
      {0, 0, 0, false, 0},   // before the first round: no negative rounds part
      {2, 1, 0, true, 13},   // 0.6 x 22 = 13.2, cut to 13
  };
  build();
  for (const Case& c : cases) {
    // The wipe empties the balance and clearing hasAdded lets the same controller pay again, so
    // each row starts from zero.
    clientStores(context).shop()->wipe();
    gc->hasAdded = false;
    RobotController::CurrentRound(context, c.round);
    // Kills and Revives set the total and do not add to it: the second row with 30 kills still
    // counts 30, not 60.
    score->Kills(c.kills);
    score->Revives(c.revives);
    gc->AddCoins(c.penalty);
    EXPECT_EQ(coins(), c.coins) << "round " << c.round << ", " << c.kills << " kills, " << c.revives << " revives";
  }
}

// Round 3 is worth 40, cut to 24 by the penalty. The second call must add nothing, or the balance
// would reach 64.
TEST_F(MatchRewardsTest, TheCoinsOfAMatchArePaidOnce) {
  build();
  RobotController::CurrentRound(context, 3);
  gc->AddCoins(true);
  gc->AddCoins(false);
  EXPECT_EQ(coins(), 24);
}

// build() is skipped on purpose, as it would make a score. Round 6 alone would pay 100, so a
// balance of 0 shows that the whole payment was dropped.
TEST_F(MatchRewardsTest, WithoutALocalScoreNothingIsPaidAndTheLogSaysSo) {
  gc = &context.createObject("Controller").addComponent<GameController>();
  context.step();
  RobotController::CurrentRound(context, 6);
  gc->AddCoins(false);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "gamecontroller could not find playerscore"));
  EXPECT_EQ(coins(), 0);
}

// The room's creator gets its score object from the server after the
// scene woke: the match's end still finds and pays it.
TEST_F(MatchRewardsTest, AScoreMadeAfterTheControllerWokeIsStillPaid) {
  // The controller gets its first update while no score exists, so a lookup done only on waking
  // would miss the score made below.
  gc = &context.createObject("Controller").addComponent<GameController>();
  context.step();
  score = &context.createObject("Score").addComponent<PlayerScore>();
  context.step();
  RobotController::CurrentRound(context, 3);
  score->Kills(4);
  gc->AddCoins(false);
  EXPECT_EQ(coins(), 2 * 20 + 4 * 2);
  EXPECT_FALSE(log.contains(engine::LogLevel::Error, "gamecontroller could not find playerscore"));
}

// Round 9 comes after 12 and must not overwrite it. The scene is loaded before build(), because
// the active scene picks the key and a load would drop objects made earlier.
TEST_F(MatchRewardsTest, TheBestRoundOnAMapIsKept) {
  context.scenes().loadScene("TestLab");
  context.step();
  build();
  for (int round : {12, 9}) {
    RobotController::CurrentRound(context, round);
    gc->SaveRound();
  }
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::rounds_testlab_key), 12);
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::rounds_yfelcorp_key), 0);
}

TEST_F(MatchRewardsTest, EachMapKeepsItsOwnBestRoundAndOtherScenesNone) {
  struct Case {
    const char* scene;
    int round;
    int testlab, yfelcorp;  // stored best rounds after the match
  };
  // The rows share one store and build on each other: YfelCorp's 7 survives the later 5, and round
  // 30 in the lobby touches neither key.
  const Case cases[] = {{"YfelCorp", 7, 0, 7}, {"TestLab", 4, 4, 7}, {"YfelCorp", 5, 4, 7}, {"Lobby", 30, 4, 7}};
  for (const Case& c : cases) {
    context.scenes().loadScene(c.scene);
    context.step();
    build();
    RobotController::CurrentRound(context, c.round);
    gc->SaveRound();
    EXPECT_EQ(UPlayerPrefs::GetInt(context, List::rounds_testlab_key), c.testlab) << c.scene << " round " << c.round;
    EXPECT_EQ(UPlayerPrefs::GetInt(context, List::rounds_yfelcorp_key), c.yfelcorp) << c.scene << " round " << c.round;
  }
}

// The penalty cuts the coins from 20 to 12 but leaves the experience whole: the same cut would
// turn 1340 into 804.
TEST_F(MatchRewardsTest, ExperienceFollowsTheCoinsOnceAndIsNeverCut) {
  build();
  RobotController::CurrentRound(context, 2);
  score->ChangePoints(340);
  gc->AddCoins(true);
  gc->AddCoins(false);
  gc->AddXP();  // the total was moved already: adds nothing
  EXPECT_EQ(coins(), 12);  // 0.6 x 20
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::total_xp_key), 1340);
  EXPECT_EQ(gc->coinsPaid, 12);
  EXPECT_EQ(gc->xpAdded, 1340);
}

class MatchEndTest : public MatchFixture {
 protected:
  // Set before anyone joins: join() hands withStores to each new client, and the lab is built from
  // `lab` when the scene loads. The stores are needed because the tests read the coins and rounds
  // paid.
  void SetUp() override {
    MatchFixture::SetUp();
    lab.gameController = true;
    withStores = true;
  }
  // Every client in the lab with its player standing.
  void playersIn(int count) {
    ASSERT_TRUE(MatchFixture::playersIn(count));
    for (auto& c : clients) {
      // Each counter has its own heap allocation, so the pointer held by the handler stays valid
      // when the vector grows.
      gameOvers.push_back(std::make_unique<int>(0));
      subs.push_back(GameController::shared(*c->context).onGameOver.subscribe([n = gameOvers.back().get()] { ++*n; }));
    }
  }
  std::vector<std::unique_ptr<int>> gameOvers;
  std::vector<engine::Subscription> subs;
};

TEST_F(MatchEndTest, AllPlayersDownInABreakEndTheMatchWithinFiveSecondsOnEveryClient) {
  playersIn(2);
  startRound(3);
  runFor(1);
  EXPECT_FALSE(net::getBool(clients[1]->net().room()->properties, "gameover"));
  everyoneDown();
  const double downedAt = time;
  ASSERT_TRUE(runUntil([&] { return net::getBool(clients[1]->net().room()->properties, "gameover"); }, 5.2));
  EXPECT_LE(time - downedAt, 5.1);
  for (auto& c : clients) EXPECT_EQ(c->hudCount("Game Over!"), 1u) << c->context->name();
  // onGameOver two seconds after learning of the end.
  runFor(1.8);
  for (auto& n : gameOvers) EXPECT_EQ(*n, 0);
  runFor(0.4);
  for (auto& n : gameOvers) EXPECT_EQ(*n, 1);
  for (auto& c : clients) EXPECT_TRUE(c->director()->roundState().gameOver);
  // Coins for round 3 and the best round, on every client.
  for (auto& c : clients) {
    EXPECT_EQ(clientStores(*c->context).shop()->balance(List::currencyName), 40) << c->context->name();
    EXPECT_EQ(UPlayerPrefs::GetInt(*c->context, List::rounds_testlab_key), 3);
  }
}

// Between "gameover" and the game-over event (and long after), nothing of
// the round cycle runs: the kills that reach the target start no break, no
// robot is queued or spawned, and a late round-start call is refused.
TEST_F(MatchEndTest, AfterTheEndNoRobotSpawnsAndNoRoundLineIsShown) {
  lab.configure = [](RobotController& d) {
    d.enemyAmountEachRound = {4};
    d.spawnDelay = 0.1f;
  };
  lab.spawnPoints = {{1, 0.1f, {0, 0, 0}}};
  playersIn(2);
  startRound(1);
  runBreak();
  ASSERT_TRUE(runUntil([&] { return clients[1]->tagged("Robot") >= 2; }, 3));
  everyoneDown();
  ASSERT_TRUE(runUntil([&] { return net::getBool(clients[1]->net().room()->properties, "gameover"); }, 6));
  step(2);
  const auto robots = [](TestClient& c) { return c.tagged("Robot") + c.tagged("DisabledRobot"); };
  std::vector<int> robotsAtEnd;
  for (auto& c : clients) robotsAtEnd.push_back(robots(*c));
  killRobots(4);  // the round's target, inside the two seconds before the event
  runFor(30);
  for (size_t i = 0; i < clients.size(); ++i) {
    TestClient& c = *clients[i];
    EXPECT_EQ(robots(c), robotsAtEnd[i]) << c.context->name() << ": a robot spawned after the end";
    EXPECT_EQ(c.hudCount("Round finished!"), 0u) << c.context->name();
    EXPECT_EQ(c.hudCount("New round started!"), 1u) << c.context->name();
    EXPECT_EQ(RobotController::CurrentRound(*c.context), 1) << c.context->name();
    for (Spawner* spawner : c.spawners()) EXPECT_EQ(spawner->queue, 0) << c.context->name();
  }
  auto* view = master()->director()->getComponent<net::NetworkView>();
  view->call("CallStartRound", net::RpcTarget::All, int32_t{2});
  runFor(1);
  for (auto& c : clients) {
    EXPECT_EQ(RobotController::CurrentRound(*c->context), 1) << c->context->name();
    EXPECT_TRUE(c->log->containsPart("round 2 start after the end of the match refused")) << c->context->name();
  }
}

TEST_F(MatchEndTest, NoEndBeforeTheFirstRoundOrWhileAPlayerStands) {
  playersIn(2);
  everyoneDown();
  // Eleven seconds cover at least two of the five-second checks.
  runFor(11);  // before round 1
  EXPECT_FALSE(net::getBool(clients[1]->net().room()->properties, "gameover"));
  startRound(1);
  // One player is stood up again on the room creator's client only; the other stays down, so a
  // single standing player is enough to hold off the end.
  clients[0]->context->scenes().findWithTag("DownedPlayer")->setTag("Player");  // one stands again
  runFor(11);
  EXPECT_FALSE(net::getBool(clients[1]->net().room()->properties, "gameover"));
}

TEST_F(MatchEndTest, TheEndWrittenAgainEndsTheMatchOnce) {
  playersIn(2);
  startRound(1);
  everyoneDown();
  ASSERT_TRUE(runUntil([&] { return net::getBool(clients[1]->net().room()->properties, "gameover"); }, 6));
  // The same value reaches every client a second time; the message and the event must both stay at
  // one.
  master()->net().setRoomProperties({{"gameover", true}});
  runFor(3);
  for (auto& c : clients) EXPECT_EQ(c->hudCount("Game Over!"), 1u) << c->context->name();
  for (auto& n : gameOvers) EXPECT_EQ(*n, 1);
}

TEST_F(MatchEndTest, AClientArrivingAfterTheEndStillEnds) {
  playersIn(1);
  startRound(2);
  clients[0]->context->scenes().findWithTag("Player")->setTag("DownedPlayer");
  ASSERT_TRUE(runUntil([&] { return net::getBool(clients[0]->net().room()->properties, "gameover"); }, 6));
  // The property is already true when this client enters, so it has to act on the room's state at
  // arrival and not wait for a change.
  TestClient& late = join("late");
  ASSERT_TRUE(runUntil([&] { return late.hudCount("Game Over!") == 1; }, 1));
  int ended = 0;
  // Subscribing after the message is early enough, because the event follows it by about two
  // seconds.
  auto sub = GameController::shared(*late.context).onGameOver.subscribe([&] { ++ended; });
  runFor(2.1);
  EXPECT_EQ(ended, 1);
}

TEST_F(MatchEndTest, APlayerLeavingIsFollowedByACheckOneSecondLater) {
  playersIn(2);
  startRound(1);
  runFor(2);  // between two of the five-second checks
  clients[0]->context->scenes().findWithTag("Player")->setTag("DownedPlayer");
  leave(*clients[1]);  // the last standing player goes, with its player object
  const double leftAt = time;
  ASSERT_TRUE(runUntil([&] { return net::getBool(clients[0]->net().room()->properties, "gameover"); }, 2));
  // The narrow window tells the check made after a departure from the regular one, which may be
  // seconds away. The tolerance absorbs the frames spent on messages.
  EXPECT_NEAR(time - leftAt, 1.0, 0.15);
}

}  // namespace
}  // namespace bh::test
