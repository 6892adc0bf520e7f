// The round director with the real player set-up: its timed start brings
// round 1 on every client, players are created in the breaks only, and a
// late joiner gets its player at the next break.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/hud_message.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "player/players_setup.h"
#include "tests/core/match_fixture.h"

namespace bh::test {
namespace {

class MatchStartTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    lab.standInPlayersSetup = false;
    lab.hud = false;  // the local player's HUD ("LocalUI") carries it
    lab.configure = [](RobotController& d) {
      d.enemyAmountEachRound = {2, 3};
      d.spawnDelay = 0.1f;
    };
    lab.spawnPoints = {{1, 0.1f, {0, 0, 0}}};
    lab.onController = [](engine::GameObject& controller) {
      // The slots are made in the controller's own context, so the references PlayersSetup keeps
      // point to objects of the same client. They stand at x 0, 2, 4 and 6.
      PlayersSetup& setup = controller.addComponent<PlayersSetup>();
      for (int i = 0; i < 4; ++i) {
        engine::GameObject& slot = controller.context().createObject("PlayerSpawn" + std::to_string(i));
        slot.transform().setPosition({2.f * static_cast<float>(i), 0.f, -5.f});
        setup.spawnPoints.push_back(engine::makeRef(slot));
      }
    };
  }
  TestClient& joinWithHud(const std::string& name) {
    TestClient& c = join(name);
    addHudTemplate(c);
    return c;
  }
  static void addHudTemplate(TestClient& c) {
    c.context->templates().add("LocalUI", [](engine::GameObject& root) { root.addComponent<HUDMessage>(); });
  }
  static bool spawningLocked(TestClient& c) { return PlayersSetup::SpawningIsLocked(*c.context); }
};

TEST_F(MatchStartTest, TheTimedStartBringsRoundOneAndEveryPlayerEverywhere) {
  joinWithHud("a");
  joinWithHud("b");
  ASSERT_TRUE(loadLab());
  // Stops just short of the timed start: round 1 has to come within the second after these 2.8.
  runFor(2.8);
  for (auto& c : clients) {
    EXPECT_EQ(RobotController::CurrentRound(*c->context), 0);
    EXPECT_TRUE(spawningLocked(*c)) << "nobody spawns before the start";
  }
  ASSERT_TRUE(runUntil(
      [&] {
        // One client that is behind fails the whole condition, so the wait ends only when both
        // have round 1 and both player objects.
        for (auto& c : clients)
          if (RobotController::CurrentRound(*c->context) != 1 || c->tagged("Player") != 2) return false;
        return true;
      },
      1));
  for (auto& c : clients) {
    EXPECT_FALSE(RobotController::shared(*c->context).joinedThisRound);
    EXPECT_FALSE(spawningLocked(*c)) << "the break lets players in";
    EXPECT_NE(HUDMessage::current(*c->context), nullptr) << "the local HUD exists";
  }
  runBreak();
  for (auto& c : clients) {
    EXPECT_TRUE(spawningLocked(*c));
    EXPECT_EQ(c->hudCount("New round started!"), 1u);
  }
  // Round 1 takes the first table entry, 2, so two robots appear and two kills finish it.
  ASSERT_TRUE(runUntil([&] { return clients[1]->tagged("Robot") == 2; }, 3));
  killRobots(2);
  ASSERT_TRUE(runUntil([&] { return RobotController::CurrentRound(*clients[1]->context) == 2; }, 1));
  EXPECT_EQ(clients[1]->hudCount("Round finished!"), 1u);
}

