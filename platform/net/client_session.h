#pragma once
// The protocol side of a client: one connection to the service, the mirror
// of what the server said about the lobby and the room, and the operations.
// It knows nothing of the engine; the engine side (Network) and the load
// tool build on it. Single-threaded: call everything from one thread.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/codec.h"
#include "platform/net/messages.h"
#include "platform/net/transport.h"

namespace bh::net {

struct ConnectSettings {
  std::string address = "127.0.0.1";
  uint16_t port = 7777;
  std::string appId = "bolthaven";
  std::string userId;
  FaultSettings faults;
  LivenessSettings liveness;  // how soon a silent server is given up
  bool throttleStreams = true;  // TransportOptions::throttleStreams
  std::string localAddress;   // the address to send from (empty: the system's choice)
  // ENet may count a connection made while the server, whose answers were
  // lost, gave the handshake up: then the Hello is never answered. Such a
  // connection is started again (with a line in the error log) after
  // helloTimeoutMs, up to connectAttempts connections in all.
  int connectAttempts = 3;
  uint32_t helloTimeoutMs = 3000;
};

struct RoomOptions {
  int32_t maxPlayers = 4;
  bool visible = true;
  bool open = true;
  bool publishUserIds = false;
  Properties customProperties;
  std::vector<std::string> lobbyProperties;  // the keys the lobby's room list shows
};

struct PlayerState {
  int32_t actor = 0;
  std::string nickname;
  std::string userId;
  Properties properties;
  bool isLocal = false;
};

struct RoomState {
  std::string name;
  int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  Properties properties;
  std::vector<std::string> lobbyProperties;
  std::vector<PlayerState> players;  // in actor order
  int32_t master = 0;
  int32_t scene = -1;
  int32_t sceneEpoch = 0;
  const PlayerState* player(int32_t actor) const;
  PlayerState* player(int32_t actor);
};

enum class SessionState { Disconnected, Connecting, ConnectedToMaster, InLobby, InRoom, Disconnecting };
const char* toString(SessionState s);

// Told about everything, after the session's own state has been updated.
class SessionListener {
 public:
  virtual ~SessionListener() = default;
  virtual void onConnectedToMaster() {}
  virtual void onJoinedLobby() {}
  virtual void onLeftLobby() {}
  virtual void onRoomListUpdated(const std::vector<msg::RoomInfo>&) {}
  virtual void onAppStats(int32_t /*playersOnline*/, int32_t /*rooms*/) {}
  virtual void onCreateRoomFailed(RoomFailure, const std::string&) {}
  virtual void onJoinRoomFailed(RoomFailure, const std::string&) {}
  virtual void onJoinRandomFailed(RoomFailure, const std::string&) {}
  virtual void onJoinedRoom() {}
  virtual void onLeftRoom() {}
  virtual void onPlayerEntered(const PlayerState&) {}
  virtual void onPlayerLeft(const PlayerState&) {}
  virtual void onMasterSwitched(const PlayerState& /*newMaster*/) {}
  virtual void onRoomPropertiesUpdated(const Properties& /*changed*/, int32_t /*writer*/) {}
  virtual void onRoomFlagsUpdated() {}
  virtual void onPlayerPropertiesUpdated(const PlayerState&, const Properties& /*changed*/) {}
  virtual void onNicknameChanged(const PlayerState&) {}
  virtual void onObjectCreated(const msg::ObjectCreated&) {}
  virtual void onObjectDestroyed(int32_t /*view*/) {}
  virtual void onObjectState(int32_t /*view*/, uint16_t /*seq*/, const Bytes& /*payload*/) {}
  virtual void onRpc(const msg::RpcRelay&) {}
  virtual void onStream(const msg::StreamRelay&) {}
  virtual void onSceneLoad(int32_t /*buildIndex*/, int32_t /*byActor*/) {}
  virtual void onOperationRefused(const msg::OperationRefused&) {}
  virtual void onLeaderboard(const msg::Leaderboard&) {}
  // The server announced something to its players (it is about to go down).
  virtual void onServerNotice(const msg::ServerNotice&) {}
  virtual void onDisconnected(DisconnectCause, const std::string& /*text*/) {}
};

class ClientSession {
 public:
  explicit ClientSession(SessionListener* listener = nullptr);
  ~ClientSession();
  void setListener(SessionListener* l) { listener_ = l; }
  // Receives a line for every message that could not be sent (too large, or
  // refused by the transport); the operation also returns false and sets
  // error().
  void setErrorLog(std::function<void(const std::string&)> log) { errorLog_ = std::move(log); }
  // Sees every packet from the server before it is decoded (recording real
  // sessions for the fuzz corpus).
  void setPacketHook(std::function<void(Channel, std::span<const uint8_t>)> hook) { packetHook_ = std::move(hook); }
  // Handles a packet as if the server had sent it (the fuzz target drives
  // the message handling this way, without a connection).
  void deliverForTesting(Channel channel, std::span<const uint8_t> packet);

