// The robots' attack: each client damages only its own player, after the
// grace time and then once per cool-down, and tells the others to show it.
#include "robots/robot_attack.h"

#include <gtest/gtest.h>

#include "platform/physics/character_controller.h"
#include "platform/render/animation.h"
#include "player/player_health.h"
#include "tests/robots/robot_match.h"

namespace bh {
namespace {

using engine::Vec3;
using test::RobotMatch;

// In front of a robot that stands at the origin facing +z, at this distance
// a standing player is in its reach.
constexpr float kReach = 1.3f;

class RobotAttackTest : public RobotMatch {
 protected:
  // This client's own player: the rig tagged "LocalPlayer" on the layer
  // robots attack, with a health large enough to count many hits.
  PlayerHealth& localPlayer(int i, Vec3 feet, float health = 1e6f) {
    engine::GameObject& rig = test::addPlayer(client(i), feet, kLayerLocalPlayer, "LocalPlayer");
    auto& h = rig.addComponent<PlayerHealth>();
    h.normalHealth = health;
    step(1);
    return h;
  }
  // A robot standing at `feet` and facing `facing`; it has no target, so it
  // stays where it is.
  RobotAttack& robot(int view, Vec3 facing) {
    for (int i = 0; i < clients(); ++i) copy(i, view)->transform().setRotation(engine::lookRotation(facing));
    return *on<RobotAttack>(0, view);
  }
  bool showsAttack(int i, int view) { return on<render::Animation>(i, view)->isPlaying("Attack"); }
};

TEST_F(RobotAttackTest, TwoRobotsInReachEachHitOncePerSecond) {
  start(1);
  const int north = spawn({0, 0, kReach});
  const int south = spawn({0, 0, -kReach});
  // Different blows tell the robots' hits apart.
  robot(north, {0, 0, -1}).attackDamage = 1.f;
  robot(south, {0, 0, 1}).attackDamage = 1000.f;
  runFor(0.5);
  PlayerHealth& player = localPlayer(0, {0, 0, 0});
  const float full = player.currentHealth;
  runFor(0.1);
  EXPECT_EQ(player.currentHealth, full) << "no hit within the grace time";
  runFor(0.5);  // both robots hit once after 0.2 s
  EXPECT_FLOAT_EQ(full - player.currentHealth, 1001.f);
  runFor(3.0);  // then once per second each, about 3.6 s in: 4 hits each
  EXPECT_FLOAT_EQ(full - player.currentHealth, 4 * 1001.f);
}

TEST_F(RobotAttackTest, SteppingInAndOutWithinTheGraceTimeGivesNoDamage) {
  start(1);
  const int view = spawn({0, 0, 0});
  robot(view, {0, 0, 1});
  runFor(0.5);
  PlayerHealth& player = localPlayer(0, {0, 0, 10.f});
  auto& body = player.transform();
  const float full = player.currentHealth;
  for (int visit = 0; visit < 5; ++visit) {
    body.setPosition({0, 0, kReach});
    step(9);  // 0.15 s
    body.setPosition({0, 0, 10.f});
    runFor(0.5);
  }
  EXPECT_EQ(player.currentHealth, full);
  body.setPosition({0, 0, kReach});
  runFor(0.5);
  EXPECT_EQ(player.currentHealth, full - on<RobotAttack>(0, view)->attackDamage) << "staying in reach gets hit";
}

TEST_F(RobotAttackTest, OnlyTheClientsOwnStandingPlayerIsHitAndEveryClientSeesTheBlow) {
  start(2);
  const int view = spawn({0, 0, 0});
  robot(view, {0, 0, 1});
  runFor(0.5);
  // Client 1's player stands in front of the robot; on client 0 the same
  // spot holds only client 1's body (not on the attacked layer).
  PlayerHealth& hit = localPlayer(1, {0, 0, kReach});
  test::addPlayer(client(0), {0, 0, kReach});
  PlayerHealth& away = localPlayer(0, {8.f, 0, 8.f});
  runFor(0.4);
  EXPECT_LT(hit.currentHealth, hit.maxHealth);
  EXPECT_EQ(away.currentHealth, away.maxHealth);
  EXPECT_TRUE(showsAttack(0, view)) << "the blow reached the other client";
  EXPECT_TRUE(showsAttack(1, view));
}

TEST_F(RobotAttackTest, WithoutAStandingLocalPlayerNothingIsDealtOrSent) {
  start(2);
  const int view = spawn({0, 0, 0});
  robot(view, {0, 0, 1});
  runFor(0.5);
  // Something on the attacked layer that is no player's rig, then a downed player.
  test::addPlayer(client(0), {0, 0, kReach}, kLayerLocalPlayer, "Untagged");
  runFor(1.5);
  EXPECT_TRUE(on<RobotAttack>(0, view)->InRange());
  EXPECT_FALSE(showsAttack(1, view));
  EXPECT_FALSE(on<RobotAttack>(0, view)->heatedUp);

  PlayerHealth& downed = localPlayer(0, {0, 0, kReach}, 10.f);
  downed.TakeDamage(20.f);
  ASSERT_TRUE(downed.Downed());
  const float left = downed.currentHealth;
  runFor(1.5);
  EXPECT_EQ(downed.currentHealth, left);
  EXPECT_FALSE(showsAttack(1, view));
}

TEST_F(RobotAttackTest, ALateJoinerDoesNotShowTheRunningRoundsBlows) {
  start(1);
  const int view = spawn({0, 0, 0});
  robot(view, {0, 0, 1});
  join(true);
  copy(1, view)->transform().setRotation(engine::lookRotation({0, 0, 1}));
  localPlayer(0, {0, 0, kReach});
  runFor(0.4);
  EXPECT_TRUE(showsAttack(0, view));
  EXPECT_FALSE(showsAttack(1, view));
}

}  // namespace
}  // namespace bh
