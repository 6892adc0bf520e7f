// Robots across clients: the master's target choice, clean-up between
// rounds, late joiners, and the master's position stream.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/robot_controller.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "robots/ai_target.h"
#include "robots/path_follower.h"
#include "robots/robot_health.h"
#include "robots/robot_attack.h"
#include "robots/robot_network_sync.h"
#include "robots/robot_setup.h"
#include "tests/robots/robot_match.h"

namespace bh {
namespace {

using engine::Vec3;
using test::RobotMatch;

// Raises the game's events by hand, so the tests decide when robots choose targets and when a
// round changes phase.
class RobotNetworkTest : public RobotMatch {
 protected:
  void tickEverywhere() {
    for (int i = 0; i < clients(); ++i) GameController::shared(client(i)).onPathTick.raise();
  }
  // The tests pass false when a break begins and true when a fighting phase begins.
  void roundChange(bool ended) {
    for (int i = 0; i < clients(); ++i) RobotController::shared(client(i)).onRoundDataChanged.raise(ended);
  }
  Vec3 position(int i, int view) { return copy(i, view)->transform().position(); }
};

TEST_F(RobotNetworkTest, EveryCopyWalksToTheTargetTheMasterChose) {
  start(2);
  const int view = spawn({0, 0, 0});
  // The players' copies stand elsewhere on the second client, as copies
  // lag; only the master's view of them counts.
  test::addPlayer(client(0), {8, 0, 0});
  test::addPlayer(client(0), {0, 0, 6});
  test::addPlayer(client(1), {8, 0, 0});
  // On the master the nearest player is 6 away at (0, 0, 6). On client 1 that player is 12 away
  // and the one at (8, 0, 0) is nearer, so a copy choosing for itself would give a different
  // target.
  test::addPlayer(client(1), {0, 0, 12});
  tickEverywhere();
  step(3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(on<AITarget>(i, view)->Target(), Vec3(0, 0, 6)) << "client " << i;
    EXPECT_EQ(on<PathFollower>(i, view)->target, Vec3(0, 0, 6)) << "client " << i;
  }
  // Only the master's tick sends anything.
  test::addPlayer(client(1), {1, 0, 0});
  // The new player is 1 away but exists on client 1 alone, so a target sent from there would show
  // at once.
  GameController::shared(client(1)).onPathTick.raise();
  step(3);
  EXPECT_EQ(on<AITarget>(0, view)->Target(), Vec3(0, 0, 6));
  EXPECT_EQ(on<AITarget>(1, view)->Target(), Vec3(0, 0, 6));
}

TEST_F(RobotNetworkTest, ASetTargetFromAClientThatIsNotTheMasterIsDropped) {
  start(2);
  const int view = spawn({0, 0, 0});
  test::addPlayer(client(0), {0, 0, 6});
  // Gives the robot a valid target first, so that a refused call can be told from one that was
  // obeyed.
  tickEverywhere();
  step(3);
  // The call goes to all clients, the sender included, and its own copy must keep the master's
  // target too.
  on<net::NetworkView>(1, view)->call("SetTarget", net::RpcTarget::All, Vec3(20, 0, 20));
  step(3);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(on<AITarget>(i, view)->Target(), Vec3(0, 0, 6)) << "client " << i;
  EXPECT_TRUE(logs[0]->containsPart("remote call SetTarget on view"));
  EXPECT_TRUE(logs[0]->containsPart("refused: not from the master client"));
}

TEST_F(RobotNetworkTest, TheMasterRemovesRobotsWhenAFightingPhaseBeginsAndAtGameOver) {
  start(2);
  const int first = spawn({0, 0, 0});
  const int second = spawn({4, 0, 0});
  roundChange(false);  // a break begins: nothing is removed by the robots themselves
  step(5);
  EXPECT_NE(copy(1, first), nullptr);
  // Done on the master's copy only. The clean-up must take this wreck along with the robot that
  // still works.
  on<RobotSetup>(0, first)->DisableComponents();  // a wreck of the last round
  roundChange(true);
  step(5);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(copy(i, first), nullptr) << "client " << i;
    EXPECT_EQ(copy(i, second), nullptr) << "client " << i;
  }
  // A new robot is needed because game over is a separate event from the round change.
  const int third = spawn({0, 0, 4});
  for (int i = 0; i < 2; ++i) GameController::shared(client(i)).onGameOver.raise();
  step(5);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(copy(i, third), nullptr) << "client " << i;
}

TEST_F(RobotNetworkTest, ALateJoinerSeesTheRunningRoundsRobotsAsInertWrecks) {
  start(2);
  const int view = spawn({0, 0, 0});
  join(true);
  step(2);
  engine::GameObject* wreck = copy(2, view);
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->tag(), "DisabledRobot");
  EXPECT_FALSE(wreck->getComponent<AITarget>()->enabled());
  EXPECT_FALSE(wreck->getComponent<PathFollower>()->enabled());
  EXPECT_FALSE(wreck->getComponent<RobotAttack>()->enabled());
  EXPECT_FALSE(wreck->getComponent<physics::CharacterController>()->enabled());
  // "Parts" and "Sparks" are the child names buildRobot gives, so renaming them there breaks these
  // lookups.
  EXPECT_FALSE(wreck->transform().find("Parts")->gameObject().activeSelf());
  EXPECT_FALSE(wreck->transform().find("Sparks")->gameObject().activeSelf());
  for (int i = 0; i < 2; ++i) EXPECT_EQ(copy(i, view)->tag(), "Robot") << "still a robot on client " << i;
  // The master's robot walks on; the newcomer's wreck stays where it is.
  const Vec3 resting = position(2, view);
  test::addPlayer(client(0), {0, 0, 8});
  GameController::shared(client(0)).onPathTick.raise();
  runFor(1.5);
  // Proves that the master's robot really walked; otherwise the resting wreck would prove nothing.
  EXPECT_GT(engine::distance(position(0, view), Vec3(0, 0, 0)), 2.f);
  EXPECT_LT(engine::distance(position(2, view), resting), 0.01f);
  // A robot of the next round is a real one for the newcomer too.
  RobotController::shared(client(2)).joinedThisRound = false;
  const int next = spawn({5, 0, 0});
  EXPECT_EQ(copy(2, next)->tag(), "Robot");
  EXPECT_TRUE(on<PathFollower>(2, next)->enabled());
}

