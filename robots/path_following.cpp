/*
 * Runs the cycle from request to result to waypoints. TrySearchPath, called from the subclass's
 * routine, starts a request; OnPathComplete takes the result and copies its points; the subclass's
 * CalculateVelocity then uses followWaypoints and atEnd to walk them. The held path is claimed
 * under this object and must be released under it too, which releasePath does.
 */
#include "robots/path_following.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/context.h"
#include "platform/pathfinding/seeker.h"
#include "robots/robot_target_chooser.h"

namespace bh {

PathFollowing::~PathFollowing() { releasePath(); }

void PathFollowing::onCreate() {
  targetChooser = getComponent<RobotTargetChooser>();
  seeker = getComponent<nav::Seeker>();
  if (!seeker) log().error("robot '{}' has no path requester; it will not find paths", name());
}

void PathFollowing::enableStep() {
  canSearch = true;
  canMove = true;
  canSearchAgain = true;
  // Far enough in the past that the first try after enabling passes the rate check at once.
  lastRepath = -9999.0;
  lastFoundWaypointPosition = GetFeetPosition();
  // Before onStart only the state above is reset; the subscription and the routine wait for a
  // later call.
  if (!startHasRun) return;
  if (seeker) resultsSub_ = seeker->pathComplete().subscribe([this](const nav::PathPtr& p) { OnPathComplete(p); });
  // This step can run again while a routine is live, as on PathFollower's first landing; without
  // the stop two loops would be asking for paths.
  if (repath_) stopRoutine(repath_);
  repath_ = startRoutine(repathLoop());
}

void PathFollowing::onDisable() {
  if (seeker) seeker->cancelCurrentPathRequest();
  releasePath();
  resultsSub_.reset();
  // Disabling a component does not end its routines; a dead robot must not
  // keep asking for paths.
  if (repath_) stopRoutine(repath_);
  repath_ = {};
}

void PathFollowing::releasePath() {
  // Does nothing when no path is held, so disabling and then destroying the component releases it
  // only once.
  if (path) path->release(this);
  path.reset();
  waypoints_.clear();
}

float PathFollowing::TrySearchPath() {
  const double since = clock().time - lastRepath;
  if (since >= repathRate && canSearchAgain && canSearch) {
    SearchPath();
    return repathRate;
  }
  // Time left until the next try; it is 0 when the rate has passed but a request is still
  // outstanding or searching is off.
  return std::max(0.f, static_cast<float>(repathRate - since));
}

void PathFollowing::SearchPath() {
  lastRepath = clock().time;
  // Cleared before startPath, so a result delivered during that call can still set it again.
  canSearchAgain = false;
  if (!seeker || !seeker->startPath(GetFeetPosition(), target)) {
    // Nothing is outstanding, so the next try may ask again.
    canSearchAgain = true;
    if (!searchFailureReported_) {
      searchFailureReported_ = true;
      log().warning("robot '{}' could not request a path", name());
    }
  }
}

void PathFollowing::OnPathComplete(const nav::PathPtr& p) {
  if (!p) return;
  if (p->kind() != nav::PathKind::PointToPoint) {
    log().error("This function only handles ABPaths, do not use special path types");
    canSearchAgain = true;
    return;
  }
  canSearchAgain = true;
  // The new path is claimed before the old one is released. A failed path is given straight back,
  // and the robot goes on following the one it has.
  p->claim(this);
  if (p->error()) {
    p->release(this);
    return;
  }
  releasePath();
  path = p;
  waypoints_ = p->vectorPath();
  currentWaypointIndex = 0;
  targetReached = false;

  if (!closestOnPathCheck) return;
  // Walk from where the robot last passed a waypoint (or from where the
  // search started) up to its feet, so waypoints behind it are skipped.
  engine::Vec3 from = clock().time - lastFoundWaypointTime < 0.3 ? lastFoundWaypointPosition : p->originalStartPoint();
  const engine::Vec3 feet = GetFeetPosition();
  const engine::Vec3 delta = feet - from;
  const float length = engine::magnitude(delta);
  const engine::Vec3 step = length > 0.f ? delta / length : engine::Vec3{0.f};
  const int steps = static_cast<int>(length / pickNextWaypointDist);
  for (int i = 0; i <= steps; ++i) {
    // Called for its side effect, the advance of currentWaypointIndex; the velocity is dropped.
    CalculateVelocity(from);
    from += step;
  }
}

engine::Vec3 PathFollowing::GetFeetPosition() const { return transform().position(); }

engine::Vec3 PathFollowing::CalculateTargetPoint(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) const {
  // Both ends are moved to the height of p, so everything below is measured horizontally.
  a.y = p.y;
  b.y = p.y;
  const float segment = engine::distance(a, b);
  if (segment == 0.f) return a;
  const engine::Vec3 ab = b - a;
  float f = engine::clamp01(engine::dot(p - a, ab) / (segment * segment));
  const engine::Vec3 closest = a + ab * f;
  const float d = engine::distance(closest, p);
  // The look-ahead shrinks by the robot's distance from the path. On a segment of 10 with
  // forwardLook 1, a robot 2 along and 0.4 to the side gets 0.2 + 0.6 / 10 = 0.26, a point 2.6
  // along; from 1 unit off it aims at the closest point itself.
  f += engine::clamp(forwardLook - d, 0.f, forwardLook) / segment;
  f = engine::clamp01(f);
  return a + ab * f;
}

bool PathFollowing::followWaypoints(engine::Vec3 pos, float& distance) {
  if (!path || waypoints_.empty()) return false;
  // A segment needs two points. This also makes last at least 1, which the clamp below relies on.
  if (waypoints_.size() == 1) waypoints_.insert(waypoints_.begin(), pos);
  const int last = static_cast<int>(waypoints_.size()) - 1;
  currentWaypointIndex = std::clamp(currentWaypointIndex, 1, last);
  const float reach = pickNextWaypointDist * pickNextWaypointDist;
  // Stops at the last waypoint, which is never passed here; arriving there is for atEnd to decide.
  // The distances are compared squared, so a reach of 2 becomes 4.
  while (currentWaypointIndex < last) {
    const engine::Vec3 w = waypoints_[static_cast<size_t>(currentWaypointIndex)];
    const float dx = w.x - pos.x, dz = w.z - pos.z;
    if (dx * dx + dz * dz >= reach) break;
    lastFoundWaypointPosition = pos;
    lastFoundWaypointTime = clock().time;
    ++currentWaypointIndex;
  }
  const auto i = static_cast<size_t>(currentWaypointIndex);
  targetPoint = CalculateTargetPoint(pos, waypoints_[i - 1], waypoints_[i]);
  engine::Vec3 dir = targetPoint - pos;
  dir.y = 0.f;
  targetDirection = dir;
  distance = engine::magnitude(dir);
  return true;
}

bool PathFollowing::atEnd(float distance) {
  const int last = static_cast<int>(waypoints_.size()) - 1;
  // The distance is the one to the look-ahead point, which CalculateTargetPoint clamps onto the
  // last waypoint near the end of the path.
  if (currentWaypointIndex != last || distance > endReachedDistance) return false;
  targetReached = true;
  return true;
}

}  // namespace bh
