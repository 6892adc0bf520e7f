#pragma once
// Internal state and handlers of the server. Not part of the public API.
#include <fmt/format.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/codec.h"
#include "server/leaderboards.h"
#include "server/seat_reservation.h"
#include "server/server.h"

namespace bh::server {

struct Room;
struct Scope;

struct Client {
  net::PeerId peer;
  uint64_t id = 0;  // unique for the life of the server, for logs
  std::string address;
  std::string host;  // the IP address alone
  enum class Stage { Handshake, Ready, Closing } stage = Stage::Handshake;
  double connectedAt = 0;
  Scope* scope = nullptr;
  std::string appId, gameVersion, userId, nickname;
  bool inLobby = false;
  Room* room = nullptr;
  int32_t actor = 0;
  // Instantiations in the current room by the client's own request id, so
  // that it can name a view before it has learnt its id.
  std::unordered_map<int32_t, int32_t> requestToView;
  size_t ownedObjects = 0;
  SecondWindow reliableRate;
  SecondWindow streamRate;
  TokenBucket leaderboardRate;
  StrikeCounter malformed;
  StrikeCounter logLines;

  Client(const ServerLimits& l)
      : leaderboardRate(l.leaderboardPerSecond, l.leaderboardBurst),
        malformed(l.strikeWindowSeconds),
        logLines(l.strikeWindowSeconds) {}
  std::string label() const {
    return actor ? fmt::format("client {} ({} actor {})", id, address, actor) : fmt::format("client {} ({})", id, address);
  }
};

struct Member {
  Client* client = nullptr;
  int32_t actor = 0;
  net::Properties properties;
};

struct NetObject {
  int32_t view = 0;
  int32_t owner = 0;  // net::kRoomOwner for room objects
  int32_t creator = 0;
  int32_t requestId = 0;
  std::string path;
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  bool hasState = false;
  uint16_t seq = 0;
  net::Bytes state;
};

struct Room {
  std::string name;
  Scope* scope = nullptr;
  int32_t maxPlayers = 4;
  bool open = true;
  bool visible = true;
  bool publishUserIds = false;
  net::Properties properties;
  std::vector<std::string> lobbyProperties;
  std::vector<Member> members;  // in actor order
  int32_t nextActor = 1;
  int32_t master = 0;
  int32_t scene = -1;
  int32_t sceneEpoch = 0;
  int32_t nextView = net::kFirstDynamicViewId;
  std::map<int32_t, NetObject> objects;  // by view id: creation order

  Member* member(int32_t actor) {
    for (auto& m : members)
      if (m.actor == actor) return &m;
    return nullptr;
  }
};

// One application at one game version: its clients, lobby and rooms never
// meet those of another scope.
struct Scope {
  std::string key;
  std::vector<Client*> clients;  // handshake done
  std::vector<Client*> lobby;
  std::unordered_map<std::string, std::unique_ptr<Room>> rooms;
  uint64_t listedRevision = UINT64_MAX;  // directory revision last sent to the lobby
  double lastListSent = -1e18;
  bool statsDirty = true;
  std::pair<int64_t, int64_t> lastStats{-1, -1};  // players and rooms last sent to the lobby
};

struct Server::Core {
  explicit Core(ServerConfig c);

  ServerConfig config;
  std::shared_ptr<RoomDirectory> directory;
  std::unique_ptr<net::Transport> transport;
  std::unordered_map<uint32_t, std::unique_ptr<Client>> clients;  // by peer slot
  std::unordered_map<std::string, std::unique_ptr<Scope>> scopes;
  std::unordered_map<std::string, size_t> clientsPerHost;
  StrikeCounter sendErrorLines{10};
  ServerCounters counters;
  std::mt19937_64 rng;
  uint64_t nextClientId = 1;
  uint64_t roomNameCounter = 0;
  double lastCounters = 0;
  double lastSweep = 0;
  ServerCounters countersAtLast;
  net::TransportStats transportAtLast;
  net::TransportStats noStats;
  bool running = false;
  size_t hostedRooms = 0;
  double startedAt = 0;
  // Redirected players' reservations (null without a shared directory's key).
  std::unique_ptr<ReservationChecker> reservations;
  bool draining = false;
  double drainUntil = 0;
  // Relays handled this tick, by when; observed into relayLatency at the flush.
  std::vector<double> relayTimes;
  LatencyHistogram relayLatency;
  std::vector<net::msg::ToServer> decoded;  // scratch
  net::Bytes scratch;
  struct LoggerBox;
  std::unique_ptr<LoggerBox> logger;
  std::unique_ptr<Leaderboards> boards;