// The two small drifts get a second each. The large one is about 5.8 long and gets 0.3 seconds,
// which would take over 19 units a second, so the copy has to jump rather than glide.
TEST_F(RobotNetworkTest, TheMastersPositionStreamPullsADriftedCopyIntoPlace) {
  start(2);
  const int view = spawn({0, 0, 0});
  runFor(1.0);  // landed on every client
  struct Case {
    Vec3 drift;
    double within;  // seconds
  };
  for (const Case c : {Case{{0.8f, 0, 0}, 1.0}, Case{{0, 0, 1.5f}, 1.0}, Case{{5, 0, 3}, 0.3}}) {
    SCOPED_TRACE("drift " + std::to_string(engine::magnitude(c.drift)));
    // The offset is added to the master's current position, so each case starts with exactly its
    // own drift.
    copy(1, view)->transform().setPosition(position(0, view) + c.drift);
    const bool inPlace =
        runUntil([&] { return engine::distance(position(0, view), position(1, view)) < 0.05f; }, c.within);
    EXPECT_TRUE(inPlace) << "still " << engine::distance(position(0, view), position(1, view)) << " off";
  }
  EXPECT_TRUE(on<RobotNetworkSync>(1, view)->hasReceived());
  EXPECT_FALSE(on<RobotNetworkSync>(0, view)->hasReceived()) << "the master only writes";

  // Wrecks are lined up too.
  on<RobotHealth>(0, view)->TakeDamage(999.f, false);
  step(3);
  ASSERT_TRUE(on<RobotHealth>(1, view)->dead);
  copy(1, view)->transform().setPosition(position(0, view) + Vec3(1, 0, 0));
  EXPECT_TRUE(runUntil([&] { return engine::distance(position(0, view), position(1, view)) < 0.05f; }, 1.0));
}

// The dividing wall lies between the robot at z = -5 and the player at z = 6, with its gap from x
// = 6 to 9. The robot must therefore walk a long way round, which gives the copies time and
// corners to drift apart.
TEST_F(RobotNetworkTest, AWalkingCopyStaysWhereTheMasterHasIt) {
  start(2, {.dividingWall = true});
  roundStats(200.f, 700.f, 4.f);
  const int view = spawn({-5.f, 0, -5.f});
  test::addPlayer(client(0), {-5.f, 0, 6.f});
  test::addPlayer(client(1), {-5.f, 0, 6.f});
  runFor(0.5);
  // The second copy is held back a moment, as a late first path would.
  copy(1, view)->transform().setPosition(position(0, view) + Vec3(1.2f, 0, 0));
  float worst = 0;
  for (int tick = 0; tick < 8; ++tick) {
    tickEverywhere();
    // 48 frames are 0.8 seconds between path ticks, so eight ticks cover 6.4 seconds.
    for (int f = 0; f < 48; ++f) {
      step();
      // The first two ticks, 1.6 seconds, are not measured, which leaves time to work off the 1.2
      // offset set above. After that the largest gap of any frame counts, not just the last one.
      if (tick >= 2) worst = std::max(worst, engine::distance(position(0, view), position(1, view)));
    }
  }
  // Two copies standing still would pass the distance check below, so the walk itself is checked
  // first.
  EXPECT_GT(engine::distance(position(0, view), Vec3(-5.f, 0, -5.f)), 5.f) << "the robot walked";
  EXPECT_LT(worst, 0.35f);
}

}  // namespace
}  // namespace bh
