#include "player/revive_controller.h"

#include "core/game_controller.h"
#include "core/hud_message.h"
#include "core/list.h"
#include "core/player_score.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "player/network_player_state.h"
#include "player/player_health.h"
#include "player/player_layers.h"
#include "player/player_lookup.h"
#include "player/player_setup.h"
#include "player/players_setup.h"
#include "settings/inputs.h"

namespace bh {

bool ReviveController::isMine() const { return view_ && view_->isMine(); }

// Empty when there is no view or the owner is no longer found in the room; the HUD messages then
// appear without a name.
std::string ReviveController::ownerName() const {
  if (!view_) return {};
  const net::PlayerState* owner = net::Network::of(context()).player(view_->ownerActor());
  return owner ? owner->nickname : std::string{};
}

// ------------------------------------------------------------ lifecycle

void ReviveController::onCreate() {
  if (auto* setup = getComponent<PlayerSetup>()) {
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
  // Only the owner goes down. The others come from whichever client got
  // there first, so they are checked against this client's view of the
  // player: a revive starts only from a standing player beside the body,
  // finishes only one that was started here (or comes from a new master), and a bleed-out ends only a player whose counter here has (all
  // but) run out, or the match.
  rpcSubs_.push_back(view_->onRpcFromOwner<>("NPD", [this] { NPD(); }));
  rpcSubs_.push_back(view_->onRpcFromAnyone<bool>("NRP", [this](const net::RpcCall& call, bool revive) {
    if (revive) {
      if (!bleedingOut) return view_->refuse(call, "the player is not down");
      if (!standingBeside(call.sender)) return view_->refuse(call, "the reviver is not a standing player beside the body");
      reviverActor_ = call.sender;
    } else if (gettingRevived && call.sender != reviverActor_) {
      return view_->refuse(call, "only the reviver stops a revive");
    }
    NRP(revive);
  }));
  rpcSubs_.push_back(view_->onRpcFromAnyone<>("NPR", [this](const net::RpcCall& call) {
    if (!bleedingOut) return;  // a repeat: the player is up already
    // Each client counts at its own local player's revive speed, so any
    // revive accepted here may be the one that finished elsewhere (its
    // progress outlives the reviver's NRP(false), which comes first).
    const bool reviveRan = gettingRevived || reviveProgress > 0.f;
    if (!reviveRan && !fromNewMaster(call.sender)) return view_->refuse(call, "nobody is reviving this player");
    NPR();
  }));
  rpcSubs_.push_back(view_->onRpcFromAnyone<>("NPB", [this](const net::RpcCall& call) {
    if (hasBledOutOnce && !bleedingOut) return;  // a repeat
    const bool runOut = bleedingOut && bleedoutProgress >= 100.f - kLatencySlack * bleedoutSpeed;
    if (!runOut && !matchOver()) return view_->refuse(call, "the player's bleed-out has not run out");
    NPB();
  }));
}

bool ReviveController::standingBeside(std::int32_t actor) const {
  engine::GameObject* player = standingPlayerOf(context(), actor);
  if (!player) return false;
  const engine::Vec3 d = player->transform().position() - transform().position();
  return d.x * d.x + d.y * d.y + d.z * d.z <= kReviveReach * kReviveReach;
}

bool ReviveController::fromNewMaster(std::int32_t actor) const {
  const net::RoomState* room = net::Network::of(context()).room();
  return room && actor == room->master && masterChangedAt_ >= 0 && clock().time - masterChangedAt_ <= kLatencySlack;
}

bool ReviveController::matchOver() const {
  const net::RoomState* room = net::Network::of(context()).room();
  return room && net::getBool(room->properties, "gameover");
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
  gameController = engine::findTagged<GameController>(context(), "Controller");
  playersSetup = engine::findTagged<PlayersSetup>(context(), "Controller");
  playerScore.get(context());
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
  PlayerScore* score = playerScore.get(context());
  if (!score) {
    log().warning("revivecontroller could not find playerscore; the revive is not counted");
    return;
  }
  score->Revives(score->Revives() + 1);
  score->ChangePoints(List::pointsForRevive);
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

// A new master gets every downed player up (standing ones need nothing).
void ReviveController::MasterChanged() {
  masterChangedAt_ = clock().time;
  if (!bleedingOut || !net::Network::of(context()).isMasterClient()) return;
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

void ReviveController::NRP(bool revive) {
  gettingRevived = revive;
  if (!revive) reviverActor_ = 0;
}

void ReviveController::NPR() {
  // Another client's counter may finish the revive this client runs; the
  // reviver is paid all the same.
  if (thisClientRevives) payReviver();
  thisClientRevives = false;
  gettingRevived = false;
  reviveProgress = 0.f;
  bleedoutProgress = 0.f;
  bleedingOut = false;
  reviverActor_ = 0;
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
