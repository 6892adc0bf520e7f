/*
 * Runs the waiting room before a match: shows the players, collects ready marks and map votes,
 * counts down and starts the map on every client. The shared state lives in network properties:
 * each client writes its own ready mark, vote, rank and ping, and the master writes the room's.
 * Changes come back through the subscriptions of onEnable, which redraw the list with
 * UpdatePlayers. The match starts when TryStartGame finds nobody unready or when startCountdown
 * runs out; either way the master sends the StartGame call, and loadRequested_ lets one load
 * through per client.
 */
#include "online/lobby_manager.h"

#include <fmt/format.h>

#include "core/players_setup_link.h"
#include "online/map_scenes.h"
#include "online/online_keys.h"
#include "online/popup_carry.h"
#include "platform/ui/texture_sprite.h"
#include "online/network_controller.h"
#include "online/player_name.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "progression/level_controller.h"

namespace bh {

using namespace online;

namespace {

constexpr int kDoorCount = 10;

void setText(const engine::Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->setText(text);
}

template <class T>
T* slot(const std::vector<engine::Ref<T>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

template <class T>
void show(T* element, bool on) {
  if (element) element->setEnabled(on);
}

}  // namespace

void LobbyManager::onCreate() {
  view_ = getComponent<net::NetworkView>();
  if (!view_) {
    log().error("LobbyManager: no NetworkView on {}", name());
    return;
  }
  // Registered at once: a call may come before the lobby's first frame.
  startRpc_ = view_->onRpcFromMaster<int32_t>(
      "StartGame", [this](int32_t map) { StartGame(map); }, net::rpc::between(1, 2));
}

void LobbyManager::onEnable() {
  ResetPlayerProperties();
  net::Network& net = net::Network::of(context());
  propsSub_ = net.playerPropertiesUpdated.subscribe([this](const net::PlayerState&, const net::Properties&) {
    UpdatePlayers();
    if (net::Network::of(context()).isMasterClient()) TryStartGame();
  });
  enteredSub_ = net.playerEntered.subscribe([this](const net::PlayerState&) { UpdatePlayers(); });
  leftSub_ = net.playerLeft.subscribe([this](const net::PlayerState&) { UpdatePlayers(); });
  roomPropsSub_ = net.roomPropertiesUpdated.subscribe([this](const net::Properties& changed) {
    // The master publishes the remaining time from startCountdown; this is how the other clients'
    // label follows it.
    if (net::has(changed, kTimeLeftKey)) setTimeLine(net::getFloat(changed, kTimeLeftKey));
  });
  masterSub_ = net.masterSwitched.subscribe([this](const net::PlayerState&) {
    UpdatePlayers();
    // The countdown's position is local to each client, so a new master starts again from the full
    // lobbyWaitTime.
    if (net::Network::of(context()).isMasterClient()) restartCountdown();
  });
  // Nothing of the lobby works without the service: back to the menu, saying why.
  disconnectedSub_ = net.disconnected.subscribe([this](net::DisconnectCause cause) {
    context().scenes().loadScene(engine::kSceneMenu);
    ShowInNextScene(context(), "Connection failed.\nReason: " + NetworkController::DisconnectReason(cause));
  });
}

void LobbyManager::onDisable() {
  propsSub_.reset();
  enteredSub_.reset();
  leftSub_.reset();
  roomPropsSub_.reset();
  masterSub_.reset();
  disconnectedSub_.reset();
}

void LobbyManager::onStart() {
  net::Network& net = net::Network::of(context());
  if (net.inRoom()) {
    int32_t rank = 0;
    if (const LevelController* levels = LevelController::shared(context()).current)
      rank = levels->GetRankInfo().level;
    else
      log().warning("LobbyManager: no level controller in the lobby; showing rank 0");
    net.setLocalPlayerProperties({{kRankKey, rank}});
    setText(roomNameText, ui::escapeRichText(net.room()->name));
    setTimeLine(lobbyWaitTime);
    ResetRoomProperties();
  }
  if (net.isMasterClient()) {
    net.setRoomProperties({{kStateKey, std::string(kInLobby)}});
    // A room whose property is false, such as a private custom room, keeps its open and visible
    // settings as they are.
    if (net::getBool(net.room()->properties, kVisibleKey)) {
      net.setRoomOpen(true);
      net.setRoomVisible(true);
    }
    restartCountdown();
  }
  PlayerReady(false);
  startRoutine(pingLoop());
  UpdatePlayers();
  ResetRoomProperties();
}

void LobbyManager::setTimeLine(float seconds) {
  timeLine_ = fmt::format("Time until start: {}", seconds);
  setText(timeUntilStartText, timeLine_);
}

void LobbyManager::ResetPlayerProperties() {
  net::Network::of(context()).setLocalPlayerProperties({{kReadyKey, false}, {kMapKey, int32_t{0}}});
}

void LobbyManager::ResetRoomProperties() {
  net::Network& net = net::Network::of(context());
  if (!net.isMasterClient()) return;
  net::Properties reset;
  // The keys run from OBSTACLE_DOOR_01 to OBSTACLE_DOOR_10, padded to two digits, so whatever
  // reads them must pad the number the same way.
  for (int door = 1; door <= kDoorCount; ++door) reset[fmt::format("OBSTACLE_DOOR_{:02d}", door)] = false;
  reset[kRoundKey] = int32_t{0};
  reset[kGameOverKey] = false;
  reset[PlayersSetupLink::kMatchStartedKey] = false;
  net.setRoomProperties(reset);
}

void LobbyManager::PlayerReady(bool ready) {
  net::Network& net = net::Network::of(context());
  if (!net.inRoom() || !net.isConnectedAndReady()) {
    net.leaveRoom();
    context().scenes().loadScene(engine::kSceneMenu);
  }
  net.setLocalPlayerProperties({{kReadyKey, ready}});
}

void LobbyManager::SelectMap(int map) {
  net::Network& net = net::Network::of(context());
  // The vote is a property of the player, so choosing again replaces it and it leaves the count
  // with the player. The tallies take 1 and 2; the 0 from ResetPlayerProperties is no vote.
  if (net.inRoom()) net.setLocalPlayerProperties({{kMapKey, int32_t{map}}});
}

void LobbyManager::SyncPing() {
  net::Network& net = net::Network::of(context());
  net.setLocalPlayerProperties({{kPingKey, int32_t{net.roundTripMs()}}});
}

engine::Routine LobbyManager::pingLoop() {
  for (;;) {
    SyncPing();
    co_await engine::waitSeconds(pingSyncTime);
  }
}

void LobbyManager::UpdatePlayers() {
  net::Network& net = net::Network::of(context());
  const net::RoomState* room = net.room();
  if (!room) return;
  const int count = static_cast<int>(room->players.size());
  // With minPlayersToStart at 2, one player in a room for four reads "1/4 Players - 1 more
  // needed".
  playerCount_ = count < minPlayersToStart
                     ? fmt::format("{}/{} Players - {} more needed", count, room->maxPlayers, minPlayersToStart - count)
                     : fmt::format("{}/{} Players", count, room->maxPlayers);
  setText(playerCountText, playerCount_);
  const std::string name = StoredPlayerName(context());
  // Set on a difference only, since this runs at every player change and would otherwise set the
  // same name again each time.
  if (net.nickname() != name) net.setNickname(name);

  // Slots are filled by position in the room's list, so all are cleared first; otherwise a player
  // who left would stay visible in the last slot.
  for (std::size_t i = 0; i < playerNames.size(); ++i) {
    if (ui::Text* t = slot(playerNames, i)) t->setText("");
    show(slot(readyIcon, i), false);
    show(slot(playerPings, i), false);
    show(slot(playerRanks, i), false);
    show(slot(playerRanksIcons, i), false);
  }
  votes_[0] = votes_[1] = 0;
  const LevelController* levels = LevelController::shared(context()).current;
  for (std::size_t i = 0; i < room->players.size(); ++i) {
    const net::PlayerState& p = room->players[i];
    const net::Properties& props = p.properties;
    const int32_t vote = net::getInt(props, kMapKey);
    if (vote == 1 || vote == 2) ++votes_[vote - 1];
    if (i >= playerNames.size()) continue;  // more players than slots: counted, not shown
    if (net::has(props, kReadyKey)) {
      if (ui::Image* marker = slot(readyIcon, i)) {
        marker->setEnabled(true);
        marker->setColor(net::getBool(props, kReadyKey) ? readyColor : notReadyColor);
      }
    }
    if (ui::Text* t = slot(playerNames, i)) t->setText(ui::escapeRichText(p.nickname));
    if (net::has(props, kPingKey)) {
      if (ui::Text* t = slot(playerPings, i)) {
        t->setEnabled(true);
        t->setText(fmt::format("{}ms", net::getInt(props, kPingKey)));
      }
    }
    if (net::has(props, kRankKey)) {
      const int32_t rank = net::getInt(props, kRankKey);
      if (ui::Text* t = slot(playerRanks, i)) {
        t->setEnabled(true);
        t->setText(std::to_string(rank));
      }
      if (ui::Image* icon = slot(playerRanksIcons, i)) {
        icon->setEnabled(true);
        icon->setSprite(levels ? ui::textureSprite(context(), levels->GetRankIcon(rank)) : std::nullopt);
      }
    }
  }
  setText(testLabVotesText, std::to_string(votes_[0]));
  setText(yfelCorpVotesText, std::to_string(votes_[1]));
}

void LobbyManager::TryStartGame() {
  net::Network& net = net::Network::of(context());
  const net::RoomState* room = net.room();
  if (!room || !view_ || loadRequested_) return;
  if (static_cast<int>(room->players.size()) < minPlayersToStart) return;
  // A player holds the start back by a ready value of false; one without the key does not.
  for (const net::PlayerState& p : room->players)
    if (net::has(p.properties, kReadyKey) && !net::getBool(p.properties, kReadyKey)) return;
  // The map is decided once, here, and sent along, because clients deciding for themselves could
  // draw different maps on a tie.
  view_->call("StartGame", net::RpcTarget::All, int32_t{DedideMap()});
}

// Counts the votes afresh from the room instead of using votes_, which is as old as the last
// UpdatePlayers. Votes of 2 to 1 give map 1, and a tie, 0 to 0 included, is drawn at random. The
// result is also written to the room's properties, so this is no mere query: call it when a start
// is being sent.
int LobbyManager::DedideMap() {
  net::Network& net = net::Network::of(context());
  int votes[2] = {0, 0};
  if (const net::RoomState* room = net.room())
    for (const net::PlayerState& p : room->players) {
      const int32_t vote = net::getInt(p.properties, kMapKey);
      if (vote == 1 || vote == 2) ++votes[vote - 1];
    }
  const int map = votes[0] == votes[1] ? random().range(1, 3) : (votes[0] > votes[1] ? 1 : 2);
  net.setRoomProperties({{kMapKey, int32_t{map}}});
  return map;
}

void LobbyManager::StartGame(int map) {
  ResetRoomProperties();
  // Both the start check and the countdown send the call; one load is enough.
  if (loadRequested_) return;
  loadRequested_ = true;
  net::Network::of(context()).loadScene(SceneForMap(context(), map));
}

void LobbyManager::restartCountdown() {
  // onStart and a switch of master can both start a countdown; two at once would publish
  // conflicting times.
  if (isRunning(countdown_)) stopRoutine(countdown_);
  countdown_ = startRoutine(startCountdown());
}

// Counts seconds in i, and only while this client is master and enough players are present;
// otherwise i stands still and the count resumes where it stopped. With lobbyWaitTime at 3 it
// publishes 3, 2 and 1, then leaves the loop about a second after the 1. Zero or less skips the
// loop.
engine::Routine LobbyManager::startCountdown() {
  int i = 0;
  while (lobbyWaitTime > static_cast<float>(i)) {
    net::Network& net = net::Network::of(context());
    const net::RoomState* room = net.room();
    if (net.isMasterClient() && room && static_cast<int>(room->players.size()) >= minPlayersToStart) {
      timeUntilStart = lobbyWaitTime - static_cast<float>(i);
      net.setRoomProperties({{kTimeLeftKey, timeUntilStart}});
      co_await engine::waitSeconds(1.f);
      ++i;
      co_await engine::nextFrame();
    } else if (net.isMasterClient()) {
      co_await engine::nextFrame();
      co_await engine::nextFrame();
    } else {
      co_await engine::nextFrame();
    }
  }
  // Time is up, so ready marks no longer matter. The call is repeated about once a second until
  // StartGame has set loadRequested_ here; a client that is not master waits in case it becomes
  // one.
  for (;;) {
    co_await engine::waitUntil([this] { return net::Network::of(context()).isMasterClient(); });
    if (view_ && !loadRequested_) view_->call("StartGame", net::RpcTarget::All, int32_t{DedideMap()});
    co_await engine::nextFrame();
    co_await engine::waitSeconds(1.f);
  }
}

}  // namespace bh
