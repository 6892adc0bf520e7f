#pragma once
// Builds a map's grid graph from its physics world: per cell a ray straight
// down through the height range onto the walkable layers finds the ground;
// a box over the ground (see GridSettings) finds obstacles. Character movers
// (robots and players standing about) are neither. Runs on the main thread,
// like every physics query.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/pathfinding/grid_graph.h"

namespace bh::physics {
class Physics;
}

namespace bh::nav {

std::shared_ptr<GridGraph> scanGrid(physics::Physics& physics, const GridSettings& settings);

struct ScanRegion {
  glm::vec3 min, max;  // world space; only x and z matter
};

// A copy of `base` with only the cells touching the regions scanned again;
// the rest is kept.
std::shared_ptr<GridGraph> rescanRegions(physics::Physics& physics, const GridGraph& base,
                                         const std::vector<ScanRegion>& regions);

}  // namespace bh::nav