  // Starts connecting; onConnectedToMaster or onDisconnected follows.
  // False (and `error()`) when it cannot even start.
  bool connect(const ConnectSettings& settings, const std::string& gameVersion);
  void disconnect();
  // Sends what is queued, waits up to timeoutMs and handles what arrived.
  void poll(int timeoutMs = 0);
  // While held, what arrives is kept (the connection stays alive) and
  // handled, in order, once released.
  void setHold(bool hold) { hold_ = hold; }
  // Sends what is queued now, without waiting for the next poll.
  void flush() {
    if (transport_) transport_->flush();
  }
  bool held() const { return hold_; }
  // Whether a join or creation is being carried to another server of the
  // service (the server that answered sent the client there). The session
  // stays in the lobby meanwhile; the operation ends as it would on one
  // server: onJoinedRoom, or its failure.
  bool redirecting() const { return redirect_ != nullptr; }
  // The server the session talks to now ("host:port"): a redirect changes it.
  std::string serverAddress() const { return address_; }

  SessionState state() const { return state_; }
  bool isConnectedAndReady() const;
  bool inLobby() const { return state_ == SessionState::InLobby; }
  bool inRoom() const { return state_ == SessionState::InRoom; }
  bool isMasterClient() const { return inRoom() && room_.master == actor_; }
  int32_t localActor() const { return actor_; }
  const RoomState* room() const { return inRoom() ? &room_ : nullptr; }
  const std::vector<msg::RoomInfo>& roomList() const { return roomList_; }
  int32_t playersOnline() const { return playersOnline_; }
  int32_t roomCount() const { return rooms_; }
  int32_t sendRate() const { return sendRate_; }
  uint32_t roundTripMs() const;
  const std::string& nickname() const { return nickname_; }
  const std::string& error() const { return error_; }
  DisconnectCause lastCause() const { return lastCause_; }
  Transport* transport() { return transport_.get(); }

  // Operations. Each returns false, doing nothing, when the session is not in
  // a state where the operation makes sense.
  void setNickname(const std::string& nickname);
  bool joinLobby();
  bool leaveLobby();
  bool createRoom(const std::string& name, const RoomOptions& options);
  bool joinRoom(const std::string& name);
  bool joinRandomRoom();
  bool leaveRoom();
  bool setRoomProperties(const Properties& changes);
  bool setRoomOpen(bool open);
  bool setRoomVisible(bool visible);
  bool setPlayerProperties(int32_t actor, const Properties& changes);
  // Returns the request id that names the new view until its id arrives (0: not in a room).
  int32_t instantiate(const std::string& path, glm::vec3 position, glm::quat rotation, bool roomObject);
  bool destroy(int32_t viewRef);
  bool rpc(int32_t viewRef, const std::string& method, RpcTarget target, std::vector<Value> args);
  bool stream(int32_t view, uint16_t seq, const Bytes& payload);
  // The master's load: the room and every later joiner follow.
  bool loadScene(int32_t buildIndex);
  // Leaderboards (whenever connected): a best score under the nickname, a
  // board's top `count` rows; each answered with onLeaderboard.
  bool postScore(const std::string& board, int32_t score);
  bool requestLeaderboard(const std::string& board, int32_t count);
  // A client that is not the master loads `buildIndex` before the room's
  // load has reached it (the master's call to go there came first). The
  // server counts scenes by the master's loads and drops creations stamped
  // with an earlier count, so until the room is in that scene too, what
  // this client sends about objects (creations, removals, remote calls)
  // waits in order and state streams are skipped. The room's load of that
  // scene sends them, creations stamped with the new count; a load of any
  // other scene, leaving the room or the connection drops them. Becoming the
  // master meanwhile takes the room there itself.
  void awaitRoomScene(int32_t buildIndex);
  bool awaitingRoomScene() const { return awaitScene_ >= 0; }

