#pragma once
// The result of one point-to-point path search: waypoint positions from the
// start to the end, or an error with its kind. Results are shared: whoever
// keeps one claims it and releases it when it is replaced or dropped; the
// service reuses a result's storage only once nobody holds it any more.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace bh::nav {

enum class PathKind { PointToPoint };

enum class PathError {
  None,
  NoGraph,        // the service has no scanned graph
  StartNotFound,  // no walkable cell near the start point
  EndNotFound,    // no walkable cell near the end point
  NoPath,         // start and end lie in parts of the graph that do not meet
};

const char* pathErrorText(PathError error);

class Path {
 public:
  PathKind kind() const { return PathKind::PointToPoint; }
  bool error() const { return errorKind_ != PathError::None; }
  PathError errorKind() const { return errorKind_; }
  const char* errorText() const { return pathErrorText(errorKind_); }

  // Waypoints from start to end: the start point snapped onto its cell, the
  // centres of the cells in between at their ground height, the end point
  // snapped onto its cell. Empty on error.
  const std::vector<glm::vec3>& vectorPath() const { return vectorPath_; }
  // Cell indices of the path in the graph it was searched on.
  const std::vector<int>& cells() const { return cells_; }
  float length() const;  // along the waypoints, world units

  // The points the search was requested with, and where they landed.
  glm::vec3 originalStartPoint() const { return originalStart_; }
  glm::vec3 originalEndPoint() const { return originalEnd_; }
  glm::vec3 startPoint() const { return startPoint_; }
  glm::vec3 endPoint() const { return endPoint_; }
  // Version of the graph snapshot the search ran on (see Pathfinder::setGraph).
  uint64_t graphVersion() const { return graphVersion_; }

  // Claim bookkeeping, main thread only. release() of an owner that holds no
  // claim returns false and changes nothing.
  void claim(const void* owner) { claims_.push_back(owner); }
  bool release(const void* owner);
  int claimCount() const { return static_cast<int>(claims_.size()); }
  bool claimedBy(const void* owner) const {
    return std::find(claims_.begin(), claims_.end(), owner) != claims_.end();
  }

 private:
  friend class Pathfinder;
  friend class PathBuilder;
  void reset(const glm::vec3& start, const glm::vec3& end, uint64_t graphVersion);

  PathError errorKind_ = PathError::None;
  std::vector<glm::vec3> vectorPath_;
  std::vector<int> cells_;
  glm::vec3 originalStart_{0}, originalEnd_{0}, startPoint_{0}, endPoint_{0};
  uint64_t graphVersion_ = 0;
  std::vector<const void*> claims_;
};

using PathPtr = std::shared_ptr<Path>;

}  // namespace bh::nav
