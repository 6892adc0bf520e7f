/*
 * Turns one search request into a finished path and keeps the claims on it. The builder first
 * resets the result, then stops at the first step that fails: no graph, no walkable cell near the
 * start, none near the end, no route. A failed result therefore carries its error kind and no
 * waypoints.
 */
#include "platform/pathfinding/path.h"

#include <glm/geometric.hpp>

#include "platform/pathfinding/path_builder.h"

namespace bh::nav {

const char* pathErrorText(PathError error) {
  switch (error) {
    case PathError::None: return "";
    case PathError::NoGraph: return "no graph has been scanned";
    case PathError::StartNotFound: return "no walkable node near the start point";
    case PathError::EndNotFound: return "no walkable node near the end point";
    case PathError::NoPath: return "searched whole area but could not find target";
  }
  return "unknown path error";
}

float Path::length() const {
  float total = 0.f;
  for (size_t i = 1; i < vectorPath_.size(); ++i) total += glm::distance(vectorPath_[i - 1], vectorPath_[i]);
  return total;
}

// Removes one claim per call, so an owner that claimed twice must release twice.
bool Path::release(const void* owner) {
  auto it = std::find(claims_.begin(), claims_.end(), owner);
  if (it == claims_.end()) return false;
  claims_.erase(it);
  return true;
}

// Results are reused, so every field is set again here; clear() keeps the vectors' capacity for
// the next search.
void Path::reset(const glm::vec3& start, const glm::vec3& end, uint64_t graphVersion) {
  errorKind_ = PathError::None;
  vectorPath_.clear();
  cells_.clear();
  claims_.clear();
  originalStart_ = startPoint_ = start;
  originalEnd_ = endPoint_ = end;
  graphVersion_ = graphVersion;
}

void PathBuilder::build(const GridGraph* graph, uint64_t version, GridSearch& search,
                        const glm::vec3& start, const glm::vec3& end, Path& out, SearchMethod method) {
  out.reset(start, end, version);
  if (graph == nullptr) {
    out.errorKind_ = PathError::NoGraph;
    return;
  }
  const int startCell = graph->nearestWalkable(start);
  if (startCell == kNoCell) {
    out.errorKind_ = PathError::StartNotFound;
    return;
  }
  const int endCell = graph->nearestWalkable(end);
  if (endCell == kNoCell) {
    out.errorKind_ = PathError::EndNotFound;
    return;
  }
  out.startPoint_ = graph->closestPointOnCell(startCell, start);
  out.endPoint_ = graph->closestPointOnCell(endCell, end);
  if (!search.findPath(*graph, startCell, endCell, out.cells_, method)) {
    out.errorKind_ = PathError::NoPath;
    return;
  }
  out.vectorPath_.reserve(out.cells_.size() + 1);
  out.vectorPath_.push_back(out.startPoint_);
  // The snapped points replace the centres of the first and last cells: cells {a, b, c} give
  // start, centre of b, end. A one-cell path still gets two waypoints, hence the reserve of one
  // extra.
  for (size_t i = 1; i + 1 < out.cells_.size(); ++i) out.vectorPath_.push_back(graph->cellCenter(out.cells_[i]));
  out.vectorPath_.push_back(out.endPoint_);
}

}  // namespace bh::nav