  // Sends any message (for the tools and tests that exercise the server).
  template <class M> bool sendRaw(const M& m);
  // The largest encoded message a client may send (one client packet).
  static constexpr size_t kMaxMessageBytes = limits::kClientPacketBytes;
  bool sendPacket(Channel channel, const Bytes& packet);

 private:
  struct Lost {
    uint32_t data;
  };
  using Item = std::variant<msg::ToClient, Lost>;
  void onTransportEvent(const TransportEvent& ev);
  void handle(Item& item);
  void handleMessage(msg::ToClient& m);
  void handleLost(uint32_t data);
  void resetRoom();
  bool ready() const;
  void sendDeferred();
  bool queueEncoded(const char* name, Channel channel);
  void reportError(const std::string& text);
  // Redirects (redirect.cpp would be overkill: they live here).
  struct Redirecting;
  void startRedirect(const msg::Redirect& r);
  void serviceRedirect();
  void onRedirectEvent(const TransportEvent& ev);
  void redirectMessage(msg::ToClient& m, std::vector<msg::ToClient>& rest, size_t index);
  void abandonRedirect(RoomFailure cause, const std::string& text);
  bool sendOnRedirect(const Bytes& encodedMessage, Channel channel);
  bool startConnection();
  void retryIfHelloUnanswered();

  SessionListener* listener_;
  std::unique_ptr<Transport> transport_;
  PeerId peer_;
  SessionState state_ = SessionState::Disconnected;
  bool hold_ = false;
  std::deque<Item> inbox_;
  std::string gameVersion_, appId_, userId_, nickname_, error_;
  RoomState room_;
  int32_t actor_ = 0;
  std::vector<msg::RoomInfo> roomList_;
  int32_t playersOnline_ = 0, rooms_ = 0, sendRate_ = 10;
  int32_t nextRequestId_ = 1;
  bool everConnected_ = false;
  ConnectSettings settings_;
  int attempt_ = 0;
  std::chrono::steady_clock::time_point helloSentAt_;
  bool leaving_ = false;
  DisconnectCause serverCause_ = DisconnectCause::None;
  std::string serverText_;
  DisconnectCause lastCause_ = DisconnectCause::None;
  std::vector<msg::ToClient> decoded_;
  Bytes scratch_;
  // While awaiting the room's load of a scene (awaitRoomScene).
  static constexpr size_t kMaxDeferred = 4096;
  int32_t awaitScene_ = -1;
  std::vector<std::variant<msg::Instantiate, msg::Destroy, msg::Rpc>> deferred_;
  std::string address_;
  msg::CreateRoom lastCreate_;  // sent again on the server a creation is redirected to
  std::unique_ptr<Redirecting> redirect_, deadRedirect_;
  // The server left behind by a redirect, serviced until its goodbye is out.
  std::unique_ptr<Transport> retired_;
  PeerId retiredPeer_;
  double retiredUntil_ = 0;
  std::function<void(const std::string&)> errorLog_;
  std::function<void(Channel, std::span<const uint8_t>)> packetHook_;
};

template <class M>
bool ClientSession::sendRaw(const M& m) {
  if (!transport_ || !transport_->connected(peer_)) return false;
  scratch_.clear();
  encode(m, scratch_);
  return queueEncoded(M::kName, M::kChannel);
}

}  // namespace bh::net
