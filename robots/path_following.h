#pragma once
// What both path followers (PathFollower with a character controller,
// RobotPath with a rigid body) share: asking the path-finding requester for
// a path from the robot's feet to its target at most every `repathRate`
// seconds with one request outstanding, taking the results, and walking the
// waypoints with a look-ahead point that lies further ahead the closer the
// robot is to the path.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/pathfinding/path.h"

namespace bh::nav {
class Seeker;
}

namespace bh {

class RobotTargetChooser;

class PathFollowing : public engine::Component {
 public:
  ~PathFollowing() override;

  float repathRate = 0.5f;           // shortest time between two path requests
  engine::Vec3 target{0.f};          // destination, from the target chooser
  bool canSearch = true;             // path requests allowed
  bool canMove = true;               // movement allowed
  float speed = 3.f;                 // top speed (units per second)
  float speedWhenHurt = 1.f;         // top speed once badly hurt
  float slowdownDistance = 0.6f;     // slows down proportionally under this distance to the look-ahead point
  float pickNextWaypointDist = 2.f;  // horizontal distance at which a waypoint counts as passed
  float forwardLook = 1.f;           // how far ahead along the path the look-ahead point lies
  float endReachedDistance = 0.2f;   // distance to the last waypoint that counts as arrived
  bool closestOnPathCheck = true;    // skip the waypoints already passed when a path arrives
  float minMoveScale = 0.05f;        // smallest share of speed while facing away from the path

  double lastRepath = -9999.0;       // game time of the last request
  nav::PathPtr path;                 // the path being followed
  std::int32_t currentWaypointIndex = 0;
  bool targetReached = false;
  bool canSearchAgain = true;        // no request outstanding
  engine::Vec3 lastFoundWaypointPosition{0.f};
  double lastFoundWaypointTime = -9999.0;
  bool startHasRun = false;
  bool hasStarted = false;           // the robot has touched the ground once
  engine::Vec3 targetPoint{0.f};     // the current look-ahead point
  engine::Vec3 targetDirection{0.f};  // horizontal direction to it

  // Partners on the same object, found on creation.
  RobotTargetChooser* targetChooser = nullptr;
  nav::Seeker* seeker = nullptr;

  // The robot is badly hurt.
  virtual void RobotGotHurt() { speed = speedWhenHurt; }
  bool TargetReached() const { return targetReached; }
  // A new destination from the target chooser.
  virtual void TargetAcuiredTick(engine::Vec3 newTarget) { target = newTarget; }

  // Requests a path when allowed; returns the seconds until the next try.
  float TrySearchPath();
  void SearchPath();
  void OnPathComplete(const nav::PathPtr& p);
  virtual engine::Vec3 GetFeetPosition() const;
  // The velocity (or direction) to move with this step from `currentPosition`.
  virtual engine::Vec3 CalculateVelocity(engine::Vec3 currentPosition) = 0;
  // The look-ahead point for `p` on the segment from `a` to `b`.
  engine::Vec3 CalculateTargetPoint(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) const;

  // The waypoints being followed (the path's, with the robot's position put
  // in front of a single-point path).
  const std::vector<engine::Vec3>& waypoints() const { return waypoints_; }

  void onCreate() override;
  void onDisable() override;

 protected:
  // The enable step: resets the search state and, once set up, listens for
  // results and starts the repath routine.
  void enableStep();
  virtual engine::Routine repathLoop() = 0;
  // The waypoint walk shared by both followers: advances past the waypoints
  // in reach, sets the look-ahead point and direction and returns the
  // horizontal distance to the look-ahead point; false without a path.
  bool followWaypoints(engine::Vec3 pos, float& distance);
  // True (and targetReached set) when the last waypoint is within reach.
  bool atEnd(float distance);
  void releasePath();
  // Until its chooser gives it a target, a new robot holds its place rather
  // than walking to the world's origin.
  void holdUntilTargeted() { target = GetFeetPosition(); }

 private:
  std::vector<engine::Vec3> waypoints_;
  engine::Subscription resultsSub_;
  engine::RoutineHandle repath_;
  bool searchFailureReported_ = false;
};

}  // namespace bh