  // core.cpp
  double now() const;
  void log(LogLevel level, const std::string& line);
  template <class... A> void info(fmt::format_string<A...> f, A&&... a) { log(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A> void warn(fmt::format_string<A...> f, A&&... a) { log(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A> void debug(fmt::format_string<A...> f, A&&... a) { log(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
  // A refusal or drop caused by a client: counted always, logged within its budget.
  void logOffence(Client& c, LogLevel level, const std::string& line);
  void onEvent(const net::TransportEvent& ev);
  void onConnected(const net::TransportEvent& ev);
  void sendFailed(const std::string& why);
  void onDisconnected(Client& c);
  void onPacket(Client& c, net::Channel channel, std::span<const uint8_t> bytes);
  void dispatch(Client& c, net::msg::ToServer& m);
  void handleHello(Client& c, const net::msg::Hello& m);
  void kick(Client& c, net::DisconnectCause cause, const std::string& text);
  void housekeeping();
  void logCounters(double t);
  template <class M> void send(Client& c, const M& m) {
    scratch.clear();
    net::encode(m, scratch);
    if (transport->queue(c.peer, M::kChannel, scratch)) ++counters.messagesOut;  // a failure is logged by sendFailed
  }
  // Sends one message to every member of the room but `except`.
  template <class M> void broadcast(Room& r, const M& m, const Client* except = nullptr) {
    scratch.clear();
    net::encode(m, scratch);
    for (auto& mem : r.members) {
      if (mem.client == except) continue;
      if (transport->queue(mem.client->peer, M::kChannel, scratch)) ++counters.messagesOut;
    }
  }
  void refuse(Client& c, uint16_t messageId, net::Refusal cause, const std::string& text);
  void drop(DropCause cause) {
    ++counters.dropped;
    ++counters.droppedBy[static_cast<size_t>(cause)];
  }
  void noteRelay() { relayTimes.push_back(now()); }
  void tickDirectory();

  // lobby.cpp
  void handleSetNickname(Client& c, const net::msg::SetNickname& m);
  void handleJoinLobby(Client& c);
  void handleLeaveLobby(Client& c);
  void handleCreateRoom(Client& c, net::msg::CreateRoom& m);
  void handleJoinRoom(Client& c, const net::msg::JoinRoom& m);
  void handleJoinRandom(Client& c);
  void handleJoinReserved(Client& c, const net::msg::JoinReserved& m);
  // Sends the client to the process hosting `room` with a held seat; false
  // (nothing sent) when no seat could be held.
  bool redirectTo(Client& c, const RoomSummary& room, net::RedirectOperation op);
  // Room failures are answered through these, so that they are counted.
  template <class M> void failRoom(Client& c, net::RoomFailure cause, const std::string& text) {
    ++counters.roomFailuresBy[static_cast<size_t>(cause)];
    send(c, M{{cause, text.substr(0, net::limits::kRefusalText)}});
  }
  // Seats free in a room of this process for a player without a reservation.
  bool hasFreeSeat(const Room& r) const;
  void handleLeaveRoom(Client& c);
  void enterRoom(Client& c, Room& r);
  void leaveRoom(Client& c, bool tellClient);
  void removeFromLobby(Client& c);
  void publish(Room& r);  // tells the directory what the lobby sees of the room
  void sendRoomList(Scope& s, Client* only);
  void sendStats(Scope& s, Client* only);
  void updateLobbies(double t);
  Scope& scopeFor(const std::string& appId, const std::string& version);

  // room_ops.cpp
  void handleSetRoomProperties(Client& c, net::msg::SetRoomProperties& m);
  void handleSetRoomOpen(Client& c, const net::msg::SetRoomOpen& m);
  void handleSetRoomVisible(Client& c, const net::msg::SetRoomVisible& m);
  void handleSetPlayerProperties(Client& c, net::msg::SetPlayerProperties& m);
  void handleInstantiate(Client& c, net::msg::Instantiate& m);
  void handleDestroy(Client& c, const net::msg::Destroy& m);
  void handleRpc(Client& c, net::msg::Rpc& m);
  void handleStream(Client& c, net::msg::Stream& m);
  void handleLoadScene(Client& c, const net::msg::LoadScene& m);
  // Resolves a view named by id or by -requestId; 0 when unknown.
  int32_t resolveView(Client& c, int32_t ref) const;
  bool controls(const Room& r, const NetObject& o, int32_t actor) const;
  void destroyObjectsOf(Room& r, int32_t actor);
  bool requireRoom(Client& c, uint16_t messageId);

  // leaderboard_ops.cpp
  void handlePostScore(Client& c, const net::msg::PostScore& m);
  void handleGetLeaderboard(Client& c, const net::msg::GetLeaderboard& m);
  bool leaderboardAllowed(Client& c);
  void sendLeaderboard(Client& c, const std::string& board, int count);
};

}  // namespace bh::server
