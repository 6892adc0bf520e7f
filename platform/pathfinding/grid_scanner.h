#pragma once
// Builds a map's grid graph from its physics world: per cell a ray straight
// down through the height range onto the walkable layers finds the ground;
// a box over the ground (see GridSettings) finds obstacles. Runs on the
// main thread, like every physics query.

#include <memory>

#include "platform/pathfinding/grid_graph.h"

namespace bh::physics {
class Physics;
}

namespace bh::nav {

std::shared_ptr<GridGraph> scanGrid(physics::Physics& physics, const GridSettings& settings);

}  // namespace bh::nav
