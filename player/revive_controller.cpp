/*
 * Runs the down, revive and bleed-out of one player on every client, as two counters that end at
 * 100. Downed, RevivePlayer, Revived and BledOut send messages, and the handlers NPD, NRP, NPR and
 * NPB apply the resulting state on each client. Every client advances its own counters in
 * onUpdate, so the first to reach 100 ends the state for all. thisClientRevives is not shared: it
 * marks the client that is reviving, which alone may cancel the revive and is paid for it.
 */
#include "player/revive_controller.h"

#include "core/game_controller.h"
#include "core/list.h"
#include "core/player_score.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "player/network_player_state.h"
#include "player/player_health.h"
#include "player/player_layers.h"
#include "player/player_setup.h"
#include "player/players_setup.h"
#include "settings/inputs.h"
#include "ui/hud_message.h"

namespace bh {

bool ReviveController::isMine() const { return view_ && view_->isMine(); }

// Empty when there is no view or the owner is no longer found in the room; the HUD messages then
// appear without a name.
std::string ReviveController::ownerName() const {
  if (!view_) return {};
  const net::PlayerState* owner = net::Network::of(context()).player(view_->ownerActor());
  return owner ? owner->nickname : std::string{};
}

PlayerScore* ReviveController::findPlayerScore() const {
  engine::GameObject* score = context().scenes().findWithTag("PlayerScore");
  return score ? score->getComponent<PlayerScore>() : nullptr;
}

// ------------------------------------------------------------ lifecycle

void ReviveController::onCreate() {
  if (auto* setup = getComponent<PlayerSetup>()) {
    // A child already set on this component wins; PlayerSetup only fills the gaps.
    if (!localPlayer) localPlayer = setup->localPlayer;
    if (!networkPlayer) networkPlayer = setup->networkPlayer;
  }
  if (!networkPlayerState) networkPlayerState = gameObject().getComponentInChildren<NetworkPlayerState>(true);
  if (!localPlayerHealth) localPlayerHealth = gameObject().getComponentInChildren<PlayerHealth>(true);
  if (!networkPlayerState) log().error("ReviveController on \"{}\" has no NetworkPlayerState", name());
  if (!localPlayerHealth) log().error("ReviveController on \"{}\" has no PlayerHealth", name());

  view_ = getComponent<net::NetworkView>();
  if (!view_) {
    log().error("ReviveController on \"{}\" has no network view; downs and revives are not shared", name());
    return;
  }
  // Only the owner goes down; the other calls come from whichever client
  // got there first.
  rpcSubs_.push_back(view_->onRpc("NPD", [this](const net::RpcCall& call) {
    if (call.sender != view_->ownerActor()) {
      log().warning("NPD for the player of another client dropped");
      return;
    }
    NPD();
  }));
  rpcSubs_.push_back(view_->onRpcTyped<bool>("NRP", [this](bool revive) { NRP(revive); }));
  rpcSubs_.push_back(view_->onRpcTyped<>("NPR", [this] { NPR(); }));
  rpcSubs_.push_back(view_->onRpcTyped<>("NPB", [this] { NPB(); }));
}

void ReviveController::onEnable() {
  gameOverSub_ = GameController::shared(context()).onGameOver.subscribe([this] { BledOut(); });
  masterSub_ = net::Network::of(context()).masterSwitched.subscribe([this](const net::PlayerState&) { MasterChanged(); });
}

void ReviveController::onDisable() {
  gameOverSub_.reset();
  masterSub_.reset();
}

void ReviveController::onStart() {
  engine::GameObject* controller = context().scenes().findWithTag("Controller");
  gameController = controller ? controller->getComponent<GameController>() : nullptr;
  playersSetup = controller ? controller->getComponent<PlayersSetup>() : nullptr;
  playerScore = engine::makeRef(findPlayerScore());
  if (!gameController) log().warning("revivecontroller could not find gamecontroller");
  if (!playersSetup) log().warning("revivecontroller could not find playerssetup");
}

void ReviveController::onUpdate() {
  const float dt = clock().deltaTime;
  // Only one counter moves per frame, so bleeding out pauses during a revive. NRP resets neither:
  // if a revive stops at 60 with the bleed-out at 40, bleeding goes on from 40 and the next revive
  // from 60.
  if (gettingRevived) {
    // This is the local client's own perk state, so the counters of two clients can run at
    // different speeds during the same revive.
    const bool swiftHands = Inputs::shared(context()).swiftHands;
    reviveProgress += dt * (swiftHands ? reviveSpeedUpgraded : reviveSpeedNormal);
  } else if (bleedingOut) {
    bleedoutProgress += dt * bleedoutSpeed;
  } else {
    return;
  }
  // The revive is tested first and wins if both counters are full. Neither call resets the
  // counters; that is left to the handlers, so a message can go out again in later frames until
  // its handler has run here.
  if (reviveProgress >= 100.f)
    Revived();
  else if (bleedoutProgress >= 100.f)
    BledOut();
  if (networkPlayerState) {
    networkPlayerState->reviveProgress = reviveProgress;
    networkPlayerState->bleedoutProgress = bleedoutProgress;
  }
}

// ------------------------------------------------------------ operations

void ReviveController::Downed() {
  if (view_) view_->call("NPD", net::RpcTarget::All);
}

void ReviveController::RevivePlayer(bool revive) {
  if (revive) {
    if (gettingRevived) return;  // someone is already reviving this player
    // Only the flag changes here; gettingRevived becomes true when the NRP message is handled.
    thisClientRevives = true;
  } else {
    // Only the reviver stops a revive: a bystander leaving the body's
    // reach must not cancel someone else's.
    if (!thisClientRevives) return;
    thisClientRevives = false;
    // Cleared at once, so this client stops counting the revive without waiting for its own
    // message.
    gettingRevived = false;
  }
  if (view_) view_->call("NRP", net::RpcTarget::All, revive);
}

void ReviveController::payReviver() {
  if (!playerScore) playerScore = engine::makeRef(findPlayerScore());  // it may have arrived after this object woke
  if (!playerScore) {
    log().warning("revivecontroller could not find playerscore; the revive is not counted");
    return;
  }
  playerScore->Revives(playerScore->Revives() + 1);
  playerScore->ChangePoints(List::pointsForRevive);
}

void ReviveController::Revived() {
  // The payment is made and the flag cleared before NPR is sent, so the NPR handler on this client
  // does not pay a second time. RevivePlayer(false) needs the flag still set, as it returns early
  // without it.
  if (thisClientRevives) {
    payReviver();
    RevivePlayer(false);
  }
  thisClientRevives = false;
  if (view_) view_->call("NPR", net::RpcTarget::All);
}

void ReviveController::BledOut() {
  // The revive is called off without payment, unlike in Revived, and while the flag is still set,
  // since RevivePlayer(false) depends on it.
  if (thisClientRevives) RevivePlayer(false);
  thisClientRevives = false;
  if (view_) view_->call("NPB", net::RpcTarget::All);
}

void ReviveController::MasterChanged() {
  Revived();
  RevivePlayer(false);
}

// ------------------------------------------------------------ handlers

void ReviveController::NPD() {
  HUDMessage::Show(context(), ownerName() + " needs to be revived");
  // Both counters start again from zero, so progress left over from an earlier down does not
  // shorten this one.
  gettingRevived = false;
  reviveProgress = 0.f;
  bleedoutProgress = 0.f;
  bleedingOut = true;
  thisClientRevives = false;
  if (networkPlayerState) networkPlayerState->Downed();
  setDownedLook(true);
  // Comes last, so the check runs with the downed tag and layers already in place.
  if (gameController) gameController->CheckForGameOver();
}

void ReviveController::NRP(bool revive) { gettingRevived = revive; }

void ReviveController::NPR() {
  // Another client's counter may finish the revive this client runs; the
  // reviver is paid all the same.
  if (thisClientRevives) payReviver();
  thisClientRevives = false;
  gettingRevived = false;
  reviveProgress = 0.f;
  bleedoutProgress = 0.f;
  bleedingOut = false;
  // The owner's state lives in the first-person rig's PlayerHealth; the other clients show the
  // player through the remote body.
  if (isMine()) {
    if (localPlayerHealth) localPlayerHealth->Revived();
  } else if (networkPlayerState) {
    networkPlayerState->Revived();
  }
  setDownedLook(false);
}

void ReviveController::NPB() {
  // NPB can arrive more than once, because each client whose counter fills sends it and so does
  // the game-over handler. The flag keeps the HUD message to one.
  if (!hasBledOutOnce) {
    hasBledOutOnce = true;
    HUDMessage::Show(context(), ownerName() + " bled out");
  }
  // The counters stop here, so a client does not repeat NPB every frame
  // until the owner's removal arrives.
  bleedingOut = false;
  gettingRevived = false;
  thisClientRevives = false;
  if (!isMine()) return;
  // The room camera is switched on before the player object is removed: EnableRoomCam belongs to
  // the PlayerSetup on this same object and could not be reached afterwards.
  if (auto* setup = getComponent<PlayerSetup>()) setup->EnableRoomCam();
  if (playersSetup) playersSetup->DestroyPlayerObjects();
}

void ReviveController::setDownedLook(bool isDowned) {
  // The layers go on the two children and the tag on the root. NPD and NPR run this on every
  // client, so lookups by tag or layer agree on who is down.
  if (networkPlayer) networkPlayer->setLayer(isDowned ? kLayerNetworkPlayerDowned : kLayerNetworkPlayer);
  if (localPlayer) localPlayer->setLayer(isDowned ? kLayerLocalPlayerDowned : kLayerLocalPlayer);
  gameObject().setTag(isDowned ? kDownedTag : kAliveTag);
}

}  // namespace bh
