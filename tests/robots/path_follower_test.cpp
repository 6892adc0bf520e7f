// The character-controller path follower on a real physics floor with a
// real scanned graph and the real path service.
#include "robots/path_follower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/path_service.h"
#include "platform/pathfinding/seeker.h"
#include "platform/physics/character_controller.h"
#include "tests/robots/robot_world.h"

namespace bh {
namespace {

using engine::Vec3;

// Drives a path follower through its whole cycle: landing, searching, turning onto the path,
// walking and stopping. A test builds the arena first, then starts the round that sets the robot
// speed, then spawns a robot with a goal and advances the context, so physics, path service and
// follower run together. Expected values come from the round number or from the arena's geometry.
class PathFollowerTest : public ::testing::Test {
 protected:
  PathFollowerTest() : ctx("robots", 7) { ctx.log().setEcho(std::getenv("BH_TEST_ECHO") != nullptr); }

  void arena(test::ArenaOptions options = {}) { test::buildArena(ctx, options); }

  // The round director works the round's robot speed out.
  void round(int r) { director = &roundDirector(ctx, r); }

  // A round director that has woken up and started round `r` on this client.
  static RobotController& roundDirector(engine::GameContext& c, int r) {
    auto& director = c.createObject("Controller").addComponent<RobotController>();
    c.step(1);
    RobotController::shared(c).joinedThisRound = false;  // as the round start does
    director.CalculateRobotStats(r);
    return director;
  }

  PathFollower& robotAt(Vec3 feet, Vec3 goal) {
    engine::GameObject& robot = test::spawnRobot(ctx, feet);
    auto* follower = robot.getComponent<PathFollower>();
    follower->target = goal;
    return *follower;
  }

  static Vec3 flat(Vec3 v) { return {v.x, 0.f, v.z}; }

