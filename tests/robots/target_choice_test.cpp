// The choice of target: the nearest standing player, ties to the one the
// tag search finds first, the "DefaultTarget" when nobody stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "robots/path_follower.h"
#include "robots/robot_target.h"
#include "tests/robots/robot_world.h"

namespace bh {
namespace {

using engine::Vec3;

struct Candidate {
  Vec3 position;
  const char* tag = "Player";
};

struct ChoiceCase {
  std::string name;
  std::vector<Candidate> candidates;  // in creation order, which is the tag search's order
  Vec3 expected;
};

// Outside a room RobotTarget steers its own robot, so the choice shows
// without a network; the master's broadcast is tested with several clients.
class TargetChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TargetChoiceTest, ChoosesTheNearestStandingPlayer) {
  engine::GameContext ctx("robots", 3);
  ctx.log().setEcho(std::getenv("BH_TEST_ECHO") != nullptr);
  test::buildArena(ctx);
  ctx.createObject("Home").setTag("DefaultTarget");
  ctx.scenes().findWithTag("DefaultTarget")->transform().setPosition({-12, 0, -12});
  for (const Candidate& c : GetParam().candidates) test::addPlayer(ctx, c.position, kLayerNetworkPlayer, c.tag);
  engine::GameObject& robot = test::spawnRobot(ctx, {0, 0, 0}, {.robotTarget = true});
  auto* chooser = robot.getComponent<RobotTarget>();
  chooser->target = {99, 99, 99};
  GameController::shared(ctx).onPathTick.raise();
  EXPECT_EQ(chooser->Target(), GetParam().expected);
  EXPECT_EQ(robot.getComponent<PathFollower>()->target, GetParam().expected) << "the follower walks there";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetChoiceTest,
    ::testing::Values(
        ChoiceCase{"Nearest", {{{6, 0, 0}}, {{0, 0, 4}}, {{-5, 0, 0}}}, {0, 0, 4}},
        ChoiceCase{"TieGoesToTheEarlierCandidate", {{{3, 0, 4}}, {{-4, 0, 3}}, {{0, 0, 5}}}, {3, 0, 4}},
        ChoiceCase{"TieGoesToTheEarlierCandidateInEitherOrder", {{{-4, 0, 3}}, {{3, 0, 4}}}, {-4, 0, 3}},
        ChoiceCase{"HeightCounts", {{{0, 4, 0}}, {{3, 0, 0}}}, {3, 0, 0}},
        ChoiceCase{"DownedPlayersAreNoCandidates", {{{1, 0, 0}, "DownedPlayer"}, {{9, 0, 0}}}, {9, 0, 0}},
        ChoiceCase{"AllDownedWalksToTheDefaultTarget", {{{1, 0, 0}, "DownedPlayer"}, {{2, 0, 0}, "DownedPlayer"}},
                   {-12, 0, -12}},
        ChoiceCase{"NobodyAtAllWalksToTheDefaultTarget", {}, {-12, 0, -12}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// One player at (5, 0, 0) and a robot at the origin that has made its first choice.
class TargetChoiceTiming : public ::testing::Test {
 protected:
  TargetChoiceTiming() : ctx("robots", 3) {
    ctx.log().setEcho(false);
    test::buildArena(ctx);
    player = &test::addPlayer(ctx, {5, 0, 0});
    chooser = test::spawnRobot(ctx, {0, 0, 0}, {.robotTarget = true}).getComponent<RobotTarget>();
    ctx.step(2);  // the first choice is made when the chooser starts
  }
  engine::GameContext ctx;
  engine::GameObject* player = nullptr;
  RobotTarget* chooser = nullptr;
};

TEST_F(TargetChoiceTiming, TheTargetIsWhereThePlayerStoodAtTheLastTick) {
  EXPECT_EQ(chooser->Target(), Vec3(5, 0, 0));
  player->transform().setPosition({-5, 0, 3});
  ctx.step(30);
  EXPECT_EQ(chooser->Target(), Vec3(5, 0, 0)) << "no new choice between ticks";
  GameController::shared(ctx).onPathTick.raise();
  EXPECT_EQ(chooser->Target(), Vec3(-5, 0, 3));
}

TEST_F(TargetChoiceTiming, ADisabledChooserNoLongerFollowsTheTick) {
  chooser->setEnabled(false);
  player->transform().setPosition({-5, 0, 3});
  GameController::shared(ctx).onPathTick.raise();
  EXPECT_EQ(chooser->Target(), Vec3(5, 0, 0));
}

}  // namespace
}  // namespace bh
