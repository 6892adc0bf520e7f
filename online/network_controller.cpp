/*
 * Follows the connection of a running match to one of three ends: the counted return to the lobby,
 * leaving on purpose, or a lost connection. Game and network events arrive through subscriptions
 * held between onEnable and onDisable. Every client runs the countdown, but only the master
 * publishes the seconds and sends the closing call. countingDown_ lets the countdown start once,
 * and ended_ lets only the first of leaving and disconnecting settle the match and load the menu.
 */
#include "online/network_controller.h"

#include <fmt/format.h>

#include "core/game_controller.h"
#include "core/hud_message.h"
#include "core/robot_controller.h"
#include "online/online_keys.h"
#include "online/popup_carry.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/ui/text.h"
#include "player/players_setup.h"

namespace bh {

using namespace online;

std::string NetworkController::DisconnectReason(net::DisconnectCause cause) {
  switch (cause) {
    case net::DisconnectCause::DisconnectByClient:
    case net::DisconnectCause::DisconnectByServer: return "Disconnected from the network";
    case net::DisconnectCause::ConnectFailed: return "Failed to connect to the network";
    // Causes without a wording of their own are shown by the network layer's text for them.
    default: return net::toString(cause);
  }
}

void NetworkController::onCreate() {
  // Registered at once: a call may arrive before the first frame of the scene.
  view_ = getComponent<net::NetworkView>();
  if (!view_) {
    log().error("NetworkController: no NetworkView on {}", name());
    return;
  }
  returnRpc_ = view_->onRpcFromMaster<>("ReturnToLobby", [this] { ReturnToLobby(); });
}

void NetworkController::onEnable() {
  gameOverSub_ = GameController::shared(context()).onGameOver.subscribe([this] { GameOver(); });
  gameStartedSub_ = PlayersSetup::shared(context()).onGameStarted.subscribe([this] { GameStarted(); });
  net::Network& net = net::Network::of(context());
  enteredSub_ = net.playerEntered.subscribe(
      [this](const net::PlayerState& p) { HUDMessage::Show(context(), p.nickname + " connected"); });
  leftSub_ = net.playerLeft.subscribe(
      [this](const net::PlayerState& p) { HUDMessage::Show(context(), p.nickname + " disconnected"); });
  masterSub_ = net.masterSwitched.subscribe([this](const net::PlayerState&) {
    HUDMessage::Show(context(), "Host switched");
    if (net::Network::of(context()).isMasterClient()) HUDMessage::Show(context(), "You are the new host");
  });
  roomPropsSub_ = net.roomPropertiesUpdated.subscribe([this](const net::Properties& changed) {
    // Updates that do not carry the countdown leave the text alone. returnCountdown itself writes
    // no text, so what is shown comes from the published seconds and not from a client's own
    // count.
    if (!net::has(changed, kTimeLeftGoKey)) return;
    setRoomInfo(fmt::format("Returning to lobby in: {}", net::getFloat(changed, kTimeLeftGoKey)));
  });
  disconnectedSub_ = net.disconnected.subscribe(
      [this](net::DisconnectCause cause) { OnDisconnected(DisconnectReason(cause)); });
  quitSub_ = context().quitRequested().subscribe([this] { LeaveGame(); });
}

void NetworkController::onDisable() {
  gameOverSub_.reset();
  gameStartedSub_.reset();
  enteredSub_.reset();
  leftSub_.reset();
  masterSub_.reset();
  roomPropsSub_.reset();
  disconnectedSub_.reset();
  quitSub_.reset();
}

void NetworkController::onStart() {
  // LeaveGame and OnDisconnected pay out through this reference and skip the payment when it is
  // unset.
  gameController = engine::makeRef(getComponent<GameController>());
  playersSetup = engine::makeRef(getComponent<PlayersSetup>());
  if (!gameController) log().warning("NetworkController: no GameController on {}", name());
  SetRoomProperties();
  setRoomInfo(RobotController::CurrentRound(context()) < 1 ? waitForPlayers : waitForFinish);
  // Clears the ready mark brought along from the lobby, where it counts towards an early start.
  net::Network::of(context()).setLocalPlayerProperties({{kReadyKey, false}});
}

void NetworkController::setRoomInfo(const std::string& text) {
  roomInfo_ = text;
  if (ui::Text* label = roomInfoText.get()) label->setText(text);
}

void NetworkController::SetRoomProperties() {
  net::Network& net = net::Network::of(context());
  if (!net.isMasterClient()) return;
  net::Properties changes{{kStateKey, std::string(kInGame)}};
  // The map being played, for the server browser, when the lobby's vote did not name it (a room
  // made straight into a map).
  const net::RoomState* room = net.room();
  const int map = context().scenes().activeScene().buildIndex == engine::kSceneYfelCorp ? 2 : 1;
  // Written only when it differs from the loaded scene. A room whose "map" says 2 while TestLab is
  // running, as when YfelCorp has no map data, is corrected to 1.
  if (room && net::getInt(room->properties, kMapKey) != map) changes.emplace(kMapKey, int32_t{map});
  net.setRoomProperties(changes);
}

void NetworkController::GameStarted() { setRoomInfo(waitForFinish); }

void NetworkController::GameOver() {
  // The flag is not reset in this class, so a repeated game over cannot start a second countdown
  // beside the first.
  if (countingDown_) return;
  countingDown_ = true;
  startRoutine(returnCountdown());
}

engine::Routine NetworkController::returnCountdown() {
  for (int i = 0;; ++i) {
    net::Network& net = net::Network::of(context());
    // With 15 seconds the master publishes 15, 14 and so on down to 1, one per pass, and sends the
    // call on the pass where i is 15. A wait time of 0 sends it at once.
    if (i >= gameoverWaitTime) {
      if (net.isMasterClient() && view_) view_->call("ReturnToLobby", net::RpcTarget::All);
      co_return;
    }
    // The master is asked for again on each pass, because the host can change during the
    // countdown. Since every client keeps its own i, a new master carries on from its own count
    // instead of starting over.
    if (net.isMasterClient()) {
      timeUntilLobby = static_cast<float>(gameoverWaitTime - i);
      net.setRoomProperties({{kTimeLeftGoKey, timeUntilLobby}});
    }
    co_await engine::waitSeconds(1.f);
  }
}

void NetworkController::ReturnToLobby() { net::Network::of(context()).loadScene(engine::kSceneLobby); }

void NetworkController::LeaveGame() {
  if (ended_) return;
  // Set before anything else, so a quit request or disconnect that follows while the menu loads
  // does not settle the match again.
  ended_ = true;
  net::Network& net = net::Network::of(context());
  if (net.inRoom()) {
    GameController* match = gameController.get();
    // hasAdded is read before AddCoins is called: the notice about the penalty is meant only for a
    // match whose coins had not been added until now.
    if (match && !match->hasAdded) ShowInNextScene(context(), "Left game - coins earned decreased with 40%.");
    if (match) match->AddCoins(true);
    // This must come before leaveRoom, while the room can still be changed. With other players
    // present the room stays as it is for them.
    if (net.players().size() == 1 && net.isMasterClient()) {
      net.setRoomOpen(false);
      net.setRoomVisible(false);
    }
    net.leaveRoom();
  }
  context().scenes().loadScene(engine::kSceneMenu);
}

void NetworkController::OnDisconnected(const std::string& reason) {
  if (ended_) return;
  ended_ = true;
  // Unlike LeaveGame, this does not ask whether the client is in a room, because the connection is
  // already gone and the match must be paid all the same.
  if (GameController* match = gameController.get()) {
    match->AddCoins(false);
    match->SaveRound();
    match->AddXP();
  }
  context().scenes().loadScene(engine::kSceneMenu);
  ShowInNextScene(context(), "Connection failed.\nReason: " + reason);
  ShowInNextScene(context(), "Earned coins have been added without penalty.");
}

}  // namespace bh
