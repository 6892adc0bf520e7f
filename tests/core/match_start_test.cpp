// The round director with the real player set-up: its timed start brings
// round 1 on every client, players are created in the breaks only, and a
// late joiner gets its player at the next break.
#include <gtest/gtest.h>

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "player/players_setup.h"
#include "tests/core/match_fixture.h"
#include "ui/hud_message.h"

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

}  // namespace
}  // namespace bh::test
