// The standing a stored total gives (the level walk is linear in the level,
// a few thousand steps for the largest totals), and adding a match's
// experience through the real encrypted preferences store.
#include <benchmark/benchmark.h>

#include <limits>

#include "core/client_stores.h"
#include "platform/engine/context.h"
#include "platform/store/scratch_dir.h"
#include "progression/level_controller.h"

namespace {

void BM_RankFor(benchmark::State& state) {
  bh::engine::GameContext context("bench");
  context.log().setEcho(false);
  bh::LevelController& levels = context.createObject("Levels").addComponent<bh::LevelController>();
  const auto total = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(levels.RankFor(total));
}
BENCHMARK(BM_RankFor)->Arg(1501)->Arg(3532751)->Arg(25096251)->Arg(std::numeric_limits<std::int32_t>::max());

void BM_AddXP(benchmark::State& state) {
  bh::store::ScratchDir dir("bh-level-bench");
  bh::engine::GameContext context("bench");
  context.log().setEcho(false);
  bh::openClientStores(context, dir.path());
  bh::LevelController& levels = context.createObject("Levels").addComponent<bh::LevelController>();
  context.step();
  for (auto _ : state) levels.AddXP(1);
}
BENCHMARK(BM_AddXP)->Unit(benchmark::kMicrosecond);

}  // namespace
