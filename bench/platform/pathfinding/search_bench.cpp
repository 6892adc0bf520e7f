// Search cost on a 256 x 256 grid with obstacles: median and 99th
// percentile microseconds per search between random cells of the main
// region, for plain A* and jump-point search, on one thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <random>

#include "platform/pathfinding/grid_search.h"
#include "tests/platform/pathfinding/grid_fixture.h"

namespace {

using namespace bh::nav;

struct Pairs {
  std::shared_ptr<GridGraph> graph;
  std::vector<std::pair<int, int>> pairs;
};

Pairs makePairs(std::shared_ptr<GridGraph> graph) {
  {
    Pairs out;
    out.graph = std::move(graph);
    // Pairs inside the largest region, so every search finds a path.
    std::vector<int> regionSize(static_cast<size_t>(out.graph->regionCount() + 1), 0);
    for (int i = 0; i < out.graph->cellCount(); ++i) regionSize[out.graph->region(i)] += 1;
    regionSize[0] = 0;
    const uint32_t main = static_cast<uint32_t>(std::max_element(regionSize.begin(), regionSize.end()) - regionSize.begin());
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(0, out.graph->cellCount() - 1);
    while (out.pairs.size() < 2000) {
      const int a = cell(rng), b = cell(rng);
      if (out.graph->region(a) == main && out.graph->region(b) == main) out.pairs.emplace_back(a, b);
    }
    return out;
  }
}

// Rooms of 32 cells with door gaps and crates on a fifth of the floor: the
// shape of a map.
const Pairs& roomPairs() {
  static const Pairs p = makePairs(bh::nav::testing::roomsGraph(256, 32, 0.2f, 42));
  return p;
}
// A fifth of the cells blocked at random: the worst case for jump points.
const Pairs& noisePairs() {
  static const Pairs p = makePairs(bh::nav::testing::randomGraph(256, 0.2f, 42));
  return p;
}

// CPU time of this thread: a search preempted by other processes on a busy
// machine is not charged for the time it did not run.
double threadMicros() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

void runSearches(benchmark::State& state, const Pairs& p, SearchMethod method) {
  GridSearch search;
  std::vector<int> cells;
  std::vector<double> micros, cpuMicros;
  micros.reserve(p.pairs.size());
  cpuMicros.reserve(p.pairs.size());
  size_t next = 0;
  long expanded = 0;
  for (auto _ : state) {
    const auto& [a, b] = p.pairs[next++ % p.pairs.size()];
    const double c0 = threadMicros();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = search.findPath(*p.graph, a, b, cells, method);
    const auto t1 = std::chrono::steady_clock::now();
    cpuMicros.push_back(threadMicros() - c0);
    benchmark::DoNotOptimize(ok);
    expanded += search.lastExpanded();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  std::sort(cpuMicros.begin(), cpuMicros.end());
  const auto at = [](const std::vector<double>& v, size_t percent) {
    return v[std::min(v.size() - 1, v.size() * percent / 100)];
  };
  if (!micros.empty()) {
    state.counters["median_us"] = at(micros, 50);
    state.counters["p99_us"] = at(micros, 99);
    state.counters["cpu_median_us"] = at(cpuMicros, 50);
    state.counters["cpu_p99_us"] = at(cpuMicros, 99);
    state.counters["expanded"] = static_cast<double>(expanded) / static_cast<double>(micros.size());
  }
}

void BM_AStar256Rooms(benchmark::State& state) { runSearches(state, roomPairs(), SearchMethod::AStar); }
void BM_JumpPoint256Rooms(benchmark::State& state) { runSearches(state, roomPairs(), SearchMethod::JumpPoint); }
void BM_AStar256Noise(benchmark::State& state) { runSearches(state, noisePairs(), SearchMethod::AStar); }
void BM_JumpPoint256Noise(benchmark::State& state) { runSearches(state, noisePairs(), SearchMethod::JumpPoint); }

BENCHMARK(BM_AStar256Rooms)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpPoint256Rooms)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStar256Noise)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpPoint256Noise)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
