// Cost of the round director's fixed step (kill check and spawn pacing,
// which counts the live robots by tag) and of a whole match frame of the
// director, its spawn points and the game controller, by the number of
// objects in the scene.
#include <benchmark/benchmark.h>

#include "core/game_controller.h"
#include "core/map_controller.h"
#include "core/robot_controller.h"
#include "core/spawner.h"
#include "platform/engine/context.h"

namespace {

using namespace bh;

struct Match {
  explicit Match(int sceneObjects) {
    context.log().setEcho(false);
    engine::GameObject& controller = context.createObject("Controller");
    controller.setTag("Controller");
    controller.addComponent<MapController>();
    director = &controller.addComponent<RobotController>();
    controller.addComponent<GameController>();
    for (int i = 0; i < 8; ++i) {
      engine::GameObject& p = context.createObject("SpawnPoint");
      p.setTag("SpawnPoint");
      p.addComponent<Spawner>().spawnArea = 1;
    }
    // Eleven live robots (one short of the limit) among the level's other objects.
    for (int i = 0; i < 11; ++i) context.createObject("Robot").setTag("Robot");
    for (int i = 0; i < sceneObjects; ++i) context.createObject("Wall").setTag(i % 3 ? "Env" : "Untagged");
    context.step();
    director->roundStateForTesting().roundActive = true;
    director->roundStateForTesting().enemyAmountThisRound = 1 << 30;
    director->spawnDelay = 0.f;  // an attempt every step
  }
  engine::GameContext context{"bench"};
  RobotController* director = nullptr;
};

void BM_DirectorFixedStep(benchmark::State& state) {
  Match m(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    m.director->roundStateForTesting().spawnsThisRound = 0;
    m.director->roundStateForTesting().timeStamp = -1;  // the attempt is due
    m.director->onFixedUpdate();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectorFixedStep)->Arg(100)->Arg(1000)->Arg(5000);

void BM_MatchFrame(benchmark::State& state) {
  Match m(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    m.director->roundStateForTesting().spawnsThisRound = 0;
    m.context.frame(1.f / 60.f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchFrame)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace
