#pragma once
// Builds a map's grid graph from its physics world: per cell a ray straight
// down through the height range onto the walkable layers finds the ground;
// a box over the ground (see GridSettings) finds obstacles. Runs on the
// main thread, like every physics query.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/pathfinding/grid_graph.h"

namespace bh::physics {
class Physics;
}

namespace bh::nav {

std::shared_ptr<GridGraph> scanGrid(physics::Physics& physics, const GridSettings& settings);

// A copy of `base` with only the cells touching the world-space box
// [regionMin, regionMax] (x and z) scanned again; the rest is kept.
std::shared_ptr<GridGraph> rescanRegion(physics::Physics& physics, const GridGraph& base, glm::vec3 regionMin,
                                        glm::vec3 regionMax);

}  // namespace bh::nav
