#include "online/matchmaker.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "bolthaven/version.h"
#include "online/map_scenes.h"
#include "online/online_keys.h"
#include "online/player_name.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/iap_message.h"

namespace bh {

using namespace online;

std::string Matchmaker::StandardRoomName() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{}.{}.{}.{}", local.tm_hour, local.tm_min, local.tm_sec, ms);
}

net::RoomOptions Matchmaker::StandardRoomOptions() {
  net::RoomOptions options;
  options.maxPlayers = kMaxPlayers;
  options.publishUserIds = true;
  options.customProperties = {{kStateKey, std::string(kInLobby)}, {kRoundKey, int32_t{0}}, {kVisibleKey, true}};
  options.lobbyProperties = ListedRoomProperties();
  return options;
}

std::vector<std::string> Matchmaker::ListedRoomProperties() { return {kStateKey, kRoundKey, kMapKey}; }

void Matchmaker::onEnable() {
  net::Network& net = net::Network::of(context());
  connectedSub_ = net.connectedToMaster.subscribe([this] { connectedToMaster(); });
  lobbySub_ = net.joinedLobby.subscribe([this] {
    if (!wantsToJoin) return;
    wantsToJoin = false;
    JoinRandomRoom();
  });
  randomFailedSub_ = net.joinRandomFailed.subscribe([this](net::RoomFailure failure, const std::string& text) {
    if (failure == net::RoomFailure::NoMatch) {
      log().info("Vorlink: Failed to join random room, creating a new one.");
      CreateAndJoinStandardRoom();
      return;
    }
    log().warning("Vorlink: random join refused: {} {}", net::toString(failure), text);
  });
  joinFailedSub_ = net.joinRoomFailed.subscribe([this](net::RoomFailure, const std::string&) {
    IAPMessage::Show(context(), "Game does not exist.");
    log().info("Failed to join a specific room.");
  });
  createFailedSub_ = net.createRoomFailed.subscribe([this](net::RoomFailure failure, const std::string& text) {
    log().warning("Vorlink: the room could not be created: {} {}", net::toString(failure), text);
  });
  joinedSub_ = net.joinedRoom.subscribe([this] { StartGame(); });
  disconnectedSub_ = net.disconnected.subscribe([this](net::DisconnectCause cause) {
    if (cause == net::DisconnectCause::DisconnectByClient) return;  // the game closing, not a failure
    log().warning("Failed to connect to vorlink, reason: {}", net::toString(cause));
  });
}

void Matchmaker::onDisable() {
  connectedSub_.reset();
  lobbySub_.reset();
  randomFailedSub_.reset();
  joinFailedSub_.reset();
  createFailedSub_.reset();
  joinedSub_.reset();
  disconnectedSub_.reset();
}

void Matchmaker::onStart() {
  if (ui::InputField* field = nameInput.get())
    field->onEndEdit.addListener(*this, [this](const std::string& name) { JoinSpecific(name); });
  version = kGameVersion;
  net::Network& net = net::Network::of(context());
  if (!net.isConnectedAndReady()) {
    ConnectUsingSettings();
  } else if (!net.inLobby() && !net.inRoom()) {
    // Back from a room: the connection stands, only the lobby is to be joined again.
    net.setNickname(StoredPlayerName(context()));
    net.joinLobby();
  }
}

void Matchmaker::ConnectUsingSettings() {
  net::Network& net = net::Network::of(context());
  if (net.isConnected()) return;  // connecting already
  net.connectUsingSettings(version.empty() ? std::string(kGameVersion) : version);
}

void Matchmaker::connectedToMaster() {
  log().info("Vorlink: Connected to master server, joining lobby.");
  net::Network& net = net::Network::of(context());
  net.setNickname(StoredPlayerName(context()));
  net.joinLobby();
}

void Matchmaker::JoinRandomRoom() {
  net::Network& net = net::Network::of(context());
  if (net.inLobby()) {
    log().info("Vorlink: Joined lobby, joining random room.");
    net.joinRandomRoom();
    return;
  }
  wantsToJoin = true;
  // Connected but outside the lobby (it is being joined): the join waits for it.
  if (net.isConnectedAndReady()) {
    if (!net.inRoom()) net.joinLobby();
    return;
  }
  ConnectUsingSettings();
}

void Matchmaker::CreateAndJoinStandardRoom() {
  net::Network::of(context()).createRoom(StandardRoomName(), StandardRoomOptions());
}

void Matchmaker::JoinSpecific(const std::string& roomName) {
  if (roomName.empty()) return;
  if (!net::Network::of(context()).joinRoom(roomName)) {
    IAPMessage::Show(context(), "Game does not exist.");
    log().info("Failed to join a specific room.");
  }
}

void Matchmaker::StartGame() {
  net::Network& net = net::Network::of(context());
  const net::RoomState* room = net.room();
  if (!room) return;
  const std::string state = net::getText(room->properties, kStateKey);
  if (state == kInGame) {
    net.loadScene(SceneForMap(context(), net::getInt(room->properties, kMapKey)));
    return;
  }
  // "in lobby", a custom room's "inlobby" and anything else: the lobby.
  net.loadScene(engine::kSceneLobby);
}

void Matchmaker::onUpdate() {
  if (clock().time <= timeStamp) return;
  timeStamp = static_cast<float>(clock().time) + gameInfoUpdateInterval;
  refreshGameInfo();
}

void Matchmaker::refreshGameInfo() {
  net::Network& net = net::Network::of(context());
  gameInfo_ = fmt::format("Welcome, {}!      ( {} ) Players Online      ( {} ) Active Servers", StoredPlayerName(context()),
                          net.countOfPlayersOnline(), net.countOfRooms());
  if (ui::Text* text = gameInfoText.get()) text->setText(gameInfo_);
}

}  // namespace bh
