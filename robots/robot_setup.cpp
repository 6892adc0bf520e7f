/*
 * Removes a robot from the match over the network and can switch it off locally as a wreck. While
 * enabled, the component is subscribed to the round and game-over events, and both end in
 * RoundChanged(). The join check runs from onEnable() and again from onStart(), and disabled_
 * keeps it from disabling the robot twice.
 */
#include "robots/robot_setup.h"

#include "core/game_controller.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "robots/robot_names.h"

namespace bh {

void RobotSetup::onEnable() {
  roundSub_ = RobotController::shared(context()).onRoundDataChanged.subscribe([this](bool ended) { RoundChanged(ended); });
  gameOverSub_ = GameController::shared(context()).onGameOver.subscribe([this] { GameOver(); });
  disableIfJoinedThisRound();
}

// A robot that arrives together with the match scene of a late joiner wakes
// before the round director has marked the client as joined; looking again
// before its first update catches that case.
void RobotSetup::onStart() { disableIfJoinedThisRound(); }

void RobotSetup::onDisable() {
  roundSub_.reset();
  gameOverSub_.reset();
}

void RobotSetup::disableIfJoinedThisRound() {
  if (!disabled_ && RobotController::shared(context()).joinedThisRound) DisableComponents();
}

void RobotSetup::RoundChanged(bool ended) {
  // A robot already destroyed is left alone; outside a room or on a client that is not the master,
  // nothing is removed.
  if (!ended || gameObject().destroyed()) return;
  net::Network& net = net::Network::of(context());
  if (net.inRoom() && net.isMasterClient()) net.destroy(gameObject());
}

void RobotSetup::GameOver() { RoundChanged(true); }

void RobotSetup::DisableComponents() {
  disabled_ = true;
  // The new tag takes the robot out of checks for kRobot, such as the one in RobotPusher.
  gameObject().setTag(robot_names::kDisabledRobot);
  for (auto& ref : componentsToDisableOnDeath)
    if (engine::Component* c = ref.get()) c->setEnabled(false);
  // Just one of the two is switched off: the capsule is looked for when there is no character
  // controller.
  if (auto* controller = getComponent<physics::CharacterController>())
    controller->setEnabled(false);
  else if (auto* capsule = getComponent<physics::CapsuleCollider>())
    capsule->setEnabled(false);
  if (engine::GameObject* parts = robotComponentsParent.get()) parts->setActive(false);
  if (engine::GameObject* sparks = hurtSparks.get()) sparks->setActive(false);
  if (auto* body = getComponent<physics::Rigidbody>()) body->setKinematic(true);
}

}  // namespace bh
