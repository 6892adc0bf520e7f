// The round director with several clients against a real server: round
// sizes, statistics, pacing, bosses, the room closing, late joiners and the
// change of master.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_controller.h"
#include "core/map_controller.h"
#include "core/robot_controller.h"
#include "core/spawner.h"
#include "platform/audio/audio_source.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "tests/core/match_fixture.h"

namespace bh::test {
namespace {

// Drives rounds on a master and other clients and compares what each of them ends up with.
// Settings in `lab` must be made before loadLab(), which builds the scene from them. Usually
// startRound() then brings every client into a round's break and runBreak() into its fight, after
// which the tests read each director's roundState(), the per-context shared state, tags and HUD
// texts. Kills and round starts travel over the network, so checks on another client wait with
// runUntil() or let some frames pass. The two stats tests need no server and use a bare context.
class RoundDirectorTest : public MatchFixture {
 protected:
  // Master and one other client in the lab, match not started.
  void twoClients() {
    // The join order matters: the first client creates the room and is its master, so the tests
    // can take clients[0] as master and clients[1] as the other one.
    join("master");
    join("other");
    // ASSERT_TRUE leaves by a plain return, so this helper has to return void; the tests take
    // their clients from the fixture's list.
    ASSERT_TRUE(loadLab());
  }
};

TEST(RobotStatsTest, HealthSpeedAndBossHealthPerRound) {
  engine::GameContext context("stats");
  context.log().setEcho(false);
  RobotController& director = context.createObject("Controller").addComponent<RobotController>();
  struct Case {
    int round;
    float health, boss, speed;
  };
  // Health grows by 15 % a round from round 9: 900 * 1.15 = 1035. Round 33 gives about 29627,
  // round 34 would give about 34071 and is held at 30000. The boss grows by the same factor from
  // 4500. Speed is sqrt(2 * round), so 4 in round 8, and stays at 6 from round 18 on.
  const Case cases[] = {
      {1, 200, 200, std::sqrt(2.f)},
      {8, 900, 3700, 4},
      {9, 1035, 5175, std::sqrt(18.f)},
      {18, 900 * std::pow(1.15f, 10.f), 4500 * std::pow(1.15f, 10.f), 6},
      {33, 900 * std::pow(1.15f, 25.f), 4500 * std::pow(1.15f, 25.f), 6},  // just under the cap
      {34, 30000, 4500 * std::pow(1.15f, 26.f), 6},                         // the cap; the boss has none
      {40, 30000, 4500 * std::pow(1.15f, 32.f), 6},
  };
  for (const Case& c : cases) {
    // One director works through all the cases, so each call has to replace the values of the
    // round before, not build on them.
    director.CalculateRobotStats(c.round);
    const auto& s = RobotController::shared(context);
    // The tolerance is relative, as float error grows with the value: 0.002 at 200 health, 0.3 at
    // 30000.
    EXPECT_NEAR(s.robotHealthThisRound, c.health, c.health * 1e-5) << "round " << c.round;
    EXPECT_NEAR(s.BossHealthThisRound, c.boss, c.boss * 1e-5) << "round " << c.round;
    EXPECT_NEAR(s.robotSpeedThisRound, c.speed, 1e-4) << "round " << c.round;
  }
  // Still holds the values of the last case, round 40, this time read through the static accessor.
  EXPECT_LT(RobotController::RobotHealthThisRound(context), 30000.5f);
}

TEST(RobotStatsTest, WritingTheKillCountAddsToIt) {
  engine::GameContext context("kills");
  context.log().setEcho(false);
  context.createObject("Controller").addComponent<RobotController>();
  RobotController::AddKillsThisRound(context, 1);
  RobotController::AddKillsThisRound(context, 1);
  RobotController::AddKillsThisRound(context, 3);
  // 1 + 1 + 3 = 5; plain assignment would leave 3.
  EXPECT_EQ(RobotController::KillsThisRound(context), 5);
}

TEST_F(RoundDirectorTest, KillTargetPerRoundOnTheMasterAndElsewhere) {
  twoClients();
  TestClient& m = *clients[0];
  TestClient& o = *clients[1];
  struct Case {
    int round, onMaster, elsewhere;
  };
  // Every third round the master adds its boss to the target.
  for (const Case c : {Case{1, 6, 6}, Case{20, 40, 40}, Case{25, 40, 40}, Case{3, 15, 14}, Case{21, 41, 40}}) {
    startRound(c.round);
    runBreak();
    EXPECT_EQ(m.director()->roundState().enemyAmountThisRound, c.onMaster) << "round " << c.round;
    EXPECT_EQ(o.director()->roundState().enemyAmountThisRound, c.elsewhere) << "round " << c.round;
    // Every client works out the same robots for the round.
    EXPECT_FLOAT_EQ(RobotController::RobotHealthThisRound(*o.context), RobotController::RobotHealthThisRound(*m.context));
  }
}

TEST_F(RoundDirectorTest, ARoundRunsBreakThenFightAndIsWonByTheMastersKillCount) {
  // Three robots for round 1 and four for round 2, few enough to kill one by one.
  lab.configure = [](RobotController& d) {
    d.enemyAmountEachRound = {3, 4};
    d.spawnDelay = 0.2f;
  };
  lab.spawnPoints = {{1, 0.1f, {0, 0, 0}}};
  twoClients();
  TestClient& m = *clients[0];
  TestClient& o = *clients[1];
  std::vector<bool> phases;
  auto sub = RobotController::shared(*o.context).onRoundDataChanged.subscribe([&](bool b) { phases.push_back(b); });

  startMatch();
  // Waits on the client that is not the master, so the round start has crossed the network before
  // the checks below.
  ASSERT_TRUE(runUntil([&] { return RobotController::CurrentRound(*o.context) == 1; }, 1));
  EXPECT_FALSE(RobotController::shared(*o.context).joinedThisRound);
  EXPECT_EQ(o.hudCount("Round finished!"), 0u) << "the first round has nothing to finish";
  EXPECT_FALSE(o.setup()->spawningLocked) << "players spawn during the break";
  EXPECT_TRUE(o.context->scenes().find("SoundEffects")->getComponent<audio::AudioSource>()->isPlaying())
      << "the round-ended sound";
  runFor(7.5);
  EXPECT_FALSE(o.director()->roundState().roundActive) << "the break lasts timeBetweenRounds";
  runBreak();
  EXPECT_EQ(o.hudCount("New round started!"), 1u);
  EXPECT_TRUE(o.setup()->spawningLocked);
  // All of round 1's quota, the table's first entry, has to be standing before the kills are
  // counted out.
  ASSERT_TRUE(runUntil([&] { return o.tagged("Robot") == 3; }, 5));
  EXPECT_EQ(m.tagged("Robot"), 3);

  // Two kills: not enough.
  killRobots(2);
  runFor(0.5);
  EXPECT_EQ(RobotController::CurrentRound(*o.context), 1);
  EXPECT_EQ(RobotController::KillsThisRound(*o.context), 2);
  // The third wins the round on every client.
  killRobots(1);
  // With the third kill the count reaches the target of 3; nothing here calls startRound(), so the
  // director moves on by itself.
  ASSERT_TRUE(runUntil([&] { return RobotController::CurrentRound(*o.context) == 2; }, 1));
  EXPECT_EQ(RobotController::KillsThisRound(*o.context), 0);
  EXPECT_EQ(o.hudCount("Round finished!"), 1u);
  // The round number is kept on the room too, where a client that joins later can find it.
  EXPECT_EQ(net::getInt(o.net().room()->properties, "round"), 2);
  EXPECT_EQ(o.tagged("DisabledRobot"), 3) << "the wrecks stay through the break";
  runBreak();
  // The event carries false when a break begins and true when the fight begins, so two rounds give
  // two such pairs.
  EXPECT_EQ(phases, (std::vector<bool>{false, true, false, true}));
}

TEST_F(RoundDirectorTest, AMapWithAnEmptyRoundTableGetsTheDefaultOne) {
  lab.configure = [](RobotController& d) { d.enemyAmountEachRound.clear(); };
  join("master");
  ASSERT_TRUE(loadLab());
  startRound(2);
  // Round 2 of the default table has 10 robots; it is no boss round, so nothing is added on the
  // master.
  EXPECT_EQ(clients[0]->director()->roundState().enemyAmountThisRound, 10);
  EXPECT_TRUE(clients[0]->log->containsPart("enemyAmountEachRound is empty"));
}

TEST_F(RoundDirectorTest, RobotsStillStandingVanishWhenTheBreakBegins) {
  lab.configure = [](RobotController& d) { d.spawnDelay = 0.1f; };
  lab.spawnPoints = {{1, 0.1f, {0, 0, 0}}};
  twoClients();
  TestClient& o = *clients[1];
  startRound(1);
  runBreak();
  ASSERT_TRUE(runUntil([&] { return o.tagged("Robot") >= 2; }, 5));
  // No robot was killed, so round 1 could not end by itself; the robots still stand when round 2's
  // break begins.
  startRound(2);
  ASSERT_TRUE(runUntil([&] { return o.tagged("Robot") == 0; }, 1));
}

TEST_F(RoundDirectorTest, PacingStopsAtTheLiveRobotLimitWithoutUsingUpTheQuota) {
  lab.configure = [](RobotController& d) {
    d.enemyAmountEachRound = {30};
    d.spawnDelay = 0.25f;
  };
  // The points release robots much faster (0.05 s) than the director hands them out (0.25 s), so
  // the live limit is what holds the count back, not the queues.
  lab.spawnPoints = {{1, 0.05f, {0, 0, 0}}, {1, 0.05f, {4, 0, 0}}};
  twoClients();
  TestClient& m = *clients[0];
  startRound(1);
  runBreak();
  ASSERT_TRUE(runUntil([&] { return m.tagged("Robot") == 12; }, 10));
  runFor(1);
  // A second is time for about four more tries, yet the count stays at 12 of the 30: a try that
  // finds the limit reached is not counted as a spawn.
  EXPECT_EQ(m.director()->roundState().spawnsThisRound, 12);
  // It keeps trying every spawnDelay seconds.
  const double before = m.director()->roundState().timeStamp;
  runFor(1);
  EXPECT_EQ(m.director()->roundState().spawnsThisRound, 12);
  // The time stamp moves on with each try, so over one second it advances by one second, give or
  // take one spawnDelay of 0.25 s and a little rounding.
  EXPECT_NEAR(m.director()->roundState().timeStamp - before, 1.0, 0.26);
  // Two deaths make room for two more.
  killRobots(2);
  runFor(2);
  // 12 + 2 = 14 spawned in all, while the live count below is back at the limit.
  EXPECT_EQ(m.director()->roundState().spawnsThisRound, 14);
  EXPECT_EQ(m.tagged("Robot"), 12);
}

TEST_F(RoundDirectorTest, QueuedRobotsGoToTheAvailableSpawnPointsInTurn) {
  lab.configure = [](RobotController& d) {
    d.enemyAmountEachRound = {5};
    d.spawnDelay = 0.1f;
  };
  // The area-2 point is not available until a door opens it.
  lab.spawnPoints = {{1, 100.f, {0, 0, 0}}, {2, 100.f, {1, 0, 0}}, {1, 100.f, {2, 0, 0}}};
  twoClients();
  TestClient& m = *clients[0];
  startRound(1);
  runBreak();
  // Five robots at 0.1 s apart are all handed out well within this second.
  runFor(1);
  std::vector<int> queues;
  for (Spawner* s : m.spawners()) queues.push_back(s->Queue());
  // The turn goes first, third, first, third, first, which makes 3 and 2; the area-2 point is
  // passed over.
  EXPECT_EQ(queues, (std::vector<int>{3, 0, 2}));
  // On the other client the same bookkeeping runs.
  queues.clear();
  for (Spawner* s : clients[1]->spawners()) queues.push_back(s->Queue());
  EXPECT_EQ(queues, (std::vector<int>{3, 0, 2}));
}

TEST_F(RoundDirectorTest, ABossComesEveryThirdRoundOnEveryClient) {
  twoClients();
  TestClient& o = *clients[1];
  // Rounds 4 and 6 also show that an old boss does not linger: none is left in round 4, and round
  // 6 has one, not two.
  for (int round : {1, 2, 3, 4, 6}) {
    startRound(round);
    runBreak();
    runFor(0.2);
    EXPECT_EQ(o.named("RobotBoss"), round % 3 == 0 ? 1 : 0) << "round " << round;
  }
}

TEST_F(RoundDirectorTest, WithoutABossSpawnPointTheBossIsSkippedButStillCounted) {
  // Has to come before twoClients(), which builds the scene from `lab`.
  lab.bossSpawnPoint = false;
  twoClients();
  TestClient& m = *clients[0];
  startRound(3);
  runBreak();
  runFor(0.2);
  EXPECT_TRUE(m.log->contains(engine::LogLevel::Error, "BossSpawnLoc not found!"));
  EXPECT_EQ(m.named("RobotBoss"), 0);
  // Round 3's 14 robots plus one for the boss, the same target as with a spawn point.
  EXPECT_EQ(m.director()->roundState().enemyAmountThisRound, 15);
}

TEST_F(RoundDirectorTest, TheRoomClosesToNewcomersWhenRoundSixStarts) {
  twoClients();
  TestClient& m = *clients[0];
  TestClient& o = *clients[1];
  startRound(5);
  runBreak();
  // Leaves time for a closing to reach the other client, so that the open room below means
  // something.
  runFor(0.2);
  EXPECT_TRUE(o.net().room()->open);
  EXPECT_EQ(m.setup()->lockServerCalls, 0);
  startRound(6);
  // Read from the other client's copy of the room, which shows that the change went through the
  // server.
  ASSERT_TRUE(runUntil([&] { return !o.net().room()->open && !o.net().room()->visible; }, 1));
  runBreak();
  EXPECT_EQ(m.setup()->lockServerCalls, 1);
  // Each client asks its own player set-up once; the calls are local and not only the master's.
  EXPECT_EQ(o.setup()->lockServerCalls, 1);
}

TEST_F(RoundDirectorTest, ALateJoinerTakesTheRoundFromTheRoomAndSitsItOut) {
  lab.configure = [](RobotController& d) { d.spawnDelay = 0.1f; };
  lab.spawnPoints = {{1, 0.1f, {0, 0, 0}}};
  join("master");
  ASSERT_TRUE(loadLab());
  startRound(4);
  runBreak();
  TestClient& late = join("late");
  ASSERT_NE(late.director(), nullptr);
  // The late client was not there for the round start, so the number can only come from the room.
  EXPECT_EQ(RobotController::CurrentRound(*late.context), 4);
  EXPECT_TRUE(RobotController::shared(*late.context).joinedThisRound);
  // Deaths of the running round do not count on the late joiner.
  ASSERT_TRUE(runUntil([&] { return late.tagged("Robot") >= 1; }, 3));
  // One kill is far below round 4's target, so the round goes on and the zero below is not the
  // reset of a new round.
  killRobots(1);
  runFor(0.3);
  EXPECT_EQ(RobotController::KillsThisRound(*late.context), 0);
  startRound(5);
  // The next round start ends the sitting out.
  EXPECT_FALSE(RobotController::shared(*late.context).joinedThisRound);
}

TEST_F(RoundDirectorTest, TheNewMasterRestartsTheRunningRoundEverywhere) {
  lab.configure = [](RobotController& d) {
    d.spawnDelay = 0.1f;
    // Round 2 needs 8 kills; the two made below leave it running when the master goes.
    d.enemyAmountEachRound = {6, 8};
  };
  lab.spawnPoints = {{1, 0.1f, {0, 0, 0}}};
  join("a");
  join("b");
  join("c");
  ASSERT_TRUE(loadLab());
  startRound(2);
  runBreak();
  ASSERT_TRUE(runUntil([&] { return clients[1]->tagged("Robot") >= 4; }, 5));
  killRobots(2);
  runFor(0.3);
  // Makes sure there is a count to lose, otherwise the wait for zero after the change of master
  // would prove nothing.
  ASSERT_EQ(RobotController::KillsThisRound(*clients[1]->context), 2);

  // Leaving also takes the client out of the list: from here on clients[0] is "b" and clients[1]
  // is "c".
  leave(*clients[0]);
  ASSERT_TRUE(runUntil([&] { return master() != nullptr; }, 2));
  for (auto& c : clients) {
    ASSERT_TRUE(runUntil([&] { return c->hudCount("Restarting round") == 1; }, 1)) << c->context->name();
    // The new master's round start follows: the same round from its break.
    ASSERT_TRUE(runUntil([&] { return RobotController::KillsThisRound(*c->context) == 0; }, 1)) << c->context->name();
    EXPECT_EQ(RobotController::CurrentRound(*c->context), 2);
    EXPECT_FALSE(c->director()->roundState().roundActive) << "back in the break";
  }
  // The robots still standing are gone (the wrecks are the robots' own
  // business); the round fights again.
  ASSERT_TRUE(runUntil([&] { return clients[1]->tagged("Robot") == 0; }, 1));
  runBreak();
  ASSERT_TRUE(runUntil([&] { return clients[1]->tagged("Robot") >= 1; }, 3));
  // The full target of 8 again, not the 6 that were left before the change.
  EXPECT_EQ(master()->director()->roundState().enemyAmountThisRound, 8);
}

TEST_F(RoundDirectorTest, AfterTheMatchIsOverAChangeOfMasterRestartsNothing) {
  join("a");
  join("b");
  ASSERT_TRUE(loadLab());
  startRound(2);
  runBreak();
  // The event is local to a context, so it is raised on each client by hand.
  for (auto& c : clients) GameController::shared(*c->context).onGameOver.raise();
  leave(*clients[0]);
  runFor(1);
  TestClient& b = *clients[0];
  EXPECT_TRUE(b.isMaster());
  EXPECT_EQ(b.hudCount("Restarting round"), 0u);
  // The fight was running before the game-over event, so this also shows that the round has
  // stopped.
  EXPECT_FALSE(b.director()->roundState().roundActive);
  EXPECT_EQ(RobotController::CurrentRound(*b.context), 2);
}

TEST_F(RoundDirectorTest, AMasterLeavingWhileTheGameOverScreenComesRestartsNothing) {
  join("a");
  join("b");
  ASSERT_TRUE(loadLab());
  startRound(2);
  runBreak();
  master()->net().setRoomProperties({{"gameover", true}});
  // The property has to reach the other client before the master goes, since that client decides
  // as new master whether to restart.
  runFor(0.2);
  leave(*clients[0]);  // before the game-over event
  runFor(1);
  TestClient& b = *clients[0];
  EXPECT_EQ(b.hudCount("Restarting round"), 0u);
  // startRound(2) shows this text once; a restart or a further round start would add to it.
  EXPECT_EQ(b.hudCount("Round finished!"), 1u) << "only the one of round 2's start";
}

TEST_F(RoundDirectorTest, AMasterLeavingBeforeTheFirstRoundRestartsNothing) {
  join("a");
  join("b");
  ASSERT_TRUE(loadLab());
  leave(*clients[0]);
  runFor(9);
  TestClient& b = *clients[0];
  EXPECT_EQ(RobotController::CurrentRound(*b.context), 0);
  EXPECT_EQ(b.hudCount("Restarting round"), 0u);
  EXPECT_FALSE(b.director()->roundState().roundActive);
}

TEST_F(RoundDirectorTest, RoundCallsFromAClientThatIsNotTheMasterAreDropped) {
  twoClients();
  TestClient& o = *clients[1];
  auto* view = o.context->scenes().findWithTag("Controller")->getComponent<net::NetworkView>();
  // Sent to everyone, the sender included, so the loop below checks that the caller does not start
  // the round on itself either.
  view->call("CallStartRound", net::RpcTarget::All, int32_t{9});
  runFor(0.5);
  for (auto& c : clients) EXPECT_EQ(RobotController::CurrentRound(*c->context), 0) << c->context->name();
  // Looked up on the master, which receives the call from the other client and logs the refusal.
  EXPECT_TRUE(clients[0]->log->containsPart("refused: not from the master client"));
}

}  // namespace
}  // namespace bh::test
