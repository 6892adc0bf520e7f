/*
 * Shares the controlling client's robot pose and moves the other clients' copies towards it. On
 * the controlling side onFixedUpdate measures the velocity that write sends; elsewhere read stores
 * the received pose and onUpdate blends towards pullTarget. Both handlers are subscribed on every
 * client with a view, and control is asked of the view each time, so the role may change during
 * play.
 */
#include "robots/robot_network_sync.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/context.h"
#include "platform/net/network_view.h"
#include "platform/net/stream.h"
#include "robots/robot_setup.h"

namespace bh {

void RobotNetworkSync::onCreate() {
  view_ = getComponent<net::NetworkView>();
  setup_ = getComponent<RobotSetup>();
  if (!view_) {
    log().error("robot '{}' has a RobotNetworkSync but no network view", name());
    return;
  }
  writeSub_ = view_->writeState().subscribe([this](net::StreamWriter& out) { write(out); });
  readSub_ = view_->readState().subscribe([this](net::StreamReader& in) { read(in); });
  lastFixedPosition_ = transform().position();
}

void RobotNetworkSync::onDestroy() {
  writeSub_.reset();
  readSub_.reset();
}

bool RobotNetworkSync::controlling() const { return view_ && view_->isMine(); }

bool RobotNetworkSync::disabledHere() const { return setup_ && setup_->disabled(); }

void RobotNetworkSync::write(net::StreamWriter& out) {
  // The order is a contract with read: position, rotation, velocity, then the disabled flag.
  out.write(transform().position());
  out.write(transform().rotation());
  out.write(velocity_);
  out.write(disabledHere());
}

void RobotNetworkSync::read(net::StreamReader& in) {
  // Everything is read into locals first, so a failed read leaves the last good pose complete.
  const engine::Vec3 position = in.readVec3();
  const engine::Quat rotation = in.readQuat();
  const engine::Vec3 velocity = in.readVec3();
  const bool wreck = in.readBool();
  if (in.failed()) return;  // a damaged update never moves the robot
  position_ = position;
  rotation_ = rotation;
  receivedVelocity_ = velocity;
  masterDisabled_ = wreck;
  receivedAt_ = clock().time;
  received_ = true;
}

engine::Vec3 RobotNetworkSync::pullTarget() const {
  // At 3 units per second, a pose 0.1 seconds old is carried 0.3 units ahead. With the default
  // limit it stops at 0.9, so a copy does not run on when updates cease.
  const float age = static_cast<float>(std::clamp(clock().time - receivedAt_, 0.0, static_cast<double>(maxExtrapolation)));
  return position_ + receivedVelocity_ * age;
}

void RobotNetworkSync::onFixedUpdate() {
  if (!controlling()) {
    // Makes the first step after gaining control report zero velocity instead of a jump measured
    // from an outdated position.
    measured_ = false;
    return;
  }
  const engine::Vec3 position = transform().position();
  const float dt = clock().deltaTime;
  velocity_ = measured_ && dt > 0.f ? (position - lastFixedPosition_) / dt : engine::kZero;
  lastFixedPosition_ = position;
  measured_ = true;
}

void RobotNetworkSync::onUpdate() {
  if (!received_ || controlling()) return;
  // An inert copy (a late joiner's robot of the running round) stays where
  // it is while the master's robot still walks; wrecks are lined up.
  if (disabledHere() && !masterDisabled_) return;
  const engine::Vec3 goal = pullTarget();
  const engine::Vec3 here = transform().position();
  if (engine::distance(here, goal) > snapDistance) {
    transform().setPositionAndRotation(goal, rotation_);
    return;
  }
  const float dt = clock().deltaTime;
  // The exponential makes the blend independent of frame rate: at rate 8, a gap to a fixed goal
  // shrinks by about 55 percent in 0.1 seconds, in one frame or in ten.
  const float t = 1.f - std::exp(-positionBlend * dt);
  const float r = 1.f - std::exp(-rotationBlend * dt);
  transform().setPositionAndRotation(engine::lerp(here, goal, t), engine::slerp(transform().rotation(), rotation_, r));
}

}  // namespace bh
