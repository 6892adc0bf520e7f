/*
 * Takes the player from the main menu into a room through a chain of network events: connected,
 * lobby joined, room joined or created, scene loaded. onEnable subscribes to the events and
 * onStart begins the connection. A random join asked for too early is kept in wantsToJoin until
 * the lobby is reached. When no room matches, a standard room is created, and standardRoomNumber_
 * links that request to the handler of its failure.
 */
#include "online/matchmaker.h"


#include <fmt/format.h>

#include "bolthaven/version.h"
#include "core/iap_message.h"
#include "online/map_scenes.h"
#include "online/online_keys.h"
#include "online/player_name.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/protocol.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace bh {

using namespace online;

// The suffix is kept whole and the owner's name is cut to what is left of the limit, so numbered
// names stay distinct however long the nickname is. "'s room" takes 7 bytes and "'s room 12" takes
// 10, which leaves the owner three fewer. The suffix must stay shorter than the limit, because the
// subtraction is unsigned.
std::string Matchmaker::StandardRoomName(const std::string& nickname, int number) {
  const std::string suffix = number > 1 ? fmt::format("'s room {}", number) : std::string("'s room");
  const std::string_view owner = nickname.empty() ? std::string_view("Bolthaven") : std::string_view(nickname);
  const std::size_t room = static_cast<std::size_t>(net::limits::kRoomName) - suffix.size();
  return std::string(ui::utf8Prefix(owner, room)) + suffix;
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
    // Cleared before joining, so one press gives one join and a later return to the lobby does not
    // start another.
    wantsToJoin = false;
    JoinRandomRoom();
  });
  randomFailedSub_ = net.joinRandomFailed.subscribe([this](net::RoomFailure failure, const std::string& text) {
    // Only a missing match leads to a new room; other refusals are logged and end the attempt.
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
    constexpr int kNumbersToTry = 20;
    // A number above 0 marks the failed room as a standard one; a room created elsewhere fails
    // with 0 here and is not retried. Number 1 is tried first and a taken 19 still moves on to 20,
    // so twenty names are tried before giving up.
    if (standardRoomNumber_ > 0 && failure == net::RoomFailure::NameTaken && standardRoomNumber_ < kNumbersToTry) {
      ++standardRoomNumber_;
      createStandardRoom();
      return;
    }
    standardRoomNumber_ = 0;
    log().warning("Vorlink: the room could not be created: {} {}", net::toString(failure), text);
  });
  joinedSub_ = net.joinedRoom.subscribe([this] {
    // The creation is over, so a later failure must not be taken for a taken standard name.
    standardRoomNumber_ = 0;
    StartGame();
  });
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
  // Nothing is done when the player is already in the lobby or in a room.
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
  // The fallback covers a call that comes before onStart has set the version.
  net.connectUsingSettings(version.empty() ? std::string(kGameVersion) : version);
}

void Matchmaker::connectedToMaster() {
  log().info("Vorlink: Connected to master server, joining lobby.");
  net::Network& net = net::Network::of(context());
  // The name is set before the lobby is joined, because createStandardRoom builds the room's name
  // from net.nickname().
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
  // Set ahead of both paths below: joining the lobby directly and connecting first
  // (connectedToMaster then joins it) both end in the joinedLobby handler, which reads this flag.
  wantsToJoin = true;
  // Connected but outside the lobby (it is being joined): the join waits for it.
  if (net.isConnectedAndReady()) {
    if (!net.inRoom()) net.joinLobby();
    return;
  }
  ConnectUsingSettings();
}

void Matchmaker::CreateAndJoinStandardRoom() {
  standardRoomNumber_ = 1;
  createStandardRoom();
}

void Matchmaker::createStandardRoom() {
  net::Network& net = net::Network::of(context());
  // A false return means the request did not go out, so the number returns to 0 at once instead of
  // waiting for a failure event.
  if (!net.createRoom(StandardRoomName(net.nickname(), standardRoomNumber_), StandardRoomOptions()))
    standardRoomNumber_ = 0;
}

void Matchmaker::JoinSpecific(const std::string& roomName) {
  if (roomName.empty()) return;
  // This covers a request refused on the spot; a refusal that comes later arrives through
  // joinRoomFailed and shows the same message.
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
    // The map value needs no check, since SceneForMap plays TestLab for anything but 2.
    net.loadScene(SceneForMap(context(), net::getInt(room->properties, kMapKey)));
    return;
  }
  // "in lobby", a custom room's "inlobby" and anything else: the lobby.
  net.loadScene(engine::kSceneLobby);
}

void Matchmaker::onUpdate() {
  // timeStamp starts at 0, so the line is written on the first update with a play time above 0.
  // With the default interval, a refresh at 10.2 seconds sets the next one for just after 13.2.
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
