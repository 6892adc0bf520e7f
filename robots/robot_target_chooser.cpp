/*
 * Picks the nearest candidate and carries the chosen position to the path follower. An object goes
 * in at chooseNearest, a position goes out through broadcastTarget, and the remote call bound in
 * onCreate brings it back to SetTarget.
 */
#include "robots/robot_target_chooser.h"

#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "robots/path_following.h"
#include "robots/robot_names.h"

namespace bh {

void RobotTargetChooser::onCreate() {
  pathFollower = getComponent<PathFollowing>();
  view_ = getComponent<net::NetworkView>();
  // The path follower is looked up first, so SetTarget still steers a robot that has no network
  // view.
  if (!view_) return;
  // Only the master client chooses targets.
  setTargetSub_ = view_->onRpcFromMaster<engine::Vec3>(
      robot_names::kSetTarget, [this](engine::Vec3 position) { SetTarget(position); }, net::rpc::finiteVec3());
}

void RobotTargetChooser::onDestroy() { setTargetSub_.reset(); }

engine::GameObject* RobotTargetChooser::chooseNearest() {
  players.clear();
  auto& scenes = context().scenes();
  for (engine::GameObject* p : scenes.findGameObjectsWithTag(robot_names::kPlayer)) players.push_back(engine::makeRef(p));
  if (players.empty()) {
    if (engine::GameObject* fallback = scenes.findWithTag(robot_names::kDefaultTarget)) {
      players.push_back(engine::makeRef(fallback));
    } else if (!noCandidateReported_) {
      // The search is repeated, so the flag keeps the warning to one line per robot.
      noCandidateReported_ = true;
      log().warning("no player and no DefaultTarget for robot '{}' to walk to", name());
    }
  }
  if (players.empty() || !players.front()) return nullptr;

  const engine::Vec3 self = transform().position();
  engine::GameObject* best = players.front().get();
  float bestDistance = engine::sqrMagnitude(best->transform().position() - self);
  // Squared distances order the same way without a root: 3 and 4 units compare as 9 and 16. The
  // strict comparison keeps the earlier of two equals.
  for (const auto& candidate : players) {
    engine::GameObject* p = candidate.get();
    if (!p) break;
    const float d = engine::sqrMagnitude(p->transform().position() - self);
    if (d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

void RobotTargetChooser::SetTarget(engine::Vec3 newTarget) {
  target = newTarget;
  if (pathFollower) pathFollower->TargetAcuiredTick(newTarget);
}

void RobotTargetChooser::broadcastTarget(engine::Vec3 position) {
  if (view_) view_->call(robot_names::kSetTarget, net::RpcTarget::All, position);
}

}  // namespace bh
