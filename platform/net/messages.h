#pragma once
// Every message of the protocol, declared once. Each struct names its wire id
// (explicit, never derived from its position), its direction and channel, and
// lists its fields with their types and ranges in `fields`. The same list
// drives the encoder, the checked decoder and the protocol description, so
// they cannot drift apart. A message travels as a msgpack array: the id, then
// the fields in the order listed.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/protocol.h"
#include "platform/net/value.h"

namespace bh::net::msg {

// #Name turns the struct's name into kName, so renaming a struct also changes error texts and the
// protocol table. The enum names are fully qualified because a struct here is called Stream, like
// one of the channels. The last line has no semicolon; the place of use supplies it.
#define BH_MESSAGE(Name, Id, Dir, Chan)                                    \
  static constexpr uint16_t kId = Id;                                      \
  static constexpr const char* kName = #Name;                             \
  static constexpr ::bh::net::Direction kDirection = ::bh::net::Direction::Dir; \
  static constexpr ::bh::net::Channel kChannel = ::bh::net::Channel::Chan

// ---------------------------------------------------------------- parts

struct PlayerInfo {
  // 0 means not set: the range starts at 1, so an entry whose actor was left alone does not
  // decode.
  int32_t actor = 0;
  std::string nickname;
  std::string userId;  // empty unless the room publishes user ids
  Properties properties;
  template <class V> void fields(V& v) {
    v.integer("actor", actor, 1, INT32_MAX);
    // May be empty, as the minimum of 0 bytes shows, and the same holds for userId.
    v.text("nickname", nickname, 0, limits::kNickname);
    v.text("userId", userId, 0, limits::kUserId);
    v.properties("properties", properties);
  }
};

struct RoomInfo {
  std::string name;
  // Checked against kRoomPlayers, not against this room's maxPlayers; the decoder looks at each
  // field by itself.
  int32_t playerCount = 0;
  int32_t maxPlayers = 0;
  bool open = true;
  Properties properties;  // only the keys the room lists for the lobby
  template <class V> void fields(V& v) {
    v.text("name", name, 1, limits::kRoomName);
    v.integer("playerCount", playerCount, 0, limits::kRoomPlayers);
    v.integer("maxPlayers", maxPlayers, 1, limits::kRoomPlayers);
    v.boolean("open", open);
    v.properties("properties", properties);
  }
};

// ---------------------------------------------------------------- to the server

struct Hello {
  BH_MESSAGE(Hello, 1, ToServer, Reliable);
  std::string appId;
  std::string gameVersion;
  // Filled in from the build's own constants, so a sender need not set either version.
  int32_t protocolVersion = kProtocolVersion;
  int32_t minProtocolVersion = kMinProtocolVersion;
  std::string userId;
  template <class V> void fields(V& v) {
    // appId and gameVersion must not be empty, while userId may be.
    v.text("appId", appId, 1, limits::kAppId);
    v.text("gameVersion", gameVersion, 1, limits::kGameVersion);
    // The range takes any version from 0 up, so a peer with a different version still decodes and
    // the mismatch can be handled as such, not as a malformed packet.
    v.integer("protocolVersion", protocolVersion, 0, INT32_MAX);
    v.integer("minProtocolVersion", minProtocolVersion, 0, INT32_MAX);
    v.text("userId", userId, 0, limits::kUserId);
  }
};

struct SetNickname {
  BH_MESSAGE(SetNickname, 2, ToServer, Reliable);
  std::string nickname;
  template <class V> void fields(V& v) { v.text("nickname", nickname, 0, limits::kNickname); }
};

struct JoinLobby {
  BH_MESSAGE(JoinLobby, 3, ToServer, Reliable);
  // Without fields the message is an array holding just the id, here [3].
  template <class V> void fields(V&) {}
};

struct LeaveLobby {
  BH_MESSAGE(LeaveLobby, 4, ToServer, Reliable);
  template <class V> void fields(V&) {}
};

struct CreateRoom {
  BH_MESSAGE(CreateRoom, 10, ToServer, Reliable);
  std::string name;  // empty: the server makes a unique one
  int32_t maxPlayers = 4;
  bool visible = true;
  bool open = true;
  bool publishUserIds = false;
  Properties properties;
  // Names of properties, bounded like the keys themselves. Decoding checks their number and
  // length, not whether each one occurs in properties.
  std::vector<std::string> lobbyProperties;
  template <class V> void fields(V& v) {
    // The minimum is 0 here because an empty name has a meaning; JoinRoom asks for at least 1
    // byte.
    v.text("name", name, 0, limits::kRoomName);
    v.integer("maxPlayers", maxPlayers, 1, limits::kRoomPlayers);
    v.boolean("visible", visible);
    v.boolean("open", open);
    v.boolean("publishUserIds", publishUserIds);
    v.properties("properties", properties);
    v.texts("lobbyProperties", lobbyProperties, limits::kLobbyProperties, limits::kPropertyKey);
  }
};

struct JoinRoom {
  BH_MESSAGE(JoinRoom, 11, ToServer, Reliable);
  std::string name;
  template <class V> void fields(V& v) { v.text("name", name, 1, limits::kRoomName); }
};

struct JoinRandomRoom {
  BH_MESSAGE(JoinRandomRoom, 12, ToServer, Reliable);
  template <class V> void fields(V&) {}
};

struct LeaveRoom {
  BH_MESSAGE(LeaveRoom, 13, ToServer, Reliable);
  template <class V> void fields(V&) {}
};

struct SetRoomProperties {
  BH_MESSAGE(SetRoomProperties, 20, ToServer, Reliable);
  Properties properties;
  template <class V> void fields(V& v) { v.properties("properties", properties); }
};

struct SetRoomOpen {
  BH_MESSAGE(SetRoomOpen, 21, ToServer, Reliable);
  bool open = true;
  template <class V> void fields(V& v) { v.boolean("open", open); }
};

struct SetRoomVisible {
  BH_MESSAGE(SetRoomVisible, 22, ToServer, Reliable);
  bool visible = true;
  template <class V> void fields(V& v) { v.boolean("visible", visible); }
};

struct SetPlayerProperties {
  BH_MESSAGE(SetPlayerProperties, 23, ToServer, Reliable);
  // Says whose properties are meant. The decoder ensures a positive number and no more, so whether
  // that player exists is for the handler to find out.
  int32_t actor = 0;
  Properties properties;
  template <class V> void fields(V& v) {
    v.integer("actor", actor, 1, INT32_MAX);
    v.properties("properties", properties);
  }
};

struct Instantiate {
  BH_MESSAGE(Instantiate, 30, ToServer, Reliable);
  int32_t requestId = 0;   // the sender's own counter; later messages may name the view as -requestId
  int32_t sceneEpoch = 0;  // the scene load the sender created it in
  std::string path;
  glm::vec3 position{0.f};
  // The identity rotation, with w first as glm's constructor wants it. An all-zero quaternion
  // would fail the decoder's length check, so the default has to be a real rotation.
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  bool roomObject = false;
  template <class V> void fields(V& v) {
    // Starts at 1 so that -requestId is below zero and cannot be mistaken for a view id: request 7
    // is named as view -7.
    v.integer("requestId", requestId, 1, INT32_MAX);
    v.integer("sceneEpoch", sceneEpoch, 0, INT32_MAX);
    v.text("path", path, 1, limits::kTemplatePath);
    v.vec3("position", position);
    v.quat("rotation", rotation);
    v.boolean("roomObject", roomObject);
  }
};

// A view named by its id (> 0) or, by its creator only, as -requestId of an
// instantiation whose id has not come back yet.
struct Destroy {
  BH_MESSAGE(Destroy, 31, ToServer, Reliable);
  int32_t view = 0;
  // The lower bound is -INT32_MAX and not INT32_MIN, so that negating a decoded view cannot
  // overflow.
  template <class V> void fields(V& v) { v.integer("view", view, -INT32_MAX, INT32_MAX); }
};

struct Rpc {
  BH_MESSAGE(Rpc, 40, ToServer, Reliable);
  int32_t view = 0;  // as in Destroy
  std::string method;
  RpcTarget target = RpcTarget::All;
  // Each argument travels as a [kind, value] pair, so the receiver learns its type from the
  // message itself.
  std::vector<Value> args;
  template <class V> void fields(V& v) {
    v.integer("view", view, -INT32_MAX, INT32_MAX);
    v.text("method", method, 1, limits::kMethodName);
    // The last argument is the highest value the decoder accepts. A target added after
    // MasterClient has to be put here as well.
    v.enumeration("target", target, RpcTarget::MasterClient);
    v.values("args", args, limits::kRpcArgs);
  }
};

struct Stream {
  // The one message to the server that uses the Stream channel; the decoder refuses it when it
  // arrives on the reliable one.
  BH_MESSAGE(Stream, 50, ToServer, Stream);
  int32_t view = 0;
  // The range covers the whole uint16_t, so no value is refused. A counter of this type goes from
  // 65535 back to 0, which a comparison of two numbers has to allow for.
  uint16_t seq = 0;
  std::vector<uint8_t> payload;
  template <class V> void fields(V& v) {
    // Unlike Destroy and Rpc, this takes positive ids only, so a sender has to know the real view
    // id before it can stream.
    v.integer("view", view, 1, INT32_MAX);
    v.integer("seq", seq, 0, 65535);
    v.bytes("payload", payload, limits::kStreamPayload);
  }
};

struct LoadScene {
  BH_MESSAGE(LoadScene, 60, ToServer, Reliable);
  int32_t buildIndex = 0;
  template <class V> void fields(V& v) { v.integer("buildIndex", buildIndex, 0, limits::kSceneIndex); }
};

// A player's best score on one of the service's leaderboards ("lead_testlab_rounds").
// The name on the board is the sender's nickname, as the server knows it.
struct PostScore {
  BH_MESSAGE(PostScore, 70, ToServer, Reliable);
  std::string board;
  int32_t score = 0;
  template <class V> void fields(V& v) {
    v.text("board", board, 1, limits::kBoardName);
    v.integer("score", score, 0, limits::kBoardScore);
  }
};

// Asks for a leaderboard's top `count` and the sender's own place on it.
struct GetLeaderboard {
  BH_MESSAGE(GetLeaderboard, 71, ToServer, Reliable);
  std::string board;
  int32_t count = 20;
  template <class V> void fields(V& v) {
    v.text("board", board, 1, limits::kBoardName);
    v.integer("count", count, 1, limits::kBoardRows);
  }
};

// ---------------------------------------------------------------- to the client

struct Welcome {
  BH_MESSAGE(Welcome, 100, ToClient, Reliable);
  int32_t protocolVersion = kProtocolVersion;
  // The range 1..100 excludes 0, so a receiver can divide by it: 10 writes per second means one
  // every 100 ms.
  int32_t sendRate = 10;  // state-stream writes per second
  template <class V> void fields(V& v) {
    v.integer("protocolVersion", protocolVersion, 0, INT32_MAX);
    v.integer("sendRate", sendRate, 1, 100);
  }
};

struct Disconnecting {
  BH_MESSAGE(Disconnecting, 101, ToClient, Reliable);
  DisconnectCause cause = DisconnectCause::None;
  std::string text;
  template <class V> void fields(V& v) {
    v.enumeration("cause", cause, DisconnectCause::AddressLimit);
    v.text("text", text, 0, limits::kRefusalText);
  }
};

struct OperationRefused {
  BH_MESSAGE(OperationRefused, 102, ToClient, Reliable);
  int32_t messageId = 0;  // the id of the refused message
  Refusal cause = Refusal::None;
  std::string text;
  template <class V> void fields(V& v) {
    // Spans every 16-bit wire id, so the id of any message can be reported.
    v.integer("messageId", messageId, 0, 65535);
    v.enumeration("cause", cause, Refusal::UnknownPlayer);
    v.text("text", text, 0, limits::kRefusalText);
  }
};

struct AppStats {
  BH_MESSAGE(AppStats, 103, ToClient, Reliable);
  int32_t playersOnline = 0;
  int32_t rooms = 0;
  template <class V> void fields(V& v) {
    v.integer("playersOnline", playersOnline, 0, INT32_MAX);
    v.integer("rooms", rooms, 0, INT32_MAX);
  }
};

struct JoinedLobby {
  BH_MESSAGE(JoinedLobby, 110, ToClient, Reliable);
  template <class V> void fields(V&) {}
};

struct LeftLobby {
  BH_MESSAGE(LeftLobby, 111, ToClient, Reliable);
  template <class V> void fields(V&) {}
};

struct RoomList {
  BH_MESSAGE(RoomList, 112, ToClient, Reliable);
  // Each room is an array of its 5 fields inside the list, so two rooms give [112, [[...],
  // [...]]]. An empty list is valid.
  std::vector<RoomInfo> rooms;
  template <class V> void fields(V& v) { v.list("rooms", rooms, limits::kListedRooms); }
};

// Why creating or joining a room failed: the cause and the server's words.
// The three failure replies carry exactly this.
struct RoomRefusal {
  RoomFailure cause = RoomFailure::None;
  std::string text;
  template <class V> void fields(V& v) {
    v.enumeration("cause", cause, RoomFailure::InvalidState);
    v.text("text", text, 0, limits::kRefusalText);
  }
};

struct CreateRoomFailed : RoomRefusal {
  BH_MESSAGE(CreateRoomFailed, 120, ToClient, Reliable);
};

struct JoinRoomFailed : RoomRefusal {
  BH_MESSAGE(JoinRoomFailed, 121, ToClient, Reliable);
};

struct JoinRandomFailed : RoomRefusal {
  BH_MESSAGE(JoinRandomFailed, 122, ToClient, Reliable);
};

// The whole room as the joiner first sees it. The live objects follow at once
// as ObjectCreated (and ObjectState) messages, before anything later.
struct JoinedRoom {
  BH_MESSAGE(JoinedRoom, 123, ToClient, Reliable);
  std::string name;
  // This and master start at 0, which the range refuses, so both must be set before sending.
  int32_t actor = 0;   // the joiner's own actor number
  int32_t master = 0;  // actor number of the master client
  int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  Properties properties;
  std::vector<std::string> lobbyProperties;
  std::vector<PlayerInfo> players;  // in actor order, the joiner included
  int32_t scene = -1;               // the room's current scene, -1 before the first load
  // 0 is allowed here but not in SceneLoad, whose epochs start at 1, so a joiner can be told of a
  // room that has not loaded a scene.
  int32_t sceneEpoch = 0;
  template <class V> void fields(V& v) {
    v.text("name", name, 1, limits::kRoomName);
    v.integer("actor", actor, 1, INT32_MAX);
    v.integer("master", master, 1, INT32_MAX);
    v.integer("maxPlayers", maxPlayers, 1, limits::kRoomPlayers);
    v.boolean("open", open);
    v.boolean("visible", visible);
    v.properties("properties", properties);
    v.texts("lobbyProperties", lobbyProperties, limits::kLobbyProperties, limits::kPropertyKey);
    v.list("players", players, limits::kRoomPlayers);
    // The lower bound of -1 lets the "no scene yet" value through; LoadScene and SceneLoad start
    // at 0.
    v.integer("scene", scene, -1, limits::kSceneIndex);
    v.integer("sceneEpoch", sceneEpoch, 0, INT32_MAX);
  }
};

struct LeftRoom {
  BH_MESSAGE(LeftRoom, 124, ToClient, Reliable);
  template <class V> void fields(V&) {}
};

struct PlayerEntered {
  BH_MESSAGE(PlayerEntered, 125, ToClient, Reliable);
  // Sent as a nested array of its own, so its 4 fields count as a single field of this message.
  PlayerInfo player;
  template <class V> void fields(V& v) { v.object("player", player); }
};

struct PlayerLeft {
  BH_MESSAGE(PlayerLeft, 126, ToClient, Reliable);
  int32_t actor = 0;
  template <class V> void fields(V& v) { v.integer("actor", actor, 1, INT32_MAX); }
};

struct MasterSwitched {
  BH_MESSAGE(MasterSwitched, 127, ToClient, Reliable);
  int32_t actor = 0;
  template <class V> void fields(V& v) { v.integer("actor", actor, 1, INT32_MAX); }
};

struct RoomPropertiesChanged {
  BH_MESSAGE(RoomPropertiesChanged, 128, ToClient, Reliable);
  // Must name an actor, as the range starts at 1; a change without a writer cannot be expressed.
  int32_t writer = 0;
  Properties changed;  // a None value: the key was removed
  template <class V> void fields(V& v) {
    v.integer("writer", writer, 1, INT32_MAX);
    v.properties("changed", changed);
  }
};

struct RoomFlagsChanged {
  BH_MESSAGE(RoomFlagsChanged, 129, ToClient, Reliable);
  // Carries both flags in one message, although SetRoomOpen and SetRoomVisible each set one, so
  // the receiver can replace its pair as a whole.
  bool open = true;
  bool visible = true;
  template <class V> void fields(V& v) {
    v.boolean("open", open);
    v.boolean("visible", visible);
  }
};

struct PlayerPropertiesChanged {
  BH_MESSAGE(PlayerPropertiesChanged, 130, ToClient, Reliable);
  int32_t writer = 0;
  // The player whose properties changed, kept apart from writer because the two may differ.
  int32_t actor = 0;
  Properties changed;
  template <class V> void fields(V& v) {
    v.integer("writer", writer, 1, INT32_MAX);
    v.integer("actor", actor, 1, INT32_MAX);
    v.properties("changed", changed);
  }
};

struct NicknameChanged {
  BH_MESSAGE(NicknameChanged, 131, ToClient, Reliable);
  int32_t actor = 0;
  std::string nickname;
  template <class V> void fields(V& v) {
    v.integer("actor", actor, 1, INT32_MAX);
    v.text("nickname", nickname, 0, limits::kNickname);
  }
};

struct ObjectCreated {
  BH_MESSAGE(ObjectCreated, 140, ToClient, Reliable);
  int32_t view = 0;
  int32_t owner = 0;    // kRoomOwner for room objects
  int32_t creator = 0;  // actor that asked for it
  // Repeats the number from Instantiate, so the creator can tell which of its requests this view
  // answers and replace -requestId with the real id.
  int32_t requestId = 0;
  std::string path;
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  template <class V> void fields(V& v) {
    // Has a higher floor than the other view fields, which start at 1: an id below
    // kFirstDynamicViewId is refused as a created object.
    v.integer("view", view, kFirstDynamicViewId, INT32_MAX);
    // owner may be 0 while creator may not, so an object without an owning player still names the
    // actor that asked for it.
    v.integer("owner", owner, 0, INT32_MAX);
    v.integer("creator", creator, 1, INT32_MAX);
    v.integer("requestId", requestId, 1, INT32_MAX);
    v.text("path", path, 1, limits::kTemplatePath);
    v.vec3("position", position);
    v.quat("rotation", rotation);
  }
};

struct ObjectDestroyed {
  BH_MESSAGE(ObjectDestroyed, 141, ToClient, Reliable);
  int32_t view = 0;
  template <class V> void fields(V& v) { v.integer("view", view, 1, INT32_MAX); }
};

// The last state an object's owner streamed, sent reliably to a late joiner
// right after the object itself.
struct ObjectState {
  // Has the same fields as StreamRelay but its own id and the reliable channel. The decoder ties
  // each id to one channel, so StreamRelay could not be sent reliably instead.
  BH_MESSAGE(ObjectState, 142, ToClient, Reliable);
  int32_t view = 0;
  uint16_t seq = 0;
  std::vector<uint8_t> payload;
  template <class V> void fields(V& v) {
    v.integer("view", view, 1, INT32_MAX);
    v.integer("seq", seq, 0, 65535);
    v.bytes("payload", payload, limits::kStreamPayload);
  }
};

struct RpcRelay {
  BH_MESSAGE(RpcRelay, 150, ToClient, Reliable);
  int32_t view = 0;
  std::string method;
  int32_t sender = 0;  // stamped by the server
  std::vector<Value> args;
  template <class V> void fields(V& v) {
    // Positive ids only: a call that arrived as -requestId has to be given its real view id before
    // it is relayed, or the receiving client would refuse it.
    v.integer("view", view, 1, INT32_MAX);
    v.text("method", method, 1, limits::kMethodName);
    v.integer("sender", sender, 1, INT32_MAX);
    v.values("args", args, limits::kRpcArgs);
  }
};

struct StreamRelay {
  // The only message to the client on the Stream channel. It names the view but no sender, so a
  // receiver that needs the owner has to look it up by view.
  BH_MESSAGE(StreamRelay, 160, ToClient, Stream);
  int32_t view = 0;
  uint16_t seq = 0;
  std::vector<uint8_t> payload;
  template <class V> void fields(V& v) {
    v.integer("view", view, 1, INT32_MAX);
    v.integer("seq", seq, 0, 65535);
    v.bytes("payload", payload, limits::kStreamPayload);
  }
};

struct SceneLoad {
  BH_MESSAGE(SceneLoad, 170, ToClient, Reliable);
  int32_t buildIndex = 0;
  int32_t sceneEpoch = 0;
  int32_t actor = 0;  // the master that loaded it
  template <class V> void fields(V& v) {
    v.integer("buildIndex", buildIndex, 0, limits::kSceneIndex);
    // Starts at 1, which leaves 0 for the time before any load. Instantiate sends this number back
    // as its own sceneEpoch, so a request made in an earlier scene can be told apart.
    v.integer("sceneEpoch", sceneEpoch, 1, INT32_MAX);
    v.integer("actor", actor, 1, INT32_MAX);
  }
};

struct LeaderboardEntry {
  int32_t rank = 0;  // 1 for the best; equal scores share a rank
  std::string name;
  int32_t score = 0;
  template <class V> void fields(V& v) {
    v.integer("rank", rank, 1, INT32_MAX);
    v.text("name", name, 0, limits::kNickname);
    v.integer("score", score, 0, limits::kBoardScore);
  }
};

// The answer to GetLeaderboard (and to a PostScore: the board after it).
struct Leaderboard {
  BH_MESSAGE(Leaderboard, 180, ToClient, Reliable);
  std::string board;
  std::vector<LeaderboardEntry> entries;  // best first
  int32_t ownRank = 0;                    // 0: the asker's name is not on the board
  int32_t ownScore = 0;
  template <class V> void fields(V& v) {
    v.text("board", board, 1, limits::kBoardName);
    v.list("entries", entries, limits::kBoardRows);
    v.integer("ownRank", ownRank, 0, INT32_MAX);
    v.integer("ownScore", ownScore, 0, limits::kBoardScore);
  }
};

#undef BH_MESSAGE

using ToServer = std::variant<Hello, SetNickname, JoinLobby, LeaveLobby, CreateRoom, JoinRoom,
                              JoinRandomRoom, LeaveRoom, SetRoomProperties, SetRoomOpen,
                              SetRoomVisible, SetPlayerProperties, Instantiate, Destroy, Rpc,
                              Stream, LoadScene, PostScore, GetLeaderboard>;

using ToClient = std::variant<Welcome, Disconnecting, OperationRefused, AppStats, JoinedLobby,
                              LeftLobby, RoomList, CreateRoomFailed, JoinRoomFailed,
                              JoinRandomFailed, JoinedRoom, LeftRoom, PlayerEntered, PlayerLeft,
                              MasterSwitched, RoomPropertiesChanged, RoomFlagsChanged,
                              PlayerPropertiesChanged, NicknameChanged, ObjectCreated,
                              ObjectDestroyed, ObjectState, RpcRelay, StreamRelay, SceneLoad,
                              Leaderboard>;

}  // namespace bh::net::msg