TEST_F(MatchStartTest, ALateJoinerGetsItsPlayerAtTheNextBreak) {
  joinWithHud("a");
  ASSERT_TRUE(loadLab());
  ASSERT_TRUE(runUntil([&] { return RobotController::CurrentRound(*clients[0]->context) == 1; }, 4));
  // Ends the break first, so that the next client joins a round already being fought.
  runBreak();
  TestClient& late = join("late");
  addHudTemplate(late);  // wanted at its first break
  runFor(4);  // its own set-up's start call does nothing: it is not the master
  EXPECT_TRUE(RobotController::shared(*late.context).joinedThisRound);
  EXPECT_EQ(late.tagged("Player"), 1) << "only the master's player during the running round";
  ASSERT_TRUE(runUntil([&] { return late.tagged("Robot") >= 1; }, 3));
  killRobots(2);
  // The two kills open the break of round 2, and the late player must then show on both clients,
  // not just on its own.
  ASSERT_TRUE(runUntil([&] { return clients[0]->tagged("Player") == 2 && late.tagged("Player") == 2; }, 2));
  EXPECT_FALSE(RobotController::shared(*late.context).joinedThisRound);
}

// The master leaves at a moment of the first five seconds (before its start
// time, around it, in round 1's break): the match still starts once on every
// client that stays, and round 1 is played to its end.
class MasterLeavesEarlyTest : public MatchStartTest, public ::testing::WithParamInterface<double> {};

TEST_P(MasterLeavesEarlyTest, TheMatchStartsOnceAndPlaysRoundOne) {
  for (const char* name : {"a", "b", "c"}) joinWithHud(name);
  ASSERT_TRUE(loadLab());
  std::map<std::string, int> starts;  // by client name
  std::vector<engine::Subscription> subs;
  for (auto& c : clients)
    subs.push_back(PlayersSetup::shared(*c->context).onGameStarted.subscribe(
        [&starts, name = c->context->name()] { ++starts[name]; }));
  runFor(GetParam());
  TestClient* oldMaster = master();
  ASSERT_NE(oldMaster, nullptr);
  leave(*oldMaster);
  ASSERT_TRUE(runUntil(
      [&] {
        for (auto& c : clients)
          if (RobotController::CurrentRound(*c->context) != 1 || !c->director()->roundState().roundActive) return false;
        return true;
      },
      16))
      << "round 1's fighting phase never came";
  for (auto& client : clients) {
    TestClient& c = *client;
    EXPECT_EQ(starts[c.context->name()], 1) << c.context->name();
    EXPECT_EQ(c.hudCount("New round started!"), 1u) << c.context->name();
    EXPECT_EQ(c.tagged("Player"), 2) << c.context->name() << ": one player per client that stayed";
  }
  ASSERT_TRUE(runUntil([&] { return clients[1]->tagged("Robot") == 2; }, 3));
  killRobots(2);
  ASSERT_TRUE(runUntil(
      [&] {
        for (auto& c : clients)
          if (RobotController::CurrentRound(*c->context) != 2) return false;
        return true;
      },
      2))
      << "round 1 was not played to its end";
}

INSTANTIATE_TEST_SUITE_P(EveryMomentOfTheFirstFiveSeconds, MasterLeavesEarlyTest,
                         ::testing::Values(0.5, 1.5, 2.5, 2.95, 3.0, 3.02, 3.05, 3.1, 3.5, 4.0, 5.0));

// A late joiner that becomes master inside its own first three seconds
// neither starts the match again nor skips a round.
TEST_F(MatchStartTest, ALateJoinerBecomingMasterDoesNotStartTheMatchAgain) {
  joinWithHud("a");
  ASSERT_TRUE(loadLab());
  ASSERT_TRUE(runUntil([&] { return RobotController::CurrentRound(*clients[0]->context) == 1; }, 4));
  runBreak();
  TestClient& late = joinWithHud("late");
  runFor(1);
  leave(*clients[0]);
  ASSERT_TRUE(late.isMaster());
  runFor(5);  // past the late joiner's own start time
  for (auto& c : clients) {
    EXPECT_EQ(RobotController::CurrentRound(*c->context), 1) << c->context->name() << ": a round was skipped";
    EXPECT_EQ(c->hudCount("Restarting round"), 1u) << c->context->name();
  }
  EXPECT_TRUE(net::getBool(late.net().room()->properties, PlayersSetupLink::kMatchStartedKey));
  EXPECT_EQ(late.tagged("Player"), 1) << "the late joiner got its player at the restarted round's break";
}

}  // namespace
}  // namespace bh::test
