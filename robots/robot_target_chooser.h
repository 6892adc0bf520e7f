#pragma once
// What both target choosers (AITarget, RobotTarget) share: the search for
// the nearest standing player and the SetTarget remote call that hands the
// master client's choice to every copy of the robot.
//
// Candidates are the objects tagged "Player" in scene order (downed
// players carry "DownedPlayer" and are skipped by the search); with none,
// the single object tagged "DefaultTarget". Ties go to the earlier
// candidate. The target is a position: between two choices the robot walks
// to where the chosen player stood.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::net {
class NetworkView;
}

namespace bh {

class PathFollowing;

class RobotTargetChooser : public engine::Component {
 public:
  // The candidates of the last search.
  std::vector<engine::Ref<engine::GameObject>> players;
  // The last target position received.
  engine::Vec3 target{0.f};
  // The robot's path follower, found on creation.
  PathFollowing* pathFollower = nullptr;

  engine::Vec3 Target() const { return target; }
  // One target choice (every path-finding tick, on every client).
  virtual void SetNearestPlayer() = 0;

  void onCreate() override;
  void onDestroy() override;

 protected:
  // Rebuilds `players` and returns the nearest candidate, or null when
  // there is none.
  engine::GameObject* chooseNearest();
  // Stores the target and gives it to the path follower as its destination.
  void SetTarget(engine::Vec3 newTarget);
  // Sends SetTarget to every client (it runs here at once too).
  void broadcastTarget(engine::Vec3 position);

  net::NetworkView* view_ = nullptr;

 private:
  engine::Subscription setTargetSub_;
  bool noCandidateReported_ = false;
};

}  // namespace bh
