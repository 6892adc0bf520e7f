// Robot health across clients: a hit is paid on the hitter's client and
// spread to every client by RegisterRobotDamage.
#include "robots/robot_health.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/player_score.h"
#include "core/robot_controller.h"
#include "platform/net/network_view.h"
#include "platform/render/particle_system.h"
#include "platform/net/network.h"
#include "robots/path_follower.h"
#include "robots/robot_damage_budget.h"
#include "robots/robot_effects.h"
#include "robots/robot_setup.h"
#include "tests/robots/robot_match.h"

namespace bh {
namespace {

using test::RobotMatch;

// Adds two per-client readings to the match, so a test can compare what different clients show for
// the same robot.
class RobotHealthTest : public RobotMatch {
 protected:
  bool sparking(int i, int view) {
    // A missing copy or effects component reads as not sparking, so a false result proves
    // something only where the robot's presence is checked too.
    auto* effects = on<RobotEffects>(i, view);
    return effects && effects->sparks->isPlaying();
  }
  int kills(int i) { return RobotController::KillsThisRound(client(i)); }
};

// The damages lie around the robot's 100 health: 99.99 leaves 0.01 and the robot lives, 100 leaves
// exactly zero and kills, 150 kills with the health held at 0 rather than -50.
TEST_F(RobotHealthTest, AHitThatLeavesExactlyZeroKillsEverywhere) {
  struct Case {
    float damage;
    bool kills;
  };
  start(2);
  for (const Case c : {Case{99.99f, false}, Case{100.f, true}, Case{150.f, true}}) {
    SCOPED_TRACE("damage " + std::to_string(c.damage));
    roundStats(100.f, 500.f, 2.f);
    // One match serves all three cases, so only the change in the count is compared. It is read on
    // client 1 while client 0 hits, which shows that the kill reaches a client that did not shoot.
    const int killsBefore = kills(1);
    const int view = spawn({0, 0, 0});
    on<RobotHealth>(0, view)->TakeDamage(c.damage, false);
    step(3);
    for (int i = 0; i < 2; ++i) {
      auto* health = on<RobotHealth>(i, view);
      EXPECT_EQ(health->dead, c.kills) << "client " << i;
      EXPECT_EQ(copy(i, view)->tag(), c.kills ? "DisabledRobot" : "Robot") << "client " << i;
      EXPECT_FLOAT_EQ(health->currentHealth, c.kills ? 0.f : 100.f - c.damage);
      EXPECT_EQ(on<PathFollower>(i, view)->enabled(), !c.kills);
    }
    EXPECT_EQ(kills(1), killsBefore + (c.kills ? 1 : 0));
  }
}

TEST_F(RobotHealthTest, DoublePointsDoubleTheHitPointsButNotTheKillPoints) {
  start(2);
  // The hitter's round director says what a hit is worth this round.
  auto& director = client(0).createObject("Controller").addComponent<RobotController>();
  step(1);
  // A client marked as having joined mid-round ignores robot damage, so the mark is cleared for
  // the hitter.
  RobotController::shared(client(0)).joinedThisRound = false;
  director.rulesForTesting().PointsHitMultiplier = 2;
  roundStats(100.f, 500.f, 2.f);
  const int view = spawn({0, 0, 0});
  auto* health = on<RobotHealth>(0, view);
  // Also the baseline for client 1 below, which relies on both scores starting equal.
  const int before = score(0).Points();
  health->TakeDamage(40.f, false);
  step(3);
  EXPECT_EQ(score(0).Points(), before + 2 * health->pointsForHit);
  // 40 + 70 exceeds the 100 health, so this second hit kills. The true flag makes it a head kill;
  // false would pay pointsForBodyKill.
  health->TakeDamage(70.f, true);
  step(3);
  // Two hits at double value make four times pointsForHit, while the kill reward is added once,
  // undoubled.
  EXPECT_EQ(score(0).Points(), before + 4 * health->pointsForHit + health->pointsForHeadKill);
  EXPECT_EQ(score(0).Kills(), 1);
  EXPECT_EQ(score(1).Points(), before) << "only the hitter is paid";
  EXPECT_EQ(score(1).Kills(), 0);
}

// The threshold is 20 % of the regular 900, which is 180, and not 20 % of the boss's own 3700,
// which would be 740. The test therefore stops just above 180 and then steps just below it.
TEST_F(RobotHealthTest, ABossSparksOnlyBelowTwentyPercentOfTheRegularHealth) {
  start(2);
  roundStats(8);  // regular 900, boss 3700
  ASSERT_FLOAT_EQ(RobotController::shared(client(0)).BossHealthThisRound, 3700.f);
  const int view = spawn({0, 0, 0}, test::kBossTemplate);
  auto* boss = on<RobotHealth>(1, view);
  ASSERT_FLOAT_EQ(boss->currentHealth, 3700.f);
  const float fullSpeed = on<PathFollower>(0, view)->speed;
  // Down to 181 in hits below the ignored size.
  for (float left = 3700.f; left > 181.f;) {
    // The hits are 900, 900, 900 and 819, leaving 2800, 1900, 1000 and 181. Whole numbers of this
    // size are exact in a float, so the loop ends on 181 precisely.
    const float hit = std::min(900.f, left - 181.f);
    on<RobotHealth>(1, view)->TakeDamage(hit, false);
    left -= hit;
    step(2);
  }
  for (int i = 0; i < 2; ++i) {
    // Reading the health first also proves that the copy exists, which the sparking check alone
    // would not.
    EXPECT_FLOAT_EQ(on<RobotHealth>(i, view)->currentHealth, 181.f);
    EXPECT_FALSE(sparking(i, view)) << "180 is 20 % of a regular robot's 900";
    EXPECT_FLOAT_EQ(on<PathFollower>(i, view)->speed, fullSpeed);
  }
  // 181 - 2 = 179, just under the threshold: sparks start and the speed drops on both clients, but
  // the robot lives.
  on<RobotHealth>(1, view)->TakeDamage(2.f, false);
  step(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(sparking(i, view)) << "client " << i;
    EXPECT_FLOAT_EQ(on<PathFollower>(i, view)->speed, on<PathFollower>(i, view)->speedWhenHurt);
    EXPECT_FALSE(on<RobotHealth>(i, view)->dead);
  }
}

TEST_F(RobotHealthTest, HitsOfAThousandOrMoreAreIgnoredEntirely) {
  struct Case {
    float damage;
    bool counts;
  };
  start(2);
  // With 5000 health the 999 hit leaves 4001, so even the 4000 hit would not kill if it were
  // wrongly counted; it would show as lost health.
  roundStats(5000.f, 5000.f, 2.f);
  const int view = spawn({0, 0, 0});
  float expected = 5000.f;
  int points = score(0).Points();
  for (const Case c : {Case{999.f, true}, Case{1000.f, false}, Case{4000.f, false}, Case{-50.f, false},
                       Case{std::numeric_limits<float>::quiet_NaN(), false}}) {
    SCOPED_TRACE("damage " + std::to_string(c.damage));
    on<RobotHealth>(0, view)->TakeDamage(c.damage, false);
    step(3);
    // Only the first case moves the expected values. The later ones must leave both the health at
    // 4001 and the hitter's points untouched.
    if (c.counts) {
      expected -= c.damage;
      points += on<RobotHealth>(0, view)->pointsForHit;
    }
    EXPECT_EQ(score(0).Points(), points);
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(on<RobotHealth>(i, view)->currentHealth, expected);
  }
}

// Calls the remote method directly, past TakeDamage, so the receiving side has to apply the hit
// rules itself. Of 300 health, 5000 would kill and -200 would heal to 500. The sender's own copy
// is among the receivers and must refuse as well.
TEST_F(RobotHealthTest, ARemoteCallOutsideTheHitRulesChangesNothing) {
  start(2);
  roundStats(300.f, 300.f, 2.f);
  const int view = spawn({0, 0, 0});
  auto* sender = on<net::NetworkView>(1, view);
  sender->call("RegisterRobotDamage", net::RpcTarget::All, 5000.f, false);
  sender->call("RegisterRobotDamage", net::RpcTarget::All, -200.f, false);
  sender->call("RegisterRobotDamage", net::RpcTarget::All, 12);  // wrong argument types
  step(3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(on<RobotHealth>(i, view)->currentHealth, 300.f) << "client " << i;
    EXPECT_FALSE(on<RobotHealth>(i, view)->dead);
  }
}

// Another client's reports of robot damage are bounded per second by what
// the strongest weapon of the game deals (three times over): a flood of
// hits is cut to the bound, the cut is logged once, and the next second
// has a fresh budget. The sender's own copy takes all of it.
TEST_F(RobotHealthTest, AClientsRobotDamageIsBoundedPerSecond) {
  start(2);
  roundStats(5000.f, 5000.f, 2.f);
  const int view = spawn({0, 0, 0});
  RobotDamageBudget::PublishWeapon(client(0), 100.f);  // the master's rig knows a 100-a-second gun
  ASSERT_FLOAT_EQ(RobotDamageBudget::Limit(client(0)), 300.f);
  auto* sender = on<net::NetworkView>(1, view);
  // Ten hits of 100 fall into one second. Client 0 accepts three and refuses seven, while the
  // sender's copy loses the full 1000.
  for (int i = 0; i < 10; ++i) sender->call("RegisterRobotDamage", net::RpcTarget::All, 100.f, false);
  step(3);
  EXPECT_FLOAT_EQ(on<RobotHealth>(0, view)->currentHealth, 5000.f - 300.f);
  EXPECT_FLOAT_EQ(on<RobotHealth>(1, view)->currentHealth, 5000.f - 1000.f);
  const std::string actor = std::to_string(net::Network::of(client(1)).localActor());
  // Seven hits are refused but one line is logged. It describes the first refusal, the fourth hit,
  // which is cut whole because the budget is already used up.
  EXPECT_EQ(logs[0]->count("robot damage from actor " + actor + " refused beyond 300 a second: cut 100 of 100"), 1u);
  // 66 frames, enough to leave the one-second window behind.
  runFor(1.1);
  sender->call("RegisterRobotDamage", net::RpcTarget::All, 100.f, false);
  step(3);
  EXPECT_FLOAT_EQ(on<RobotHealth>(0, view)->currentHealth, 5000.f - 400.f) << "a fresh second, a fresh budget";
}

TEST_F(RobotHealthTest, TwoKillingHitsPayBothHittersAndCountOneKillPerClient) {
  start(3);
  roundStats(100.f, 500.f, 2.f);
  const int view = spawn({0, 0, 0});
  const int before = score(0).Points();
  // Both hitters see a living robot with little health in the same frame.
  on<RobotHealth>(0, view)->TakeDamage(80.f, false);
  // No step lies between the two hits, so client 1 has not yet received the 80 and its 120 kills a
  // robot with full health.
  on<RobotHealth>(1, view)->TakeDamage(120.f, true);
  step(4);
  const auto& hp = *on<RobotHealth>(0, view);
  EXPECT_EQ(score(0).Points(), before + hp.pointsForHit);  // 80 of 100 did not kill on its own client
  EXPECT_EQ(score(0).Kills(), 0);
  EXPECT_EQ(score(1).Points(), before + hp.pointsForHit + hp.pointsForHeadKill);
  EXPECT_EQ(score(1).Kills(), 1);

  const int second = spawn({3, 0, 0});
  on<RobotHealth>(0, second)->TakeDamage(100.f, false);
  // Each hit alone takes the whole 100, so the robot dies on both hitters' own copies before
  // either hears of the other.
  on<RobotHealth>(2, second)->TakeDamage(100.f, false);
  step(4);
  EXPECT_EQ(score(0).Kills(), 1);
  EXPECT_EQ(score(2).Kills(), 1) << "both hitters count the kill";
  // Client 0 has hit twice but killed once: the first robot's kill went to client 1.
  EXPECT_EQ(score(0).Points(), before + 2 * hp.pointsForHit + hp.pointsForBodyKill);
  for (int i = 0; i < 3; ++i) {
    // Three hits were lethal on their hitters' clients, yet the round's count goes up once per
    // robot.
    EXPECT_EQ(RobotController::KillsThisRound(client(i)), 2) << "one per robot on client " << i;
    EXPECT_TRUE(on<RobotHealth>(i, second)->dead);
  }
}

TEST_F(RobotHealthTest, ALateJoinerIgnoresTheDamageOfTheRunningRound) {
  start(2);
  roundStats(300.f, 300.f, 2.f);
  const int view = spawn({0, 0, 0});
  engine::GameContext& late = join(true);
  // The newcomer must own a copy, or the check that it is not dead would have nothing to read.
  ASSERT_NE(copy(2, view), nullptr);
  on<RobotHealth>(0, view)->TakeDamage(400.f, false);
  step(3);
  EXPECT_TRUE(on<RobotHealth>(0, view)->dead);
  EXPECT_TRUE(on<RobotHealth>(1, view)->dead);
  EXPECT_FALSE(on<RobotHealth>(2, view)->dead);
  EXPECT_EQ(RobotController::KillsThisRound(late), 0);
}

}  // namespace
}  // namespace bh
