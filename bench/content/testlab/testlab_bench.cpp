// What the content costs: building TestLab on a client (objects, colliders,
// the walkable grid's scan on the first frame), a robot from its template,
// and a second of a two-client match with robots and bots.
#include <benchmark/benchmark.h>

#include "app/game/bot_brain.h"
#include "app/game/component_catalog.h"
#include "app/game/local_match.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "content/textures/game_materials.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/path_service.h"

namespace {

using namespace bh;

struct Content {
  content::ComponentRegistry registry;
  content::ContentLibrary library;
  Content() {
    game::registerGameComponents(registry);
    engine::GameContext scratch("load");
    scratch.log().setEcho(false);
    library.load(content::ContentLibrary::defaultDirectory(), scratch.log());
  }
};

void BM_LoadTestLab(benchmark::State& state) {
  Content content;
  engine::GameContext ctx("bench");
  ctx.log().setEcho(false);
  content::registerGameMaterials(ctx);
  content.library.install(ctx, content.registry);
  nav::PathService::of(ctx).setWorkerThreads(0);
  int other = engine::kSceneLobby;
  for (auto _ : state) {
    ctx.scenes().loadScene(engine::kSceneTestLab);
    ctx.frame(1.f / 60.f);  // builds the scene
    ctx.frame(1.f / 60.f);  // first frame: starts, scans the grid
    state.PauseTiming();
    ctx.scenes().loadScene(other);
    ctx.frame(1.f / 60.f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadTestLab)->Unit(benchmark::kMillisecond);

void BM_InstantiateRobot(benchmark::State& state) {
  Content content;
  engine::GameContext ctx("bench");
  ctx.log().setEcho(false);
  content::registerGameMaterials(ctx);
  content.library.install(ctx, content.registry);
  const char* path = state.range(0) ? "RobotBoss" : "Robot";
  for (auto _ : state) {
    engine::GameObject* robot = ctx.templates().instantiate(path, {0, 0, 0}, engine::identityRotation());
    benchmark::DoNotOptimize(robot);
    state.PauseTiming();
    engine::destroy(*robot);
    ctx.frame(1.f / 60.f);
    state.ResumeTiming();
  }
  state.SetLabel(path);
}
BENCHMARK(BM_InstantiateRobot)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One second of game time (60 frames of the server and both clients) in
// round 1's fight, robots walking and bots shooting.
void BM_MatchSecond(benchmark::State& state) {
  game::MatchOptions options;
  options.clients = 2;
  options.seed = 5;
  int n = 0;
  options.onClientCreated = [&](game::GameClient& c) {
    c.context().log().setEcho(false);
    game::BotBrain::addTo(c.context(), 40 + static_cast<std::uint64_t>(++n));
  };
  game::LocalMatch match(options);
  if (!match.connectAll() || !match.loadMap("TestLab")) {
    state.SkipWithError("the match did not start");
    return;
  }
  engine::GameContext& ctx = match.client(0).context();
  match.runUntil([&] { return RobotController::CurrentRound(ctx) >= 1; }, 10.0);
  match.runUntil([] { return false; }, 12.0);  // into the fight
  for (auto _ : state) match.step(60);
  state.SetLabel("round " + std::to_string(RobotController::CurrentRound(ctx)));
}
BENCHMARK(BM_MatchSecond)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
