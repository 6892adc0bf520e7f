/*
 * Picks the robot's destination again on each path tick, on start and when the room's players
 * change, with the event subscriptions held only while the component is enabled.
 */
#include "robots/robot_target.h"

#include "core/game_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"

namespace bh {

void RobotTarget::onEnable() {
  tickSub_ = GameController::shared(context()).onPathTick.subscribe([this] { SetNearestPlayer(); });
  net::Network& net = net::Network::of(context());
  enteredSub_ = net.playerEntered.subscribe([this](const net::PlayerState&) { SetNearestPlayer(); });
  leftSub_ = net.playerLeft.subscribe([this](const net::PlayerState&) { SetNearestPlayer(); });
}

void RobotTarget::onStart() { SetNearestPlayer(); }

void RobotTarget::onDisable() {
  tickSub_.reset();
  enteredSub_.reset();
  leftSub_.reset();
}

void RobotTarget::SetNearestPlayer() {
  engine::GameObject* best = chooseNearest();
  // Without a candidate the previous target stays in force.
  if (!best) return;
  const engine::Vec3 position = best->transform().position();
  // In a room, a client that is not the master sends nothing and waits for the SetTarget call.
  const net::Network& net = net::Network::of(context());
  if (!net.inRoom())
    SetTarget(position);
  else if (net.isMasterClient())
    broadcastTarget(position);
}

}  // namespace bh
