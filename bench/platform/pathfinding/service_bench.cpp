// The path service in a frame: a full rescan of a 256 x 256 map from its
// physics world, and a dozen robots re-planning twice a second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "platform/engine/context.h"
#include "platform/pathfinding/grid_search.h"
#include "platform/pathfinding/path_service.h"
#include "platform/pathfinding/seeker.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "tests/platform/pathfinding/grid_fixture.h"

namespace {

using namespace bh;
using engine::Vec3;

constexpr int kFloor = 8;
constexpr int kWalls = 9;

// The rooms-and-crates layout as colliders: a floor, and a box per blocked
// run of cells in each row (about 5,000 boxes).
void buildMap(engine::GameContext& ctx, const nav::GridGraph& layout) {
  auto& floor = ctx.createObject("Floor");
  floor.setLayer(kFloor);
  floor.transform().setPosition({128, -0.5f, 128});
  floor.addComponent<physics::BoxCollider>().setSize({256, 1, 256});
  for (int z = 0; z < layout.depth(); ++z) {
    int x = 0;
    while (x < layout.width()) {
      if (layout.walkable(x, z)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < layout.width() && !layout.walkable(x, z)) ++x;
      auto& o = ctx.createObject("Block");
      o.setLayer(kWalls);
      o.transform().setPosition({0.5f * (start + x), 1.f, z + 0.5f});
      o.addComponent<physics::BoxCollider>().setSize({float(x - start), 2.f, 1.f});
    }
  }
}

nav::GridSettings mapSettings() {
  nav::GridSettings s;
  s.center = {128, 0, 128};
  s.width = 256;
  s.depth = 256;
  s.cellSize = 1.f;
  s.minHeight = -1.f;
  s.maxHeight = 4.f;
  s.walkableMask = physics::layerMask({kFloor});
  s.obstacleMask = physics::layerMask({kWalls});
  return s;
}

void BM_FullRescan256(benchmark::State& state) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  auto layout = nav::testing::roomsGraph(256, 32, 0.2f, 42);
  buildMap(ctx, *layout);
  auto& service = nav::PathService::of(ctx);
  service.configure(mapSettings());
  for (auto _ : state) service.scanAll();
  auto graph = service.graph();
  int walkable = 0;
  for (int i = 0; i < graph->cellCount(); ++i) walkable += graph->walkable(i);
  state.counters["colliders"] = static_cast<double>(physics::Physics::of(ctx).colliderCount());
  state.counters["walkable"] = walkable;
}
BENCHMARK(BM_FullRescan256)->Unit(benchmark::kMillisecond)->Iterations(5);

// A door opening or closing: its 4 x 1 blocker toggled, then scan(),
// which rescans only the cells under the colliders that changed and then
// rebuilds regions and jump tables.
void BM_DoorToggleThenScan256(benchmark::State& state) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  auto layout = nav::testing::roomsGraph(256, 32, 0.2f, 42);
  buildMap(ctx, *layout);
  auto& door = ctx.createObject("DoorBlocker");
  door.setLayer(kWalls);
  door.transform().setPosition({64, 1, 96});
  door.addComponent<physics::BoxCollider>().setSize({4, 2, 1});
  auto& service = nav::PathService::of(ctx);
  service.configure(mapSettings());
  service.scan();
  for (auto _ : state) {
    door.setActive(!door.activeSelf());
    service.scan();
  }
  state.counters["full_scans"] = service.lastScanWasFull() ? 1 : 0;
}
BENCHMARK(BM_DoorToggleThenScan256)->Unit(benchmark::kMillisecond)->Iterations(20);

// Twelve robots, each with a Seeker asking for a path from where it stands
// to a random target every 0.5 s of game time, 10 s of game time in frames
// of 1/60 s. Counters: main-thread milliseconds per 100 ms of game time
// spent in the frames (requests, delivery and callbacks; a frame never waits
// for the workers, which get the rest of each 16 ms frame, here untimed
// between frames) and the worker's search milliseconds per 100 ms for the
// same requests, timed on one thread.
class Replanner : public engine::Component {
 public:
  std::vector<Vec3>* spots = nullptr;
  size_t next = 0;
  int delivered = 0;
  nav::PathPtr held;
  void onStart() override {
    seeker_ = getComponent<nav::Seeker>();
    invokeRepeating([this] { replan(); }, 0.5f * random().value(), 0.5f);
  }
  void replan() {
    if (!seeker_->isDone()) return;
    const Vec3 from = transform().position();
    const Vec3 to = (*spots)[next++ % spots->size()];
    seeker_->startPath(from, to, [this](const nav::PathPtr& p) {
      ++delivered;
      if (held) held->release(this);
      p->claim(this);
      held = p;
      if (!p->vectorPath().empty()) transform().setPosition(p->vectorPath()[p->vectorPath().size() / 2]);
    });
  }

 private:
  nav::Seeker* seeker_ = nullptr;
};

void BM_DozenRobotsReplanning(benchmark::State& state) {
  auto layout = nav::testing::roomsGraph(256, 32, 0.2f, 42);
  std::vector<Vec3> spots;
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> cell(0, layout->cellCount() - 1);
  while (spots.size() < 500) {
    const int c = cell(rng);
    if (layout->walkable(c) && layout->region(c) == layout->region(layout->index(16, 16))) {
      spots.push_back(layout->cellCenter(c));
    }
  }
  double mainMs = 0, gameSeconds = 0;
  long deliveredTotal = 0;
  for (auto _ : state) {
    engine::GameContext ctx;
    ctx.log().setEcho(false);
    auto& service = nav::PathService::of(ctx);
    service.pathfinder().setGraph(layout);
    std::vector<Replanner*> robots;
    for (int i = 0; i < 12; ++i) {
      auto& o = ctx.createObject("Robot");
      o.transform().setPosition(spots[i]);
      o.addComponent<nav::Seeker>();
      auto& r = o.addComponent<Replanner>();
      r.spots = &spots;
      r.next = static_cast<size_t>(i * 37);
      robots.push_back(&r);
    }
    for (int f = 0; f < 600; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      ctx.frame(1.f / 60.f);
      const auto t1 = std::chrono::steady_clock::now();
      mainMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
      service.waitForWorkers();
    }
    gameSeconds += 10.0;
    service.waitForWorkers();
    ctx.frame(1.f / 60.f);
    for (auto* r : robots) deliveredTotal += r->delivered;
  }
  // The same number of searches, timed on one thread.
  nav::GridSearch search;
  std::vector<int> cells;
  const long searches = deliveredTotal;
  const auto s0 = std::chrono::steady_clock::now();
  for (long i = 0; i < searches; ++i) {
    const Vec3 a = spots[static_cast<size_t>(i) % spots.size()];
    const Vec3 b = spots[static_cast<size_t>(i * 37 + 11) % spots.size()];
    search.findPath(*layout, layout->nearestWalkable(a), layout->nearestWalkable(b), cells);
  }
  const auto s1 = std::chrono::steady_clock::now();
  const double per100 = gameSeconds * 10.0;
  state.counters["main_ms_per_100ms"] = mainMs / per100;
  state.counters["worker_ms_per_100ms"] = std::chrono::duration<double, std::milli>(s1 - s0).count() / per100;
  state.counters["searches_per_s"] = static_cast<double>(deliveredTotal) / gameSeconds;
}
BENCHMARK(BM_DozenRobotsReplanning)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
