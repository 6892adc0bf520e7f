/*
 * Searches the scenes afresh on every call and compares the owner recorded in each tagged object's
 * network view; tagged objects without a view are skipped.
 */
#include "player/player_lookup.h"

#include "platform/engine/context.h"
#include "platform/net/network_view.h"
#include "player/revive_controller.h"

namespace bh {

engine::GameObject* standingPlayerOf(engine::GameContext& context, std::int32_t actor) {
  for (engine::GameObject* player : context.scenes().findGameObjectsWithTag(ReviveController::kAliveTag))
    if (auto* view = player->getComponent<net::NetworkView>(); view && view->ownerActor() == actor) return player;
  return nullptr;
}

}  // namespace bh
