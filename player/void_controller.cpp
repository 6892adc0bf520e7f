/*
 * Looks up the PlayersSetup once at the start, then answers trigger entries by colliders whose
 * object is tagged "Player" with ResetPlayerPos; without a PlayersSetup, entries are ignored.
 */
#include "player/void_controller.h"

#include "platform/engine/context.h"
#include "platform/physics/collider.h"
#include "player/players_setup.h"

namespace bh {

void VoidController::onStart() {
  engine::GameObject* controller = context().scenes().findWithTag("Controller");
  ps = controller ? controller->getComponent<PlayersSetup>() : nullptr;
  if (!ps) log().error("VoidController found no PlayersSetup on the Controller; falling players are not brought back");
}

void VoidController::onTriggerEnter(physics::Collider& other) {
  if (ps && other.gameObject().compareTag("Player")) ps->ResetPlayerPos();
}

}  // namespace bh
