#include "platform/pathfinding/grid_scanner.h"

#include <algorithm>

#include "platform/physics/physics.h"

namespace bh::nav {

std::shared_ptr<GridGraph> scanGrid(physics::Physics& physics, const GridSettings& settings) {
  auto graph = std::make_shared<GridGraph>(settings);
  physics.syncTransforms();
  physics.world().optimizeBroadphase();  // a map built just now has unbalanced trees
  const float cs = settings.cellSize;
  const float drop = settings.maxHeight - settings.minHeight;
  const float clearance = std::max(0.f, settings.obstacleHeight - settings.obstacleLift);
  const float halfWidth = std::max(0.01f, 0.5f * cs - settings.obstacleInset);
  const glm::vec3 corner = graph->cellCorner();
  physics::RaycastHit hit;
  for (int z = 0; z < graph->depth(); ++z) {
    for (int x = 0; x < graph->width(); ++x) {
      const float wx = corner.x + (x + 0.5f) * cs, wz = corner.z + (z + 0.5f) * cs;
      if (!(drop > 0.f) ||
          !physics.raycast({wx, settings.maxHeight, wz}, {0, -1, 0}, hit, drop, settings.walkableMask)) {
        graph->set(x, z, false, settings.minHeight);
        continue;
      }
      const float ground = hit.point.y;
      bool open = true;
      if (settings.obstacleMask != 0 && clearance > 0.f) {
        const glm::vec3 center{wx, ground + settings.obstacleLift + 0.5f * clearance, wz};
        open = !physics.checkBox(center, {halfWidth, 0.5f * clearance, halfWidth}, engine::identityRotation(),
                                 settings.obstacleMask);
      }
      graph->set(x, z, open, ground);
    }
  }
  graph->finalize();
  return graph;
}

}  // namespace bh::nav
