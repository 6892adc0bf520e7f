#pragma once
// Runs one point-to-point search into a Path: snaps both points onto the
// nearest walkable cells, searches, and lays out the waypoints.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/pathfinding/grid_graph.h"
#include "platform/pathfinding/grid_search.h"
#include "platform/pathfinding/path.h"

namespace bh::nav {

class PathBuilder {
 public:
  // `graph` may be null (the result is the NoGraph error).
  static void build(const GridGraph* graph, uint64_t graphVersion, GridSearch& search,
                    const glm::vec3& start, const glm::vec3& end, Path& out,
                    SearchMethod method = SearchMethod::JumpPoint);
};

}  // namespace bh::nav