  engine::GameContext ctx;
  // Stays null until round() runs; the speed test makes a context and a director of its own for
  // each case and leaves this one alone.
  RobotController* director = nullptr;
};

TEST_F(PathFollowerTest, SearchesNoPathUntilItFirstLands) {
  arena();
  round(1);
  PathFollower& follower = robotAt({0, 4.f, 0}, {0, 0, 8});
  auto* controller = follower.getComponent<physics::CharacterController>();
  int airborneFrames = 0;
  // The cap of 300 frames, five seconds at 60 steps a second, ends the loop for a robot that never
  // lands; the assertion after it then fails.
  while (!controller->isGrounded() && airborneFrames < 300) {
    // lastRepath keeps this exact starting value until the first search overwrites it, so an
    // equality check is enough to catch a search made in the air.
    EXPECT_EQ(follower.lastRepath, -9999.0) << "searched in the air after " << airborneFrames << " frames";
    EXPECT_FALSE(follower.path);
    ctx.step(1);
    ++airborneFrames;
  }
  ASSERT_TRUE(controller->isGrounded());
  EXPECT_GT(airborneFrames, 20) << "the drop from 4 units takes most of a second";
  ctx.step(3);
  EXPECT_GT(follower.lastRepath, 0.0) << "a landed robot asks for a path";
  // The request and its answer are checked apart: the path is read only after three more steps, as
  // a search need not finish in the frame that asks for it.
  ctx.step(3);
  ASSERT_TRUE(follower.path);
  EXPECT_FALSE(follower.path->error());
}

// Speed at steady state: horizontal ground covered in one second.
float measuredSpeed(engine::GameContext& ctx, PathFollower& follower) {
  const Vec3 before = follower.GetFeetPosition();
  ctx.advance(1.f);
  const Vec3 after = follower.GetFeetPosition();
  return engine::distance(Vec3{before.x, 0, before.z}, Vec3{after.x, 0, after.z});
}

TEST_F(PathFollowerTest, MovesAtTheRoundSpeedAndSlowsToTheHurtSpeed) {
  struct Case {
    int round;
    float speed;
  };
  // The speeds fit the square root of twice the round, capped at 6: round 8 gives sqrt(16) = 4,
  // round 18 gives sqrt(36) = 6, and round 25 would give 7.07 but stays at 6.
  for (const Case c : {Case{1, std::sqrt(2.f)}, Case{8, 4.f}, Case{18, 6.f}, Case{25, 6.f}}) {
    SCOPED_TRACE("round " + std::to_string(c.round));
    engine::GameContext fresh("robots", 7);
    fresh.log().setEcho(false);
    test::buildArena(fresh, {.size = 60.f});
    roundDirector(fresh, c.round);
    engine::GameObject& robot = test::spawnRobot(fresh, {0, 0, -25.f});
    auto& follower = *robot.getComponent<PathFollower>();
    // The goal is 53 units away. Even at speed 6 the robot covers less than 20 units in the 3.2
    // seconds of a case, so it never slows down for its arrival while being measured.
    follower.target = {0, 0, 28.f};
    EXPECT_FLOAT_EQ(follower.speed, c.speed);
    fresh.advance(1.f);  // land, find the path, turn onto it
    EXPECT_NEAR(measuredSpeed(fresh, follower), c.speed, 0.05f * c.speed);
    follower.RobotGotHurt();
    fresh.advance(0.2f);
    // The hurt speed is 1 in every round, not a share of the round speed. The slowdown has to
    // outlast the 0.2 seconds of settling and the second of measuring.
    EXPECT_NEAR(measuredSpeed(fresh, follower), 1.f, 0.05f);
  }
}

TEST_F(PathFollowerTest, MovesWhereItFacesWithAtLeastFivePercentOfItsSpeed) {
  arena();
  round(4);  // speed sqrt(8)
  PathFollower& follower = robotAt({0, 0, 0}, {0, 0, 10});
  ctx.advance(1.f);
  ASSERT_TRUE(follower.path);
  struct Case {
    float yawFromPath;  // degrees between the robot's facing and the path
    float share;        // of the full speed
  };
  // The share is the cosine of the angle with a floor of 0.05: 60 degrees gives 0.5, while 90
  // degrees (cosine 0) and 135 degrees (cosine -0.71) are both raised to 0.05, so a robot facing
  // away still creeps forward as it turns.
  for (const Case c : {Case{0, 1.f}, Case{60, 0.5f}, Case{90, 0.05f}, Case{135, 0.05f}, Case{180, 0.05f}}) {
    SCOPED_TRACE("facing " + std::to_string(c.yawFromPath) + " degrees off the path");
    const Vec3 feet = follower.GetFeetPosition();
    // Called for its side effect: it brings targetDirection up to date for these feet. The facing
    // is then set relative to that direction, and the second call gives the velocity under test.
    follower.CalculateVelocity(feet);
    const Vec3 along = engine::normalized(follower.targetDirection);
    ASSERT_GT(engine::magnitude(along), 0.5f);
    follower.transform().setRotation(engine::angleAxis(c.yawFromPath, engine::kUp) * engine::lookRotation(along));
    const Vec3 v = follower.CalculateVelocity(feet);
    EXPECT_NEAR(engine::magnitude(v), follower.speed * c.share, 0.02f * follower.speed);
    EXPECT_GT(engine::dot(engine::normalized(v), follower.transform().forward()), 0.999f) << "moves along its facing";
  }
}

TEST_F(PathFollowerTest, StopsWithinTheEndDistanceAndReportsTheTargetReached) {
  arena();
  round(3);
  const Vec3 goal{3.f, 0, 6.f};
  PathFollower& follower = robotAt({-2.f, 0, -1.f}, goal);
  ctx.advance(6.f);
  ASSERT_TRUE(follower.TargetReached());
  // Distance is taken to the last waypoint, not to the goal, since a path on a scanned graph need
  // not end exactly at the requested point.
  const Vec3 end = follower.waypoints().back();
  EXPECT_LE(engine::distance(flat(follower.GetFeetPosition()), flat(end)), follower.endReachedDistance + 0.02f);
  const Vec3 resting = follower.GetFeetPosition();
  ctx.advance(1.f);  // more searches to the same target change nothing
  EXPECT_TRUE(follower.TargetReached());
  EXPECT_LT(engine::distance(resting, follower.GetFeetPosition()), 0.01f);
  EXPECT_EQ(follower.CalculateVelocity(follower.GetFeetPosition()), engine::kZero);
}

TEST_F(PathFollowerTest, WalksAroundAWallThroughTheGap) {
  arena({.dividingWall = true});
  round(5);
  const Vec3 goal{-5.f, 0, 5.f};
  PathFollower& follower = robotAt({-5.f, 0, -5.f}, goal);
  float eastmost = -100.f;
  bool crossedInTheWall = false;
  for (int i = 0; i < 60 * 20 && !follower.TargetReached(); ++i) {
    ctx.step(1);
    const Vec3 feet = follower.GetFeetPosition();
    eastmost = std::max(eastmost, feet.x);
    // The wall runs along z = 0 with its gap at x 6 to 9, so feet near z = 0 at another x would be
    // inside it. Sampling every frame leaves no way to slip past the check: at about 3.2 units a
    // second a frame covers 0.05 units, and the band is one unit deep.
    if (std::fabs(feet.z) < 0.5f && (feet.x < 6.f || feet.x > 9.f)) crossedInTheWall = true;
  }
  EXPECT_TRUE(follower.TargetReached());
  EXPECT_LT(engine::distance(flat(follower.GetFeetPosition()), flat(goal)), 0.5f);
  EXPECT_GT(eastmost, 6.f) << "the way round leads through the gap at x 6..9";
  EXPECT_FALSE(crossedInTheWall);
}

TEST_F(PathFollowerTest, AFailedSearchIsReleasedAndTheOldPathKept) {
  arena({.dividingWall = true});
  round(2);
  // The first goal is one unit away and on the graph, which gives the follower a good path to keep
  // when the next search fails.
  PathFollower& follower = robotAt({-5.f, 0, -5.f}, {-4.f, 0, -5.f});
  ctx.advance(1.f);
  ASSERT_TRUE(follower.path);
  const nav::PathPtr kept = follower.path;
  // Far off the graph: no walkable cell near the end point.
  follower.target = {500.f, 0, 500.f};
  auto* seeker = follower.getComponent<nav::Seeker>();
  ctx.advance(1.f);
  ASSERT_TRUE(seeker->lastPath());
  EXPECT_TRUE(seeker->lastPath()->error());
  EXPECT_EQ(seeker->lastPath()->claimCount(), 0) << "a failed result is not held";
  EXPECT_EQ(follower.path, kept);
  EXPECT_TRUE(follower.canSearchAgain);
}

TEST_F(PathFollowerTest, ARobotWithoutATargetYetHoldsItsPlace) {
  arena();
  round(6);
  // Spawned directly, because robotAt would set a target.
  engine::GameObject& robot = test::spawnRobot(ctx, {7.f, 0, -9.f});
  ctx.advance(1.5f);
  EXPECT_LT(engine::distance(flat(robot.transform().position()), Vec3(7.f, 0, -9.f)), 0.05f);
}

TEST_F(PathFollowerTest, DisablingDropsThePathAndStopsSearching) {
  arena();
  round(2);
  PathFollower& follower = robotAt({0, 0, 0}, {0, 0, 8});
  ctx.advance(1.f);
  ASSERT_TRUE(follower.path);
  // This second pointer lets the claim be checked after the follower has emptied its own.
  const nav::PathPtr held = follower.path;
  follower.setEnabled(false);
  EXPECT_FALSE(follower.path);
  EXPECT_FALSE(held->claimedBy(&follower));
  const double lastRequest = follower.lastRepath;
  ctx.advance(2.f);
  EXPECT_EQ(follower.lastRepath, lastRequest) << "a disabled follower asks for no more paths";
}

}  // namespace
}  // namespace bh
