#pragma once
// Protocol constants shared by the client library and the server: versions,
// channels, size limits and the enumerations that travel on the wire. The
// numbers here are part of the wire contract: never renumber, only add.
#include <cstdint>
#include <vector>

namespace bh::net {

using Bytes = std::vector<uint8_t>;

// The handshake carries both; a peer accepts the other when the ranges meet.
// 2: disconnect cause AddressLimit; server packets over 8 KB (ENet fragments).
// 3: redirects to the server that hosts a room, seat reservations, server
//    notices, room failures DirectoryUnavailable and ReservationRefused.
inline constexpr int32_t kProtocolVersion = 3;
inline constexpr int32_t kMinProtocolVersion = 3;

enum class Channel : uint8_t {
  Reliable = 0,  // reliable ordered: control, properties, objects, remote calls
  Stream = 1,    // unreliable sequenced: state streams
};
inline constexpr int kChannelCount = 2;

enum class Direction : uint8_t { ToServer, ToClient };

// Field and message limits, checked by the decoder before any handler runs.
namespace limits {
inline constexpr int kAppId = 64;
inline constexpr int kGameVersion = 32;
inline constexpr int kUserId = 64;
inline constexpr int kNickname = 32;
inline constexpr int kRoomName = 64;
inline constexpr int kPropertyKey = 32;
inline constexpr int kTextValue = 256;
inline constexpr int kIntArray = 64;
inline constexpr int kPropertiesPerMessage = 64;
inline constexpr int kLobbyProperties = 16;
inline constexpr int kTemplatePath = 128;
inline constexpr int kMethodName = 64;
inline constexpr int kRpcArgs = 16;
inline constexpr int kStreamPayload = 512;
inline constexpr int kRoomPlayers = 32;
inline constexpr int kSceneIndex = 1023;
inline constexpr int kListedRooms = 1000;
// A room list message is at most this big; the rooms that do not fit are left out.
inline constexpr int kRoomListBytes = 256 * 1024;
inline constexpr int kRefusalText = 200;
// A redirect: the other server's public address ("host:port") and the
// signed seat reservation the client hands it.
inline constexpr int kServerAddress = 255;
inline constexpr int kReservation = 256;
// Leaderboards: a board's name, the highest score it takes, rows per answer.
inline constexpr int kBoardName = 32;
inline constexpr int kBoardScore = 1000000;
inline constexpr int kBoardRows = 50;
// Largest packet a client may send; larger ones are dropped unread.
inline constexpr int kClientPacketBytes = 8 * 1024;
// Largest packet a server may send (room lists, room snapshots).
inline constexpr int kServerPacketBytes = 1024 * 1024;
}  // namespace limits

// View ids 1..kMaxSceneViewId belong to views that are part of a scene (doors,
// the lobby manager): every client of the room has them, the room owns them.
// The server hands out ids from kFirstDynamicViewId upwards and never reuses
// one within a room.
inline constexpr int32_t kMaxSceneViewId = 999;
inline constexpr int32_t kFirstDynamicViewId = 1000;

// Room-owned objects have owner actor 0 and are controlled by the master.
inline constexpr int32_t kRoomOwner = 0;

enum class RpcTarget : uint8_t { All = 0, Others = 1, MasterClient = 2 };

// What a redirect asks the client to do on the other server.
enum class RedirectOperation : uint8_t { JoinRoom = 0, JoinRandom = 1, CreateRoom = 2 };

// What a server notice announces.
enum class NoticeKind : uint8_t { Draining = 0 };

// Why a connection ended. Sent by the server in its "Disconnecting" message
// and as the ENet disconnect data; the client adds its own local causes.
enum class DisconnectCause : uint8_t {
  None = 0,
  DisconnectByClient = 1,
  ServerShutdown = 2,
  ProtocolMismatch = 3,
  ServerFull = 4,
  MalformedMessages = 5,
  Flooding = 6,
  HandshakeTimeout = 7,
  InvalidHandshake = 8,
  AddressLimit = 9,  // too many connections from one IP address
  // Local to the client, never sent by the server:
  Timeout = 100,
  ConnectFailed = 101,
  DisconnectByServer = 102,  // the server closed without a cause
};
const char* toString(DisconnectCause cause);

// Why a room operation (create, join, random join) failed.
enum class RoomFailure : uint8_t {
  None = 0,
  NameTaken = 1,
  NotFound = 2,
  Full = 3,
  Closed = 4,
  NoMatch = 5,
  RoomLimit = 6,
  InvalidState = 7,  // not connected to the lobby service, or already in a room
  // The shared room directory cannot be reached: only rooms on the server the
  // client is connected to can be joined, and no named room can be created.
  DirectoryUnavailable = 8,
  ReservationRefused = 9,  // a redirected join's seat reservation is forged, expired or used
};
const char* toString(RoomFailure failure);

// Why the server refused an operation inside a room.
enum class Refusal : uint8_t {
  None = 0,
  NotMaster = 1,
  NotOwner = 2,
  NotYourPlayer = 3,
  NotInRoom = 4,
  UnknownView = 5,
  LimitReached = 6,
  StaleScene = 7,
  UnknownPlayer = 8,
};
const char* toString(Refusal refusal);

}  // namespace bh::net
