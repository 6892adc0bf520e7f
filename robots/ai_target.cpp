/*
 * Ties the choice of a target to the game controller's path tick for as long as the component is
 * enabled.
 */
#include "robots/ai_target.h"

#include "core/game_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"

namespace bh {

void AITarget::onEnable() {
  tickSub_ = GameController::shared(context()).onPathTick.subscribe([this] { SetNearestPlayer(); });
}

void AITarget::onDisable() { tickSub_.reset(); }

void AITarget::SetNearestPlayer() {
  engine::GameObject* best = chooseNearest();
  if (!best) return;
  // The choice above runs on each client; only a master client inside a room goes on to send it.
  const net::Network& net = net::Network::of(context());
  if (net.inRoom() && net.isMasterClient()) broadcastTarget(best->transform().position());
}

}  // namespace bh
