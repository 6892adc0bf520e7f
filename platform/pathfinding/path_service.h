#pragma once
// The path-finding service of one game context: the map's grid settings,
// the scanned graph, the search workers and the delivery of results. Each
// frame, before any game code runs, finished searches call back on the main
// thread. PathService::of(context) creates it (one worker) and registers it
// as a system of the context.
//
// scan() builds the graph from the physics world now (the map's colliders
// must be enabled) and swaps it in; searches still running finish on the
// graph they started with. Doors call it again once their blocker is gone:
// then only the cells under colliders that changed since the last scan are
// scanned again (the physics change journal tells which), which gives the
// same graph as a full scan in a fraction of the time.

#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/system.h"
#include "platform/pathfinding/grid_graph.h"
#include "platform/pathfinding/pathfinder.h"

namespace bh::engine {
class GameContext;
}

namespace bh::nav {

class PathService final : public engine::System {
 public:
  static PathService& of(engine::GameContext& context);

  explicit PathService(engine::GameContext& context, int workerThreads = 1);
  ~PathService() override;

  engine::GameContext& context() const { return context_; }
  Pathfinder& pathfinder() { return *pathfinder_; }

  // The grid of the current map; takes effect at the next scan().
  void configure(const GridSettings& settings);
  const GridSettings& settings() const { return settings_; }
  bool configured() const { return configured_; }
  // Brings the graph up to date with the physics world: a full scan the
  // first time, after configure() and when too much changed; otherwise the
  // cells under the colliders that changed since the last scan. Returns
  // false (and logs why) when no grid is configured.
  bool scan();
  // A full scan, whatever changed.
  bool scanAll();
  // How the last scan() went: every cell, or only the changed ones.
  bool lastScanWasFull() const { return lastScanFull_; }
  // Rescans only the cells touching a world-space box (say, the bounds of a
  // door's blocker) and keeps the rest of the current graph: a few
  // milliseconds instead of a full scan. Falls back to scanAll() without a graph.
  bool scanRegion(engine::Vec3 min, engine::Vec3 max);
  // Drops the graph (a map without path-finding): requests fail with NoGraph.
  void clearGraph();
  std::shared_ptr<const GridGraph> graph() const { return pathfinder_->graph(); }

  // Replaces the worker pool; refused (false, logged) while searches are
  // outstanding. 0 workers runs searches inside the frame's delivery
  // (deterministic, for tests and tools).
  bool setWorkerThreads(int workers);
  // Tests and benchmarks: block until the workers are idle.
  void waitForWorkers() { pathfinder_->waitIdle(); }

  // Debugging: the graph as text or a PGM image file.
  std::string dumpText() const;
  bool dumpPgm(const std::string& path) const;

  void beforeFrame() override;

 private:
  engine::GameContext& context_;
  GridSettings settings_;
  bool configured_ = false;
  uint64_t settingsVersion_ = 0;
  uint64_t scannedSettings_ = ~0ull;  // settings version of the current graph
  uint64_t scannedChanges_ = 0;       // physics change counter at the last scan
  bool lastScanFull_ = false;
  std::unique_ptr<Pathfinder> pathfinder_;
};

}  // namespace bh::nav
