/*
 * Runs several game clients in one local match and gives tests a robot they can inspect on each of
 * them. start installs a callback that prepares a client's world, templates, round statistics and
 * score as it is created, before it connects. The members for health, speed and the mid-round mark
 * feed that callback, so a client joining later gets the values last set. spawn returns a view id,
 * which copy turns into one client's own object. start has to come first, since the other calls
 * work on the match it creates.
 */
#include "tests/robots/robot_match.h"

#include <cstdlib>

#include "core/player_score.h"
#include "core/robot_controller.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"

namespace bh::test {

RobotMatch::~RobotMatch() {
  // Without this, members would be destroyed in reverse order and the logs would go first.
  // Resetting the match here keeps each client's log capture in place while that client shuts
  // down.
  match.reset();
  logs.clear();
}

void RobotMatch::start(int count, ArenaOptions arena) {
  arena_ = arena;
  game::MatchOptions options;
  options.clients = count;
  // Runs for clients added by join as well. It reads the members when it is called, not when start
  // is, so a late client sees the latest roundStats.
  options.onClientCreated = [this](game::GameClient& c) {
    engine::GameContext& ctx = c.context();
    ctx.log().setEcho(std::getenv("BH_TEST_ECHO") != nullptr);
    logs.push_back(std::make_unique<engine::CapturedLog>(ctx.log()));
    buildArena(ctx, arena_);
    addRobotTemplate(ctx, kRobotTemplate);
    addRobotTemplate(ctx, kBossTemplate, {.boss = true});
    auto& rounds = RobotController::shared(ctx);
    rounds.robotHealthThisRound = health_;
    rounds.BossHealthThisRound = bossHealth_;
    rounds.robotSpeedThisRound = speed_;
    rounds.joinedThisRound = nextJoinsMidRound_;
    ctx.createObject("Score").addComponent<PlayerScore>();
  };
  match = std::make_unique<game::LocalMatch>(options);
  ASSERT_TRUE(match->connectAll());
  step(2);
}

engine::GameContext& RobotMatch::join(bool midRound) {
  // The creation callback reads this mark during addClient. It is lowered right after, so the next
  // client is an ordinary one again.
  nextJoinsMidRound_ = midRound;
  engine::GameContext& ctx = match->addClient().context();
  nextJoinsMidRound_ = false;
  step(3);
  return ctx;
}

void RobotMatch::roundStats(float health, float bossHealth, float speed) {
  // Kept for clients still to come; the loop below updates those already here.
  health_ = health;
  bossHealth_ = bossHealth;
  speed_ = speed;
  for (int i = 0; i < clients(); ++i) {
    auto& rounds = RobotController::shared(client(i));
    rounds.robotHealthThisRound = health;
    rounds.BossHealthThisRound = bossHealth;
    rounds.robotSpeedThisRound = speed;
  }
}

void RobotMatch::roundStats(int round) {
  // The round director's own formula, taken from a director on a scratch context.
  engine::GameContext scratch("stats");
  scratch.log().setEcho(false);
  auto& director = scratch.createObject("Controller").addComponent<RobotController>();
  director.CalculateRobotStats(round);
  const auto& s = RobotController::shared(scratch);
  roundStats(s.robotHealthThisRound, s.BossHealthThisRound, s.robotSpeedThisRound);
}

int RobotMatch::spawn(engine::Vec3 feet, const char* path) {
  game::GameClient* master = match->master();
  EXPECT_NE(master, nullptr);
  // EXPECT lets the function go on, and ASSERT cannot be used in one that returns a value. Failure
  // is therefore returned as 0, which is not a valid view id.
  if (!master) return 0;
  engine::GameObject* robot = master->network().instantiateRoomObject(path, feet, engine::identityRotation());
  EXPECT_NE(robot, nullptr);
  if (!robot) return 0;
  auto* view = robot->getComponent<net::NetworkView>();
  // Waits up to three seconds of game time for the robot to have an id and a copy on each client.
  const bool everywhere = runUntil(
      [&] {
        if (view->viewId() <= 0) return false;
        for (int i = 0; i < clients(); ++i)
          if (!copy(i, view->viewId())) return false;
        return true;
      },
      3.0);
  EXPECT_TRUE(everywhere) << "the robot reached every client";
  return view->viewId();
}

engine::GameObject* RobotMatch::copy(int i, int viewId) {
  net::NetworkView* view = net::Network::of(client(i)).findView(viewId);
  // An object already destroyed but still registered under its id counts as gone.
  return view && !view->gameObject().destroyed() ? &view->gameObject() : nullptr;
}

PlayerScore& RobotMatch::score(int i) {
  return *client(i).scenes().findWithTag("PlayerScore")->getComponent<PlayerScore>();
}

}  // namespace bh::test
