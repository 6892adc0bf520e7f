// What robots cost per frame: many robots walking their paths on a real
// physics floor, one velocity step of a follower, one target choice.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/path_service.h"
#include "robots/path_follower.h"
#include "robots/robot_target.h"
#include "tests/robots/robot_world.h"

namespace bh {
namespace {

using engine::Vec3;

void startRound(engine::GameContext& ctx, int round) {
  auto& director = ctx.createObject("Controller").addComponent<RobotController>();
  ctx.step(1);
  RobotController::shared(ctx).joinedThisRound = false;
  director.CalculateRobotStats(round);
}

// N robots spread over a 60 x 60 floor with a dividing wall, each walking
// to a point on the far side; one frame of 1/60 s with everything they do
// (paths searched inside the frame, character moves, attack checks).
void BM_RobotsWalking(benchmark::State& state) {
  engine::GameContext ctx("bench", 1);
  ctx.log().setEcho(false);
  test::buildArena(ctx, {.size = 60.f, .dividingWall = true});
  startRound(ctx, 10);
  const int n = static_cast<int>(state.range(0));
  std::vector<PathFollower*> followers;
  for (int i = 0; i < n; ++i) {
    const float x = -25.f + 50.f * static_cast<float>(i % 8) / 7.f;
    const float z = -5.f - 3.f * static_cast<float>(i / 8);
    auto& robot = test::spawnRobot(ctx, {x, 0, z});
    auto* f = robot.getComponent<PathFollower>();
    f->target = {-x * 0.5f, 0, 20.f};
    followers.push_back(f);
  }
  ctx.advance(1.f);
  int frames = 0;
  for (auto _ : state) {
    ctx.frame(1.f / 60.f);
    if (++frames % 600 == 0) {
      state.PauseTiming();
      for (auto* f : followers) f->target = {-f->target.x, 0, -f->target.z};
      state.ResumeTiming();
    }
  }
  state.counters["robots"] = n;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RobotsWalking)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_CalculateVelocity(benchmark::State& state) {
  engine::GameContext ctx("bench", 1);
  ctx.log().setEcho(false);
  test::buildArena(ctx, {.size = 60.f, .dividingWall = true});
  startRound(ctx, 10);
  auto& robot = test::spawnRobot(ctx, {-20, 0, -20});
  auto* f = robot.getComponent<PathFollower>();
  f->target = {-20, 0, 20};
  ctx.advance(1.f);
  const Vec3 feet = f->GetFeetPosition();
  for (auto _ : state) benchmark::DoNotOptimize(f->CalculateVelocity(feet));
  state.counters["waypoints"] = static_cast<double>(f->waypoints().size());
}
BENCHMARK(BM_CalculateVelocity);

void BM_TargetChoice(benchmark::State& state) {
  engine::GameContext ctx("bench", 1);
  ctx.log().setEcho(false);
  test::buildArena(ctx);
  for (int i = 0; i < 4; ++i) test::addPlayer(ctx, {2.f * i, 0, 5.f});
  // Scene objects the tag search walks past, as in a map.
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) ctx.createObject("Prop");
  auto& robot = test::spawnRobot(ctx, {0, 0, 0}, {.robotTarget = true});
  ctx.step(2);
  auto* chooser = robot.getComponent<RobotTarget>();
  for (auto _ : state) chooser->SetNearestPlayer();
  state.counters["objects"] = static_cast<double>(ctx.objectCount());
}
BENCHMARK(BM_TargetChoice)->Arg(100)->Arg(2000);

}  // namespace
}  // namespace bh
