/*
 * Fills a grid graph by probing the physics world at each cell, first with a ray for the ground
 * and then with a box for obstacles. A full scan builds a new graph, while a partial one copies an
 * existing graph and probes only the cells around the given regions. Both prepare the physics
 * world before the first query and finalize the graph after the last cell.
 */
#include "platform/pathfinding/grid_scanner.h"

#include <algorithm>

#include "platform/physics/physics.h"

namespace bh::nav {
namespace {

// Scans cells x0..x1, z0..z1 (inclusive) of `graph` from the world.
void scanCells(physics::Physics& physics, GridGraph& graph, int x0, int z0, int x1, int z1) {
  const GridSettings& s = graph.settings();
  const float cs = s.cellSize;
  const float drop = s.maxHeight - s.minHeight;
  const float clearance = std::max(0.f, s.obstacleHeight - s.obstacleLift);
  // Cells of size 1 with an inset of 0.05 give 0.45; the floor of 0.01 keeps the box from
  // vanishing or turning negative when the cells are tiny.
  const float halfWidth = std::max(0.01f, 0.5f * cs - s.obstacleInset);
  const glm::vec3 corner = graph.cellCorner();
  physics::PhysicsWorld& world = physics.world();
  const physics::PhysicsWorld::Exclude movers = [](const physics::PhysicsWorld::Object& o) {
    return physics::PhysicsWorld::role(o) == physics::Role::Character;
  };
  physics::PhysicsWorld::Hit hit;
  std::vector<physics::PhysicsWorld::Object*> blocking;
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const float wx = corner.x + (x + 0.5f) * cs, wz = corner.z + (z + 0.5f) * cs;
      // An empty or inverted height range skips the ray and closes every cell, just like a ray
      // that finds no ground.
      if (!(drop > 0.f) || !world.raycast({wx, s.maxHeight, wz}, {0, -1, 0}, drop, s.walkableMask,
                                          physics::QueryTriggers::Ignore, hit, movers)) {
        graph.set(x, z, false, s.minHeight);
        continue;
      }
      const float ground = hit.point.y;
      bool open = true;
      if (s.obstacleMask != 0 && clearance > 0.f) {
        // With the default lift 0.1 and height 2, ground at 3 gives a box from 3.1 to 5, centred
        // at 4.05.
        const glm::vec3 center{wx, ground + s.obstacleLift + 0.5f * clearance, wz};
        world.overlapBox(center, {halfWidth, 0.5f * clearance, halfWidth}, engine::identityRotation(), s.obstacleMask,
                         physics::QueryTriggers::Ignore, blocking, movers);
        // Relies on overlapBox replacing the previous cell's results, as the list is shared by the
        // whole scan.
        open = blocking.empty();
      }
      graph.set(x, z, open, ground);
    }
  }
}

void prepare(physics::Physics& physics, bool fullScan) {
  physics.syncTransforms();
  // A map built just now has unbalanced trees; later the steps keep them fit.
  if (fullScan) physics.world().optimizeBroadphase();
}

}  // namespace

std::shared_ptr<GridGraph> scanGrid(physics::Physics& physics, const GridSettings& settings) {
  auto graph = std::make_shared<GridGraph>(settings);
  prepare(physics, true);
  scanCells(physics, *graph, 0, 0, graph->width() - 1, graph->depth() - 1);
  graph->finalize();
  return graph;
}

std::shared_ptr<GridGraph> rescanRegions(physics::Physics& physics, const GridGraph& base,
                                         const std::vector<ScanRegion>& regions) {
  // The work is done on a copy, so holders of `base` keep a consistent graph meanwhile.
  auto graph = std::make_shared<GridGraph>(base);
  prepare(physics, false);
  for (const ScanRegion& r : regions) {
    int x0, z0, x1, z1;
    // Sorting the corners per axis lets a region be given with min and max swapped.
    graph->cellAt(glm::min(r.min, r.max), x0, z0);
    graph->cellAt(glm::max(r.min, r.max), x1, z1);
    // One cell more on each side: the obstacle box reaches into neighbours' edges.
    x0 = std::max(0, x0 - 1);
    z0 = std::max(0, z0 - 1);
    x1 = std::min(graph->width() - 1, x1 + 1);
    z1 = std::min(graph->depth() - 1, z1 + 1);
    // A region well off the grid ends up with crossed bounds and is skipped: cells 70 to 72 on a
    // 64-wide grid become 69 to 63.
    if (x0 <= x1 && z0 <= z1) scanCells(physics, *graph, x0, z0, x1, z1);
  }
  // Rebuilds the tables for the whole grid, once after all regions, because one changed cell can
  // split a region or alter jump runs far outside the scanned area.
  graph->finalize();
  return graph;
}

}  // namespace bh::nav
