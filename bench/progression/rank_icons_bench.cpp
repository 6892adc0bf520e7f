// Drawing the thirteen rank icons (once per process) and adding them to a
// client's material library (every client, at start-up).
#include <benchmark/benchmark.h>

#include "content/textures/rank_icons.h"
#include "platform/render/material_library.h"

namespace {

void BM_DrawRankIcons(benchmark::State& state) {
  for (auto _ : state)
    for (int band = 0; band < bh::content::kRankIconCount; ++band) benchmark::DoNotOptimize(bh::content::makeRankIcon(band));
}
BENCHMARK(BM_DrawRankIcons)->Unit(benchmark::kMillisecond);

void BM_RegisterRankIcons(benchmark::State& state) {
  for (auto _ : state) {
    bh::render::MaterialLibrary library;
    bh::content::registerRankIcons(library);
    benchmark::DoNotOptimize(library);
  }
}
BENCHMARK(BM_RegisterRankIcons)->Unit(benchmark::kMicrosecond);

}  // namespace
