#pragma once
// The multiplayer service as the game sees it: one per GameContext, driven by
// the engine's frame. Everything it reports arrives on the main thread inside
// the frame (before onStart and onUpdate), as the events below.
//
//   auto& net = bh::net::Network::of(context);
//   net.setConnectSettings({"127.0.0.1", port, "bolthaven"});
//   sub = net.connectedToMaster.subscribe([&] { net.joinLobby(); });
//   net.connectUsingSettings(bh::kGameVersion);
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/system.h"
#include "platform/net/client_session.h"

namespace bh::engine {
class GameContext;
class GameObject;
}  // namespace bh::engine

namespace bh::net {

class NetworkView;

class Network final : public engine::System, private SessionListener {
 public:
  // The context's network service, created (and added as a system) on first use.
  static Network& of(engine::GameContext& context);

  explicit Network(engine::GameContext& context);
  ~Network() override;

  // ---- connection
  void setConnectSettings(const ConnectSettings& settings) { settings_ = settings; }
  const ConnectSettings& connectSettings() const { return settings_; }
  // "host:port" of the server the client talks to now; a join that the
  // service redirected to the server hosting the room changes it.
  std::string serverAddress() const { return session_.serverAddress(); }
  // Connects with the stored settings; false when already connected or when
  // it cannot start (then `disconnected` reports ConnectFailed next frame).
  bool connectUsingSettings(const std::string& gameVersion);
  void disconnect();
  bool isConnected() const { return session_.state() != SessionState::Disconnected; }
  bool isConnectedAndReady() const { return session_.isConnectedAndReady(); }
  bool inLobby() const { return session_.inLobby(); }
  bool inRoom() const { return session_.inRoom(); }
  bool isMasterClient() const { return session_.isMasterClient(); }
  int roundTripMs() const { return static_cast<int>(session_.roundTripMs()); }
  int32_t localActor() const { return session_.localActor(); }
  SessionState state() const { return session_.state(); }

  // ---- lobby and rooms
  const std::string& nickname() const { return session_.nickname(); }
  void setNickname(const std::string& name) { session_.setNickname(name); }
  bool joinLobby() { return session_.joinLobby(); }
  bool joinRandomRoom() { return session_.joinRandomRoom(); }
  bool createRoom(const std::string& name, const RoomOptions& options) { return session_.createRoom(name, options); }
  bool joinRoom(const std::string& name) { return session_.joinRoom(name); }
  bool leaveRoom() { return session_.leaveRoom(); }
  const std::vector<msg::RoomInfo>& roomList() const { return session_.roomList(); }
  int countOfPlayersOnline() const { return session_.playersOnline(); }
  int countOfRooms() const { return session_.roomCount(); }

  // ---- the room (null or empty outside one)
  const RoomState* room() const { return session_.room(); }
  const std::vector<PlayerState>& players() const;
  const PlayerState* player(int32_t actor) const;
  const PlayerState* localPlayer() const { return player(localActor()); }
  const PlayerState* masterClient() const;
  // Writes merge into what is there; everyone, this client included, hears
  // of the changed keys. Room properties, open and visible: master only.
  bool setRoomProperties(const Properties& changes) { return session_.setRoomProperties(changes); }
  bool setRoomOpen(bool open) { return session_.setRoomOpen(open); }
  bool setRoomVisible(bool visible) { return session_.setRoomVisible(visible); }
  bool setLocalPlayerProperties(const Properties& changes) { return session_.setPlayerProperties(localActor(), changes); }
  bool setPlayerProperties(int32_t actor, const Properties& changes) { return session_.setPlayerProperties(actor, changes); }

  // ---- network objects
  // Creates the template here at once and on every other client of the room,
  // owned by this client. Null (and a log line) outside a room or for an unknown template.
  engine::GameObject* instantiate(const std::string& path, engine::Vec3 position, engine::Quat rotation);
  // The same, owned by the room (it stays when this client leaves): master only.
  engine::GameObject* instantiateRoomObject(const std::string& path, engine::Vec3 position, engine::Quat rotation);
  // Removes a network object here and everywhere: its owner, or the master for room objects.
  bool destroy(engine::GameObject& object);
  NetworkView* findView(int32_t viewId) const;
  // Templates only the room may own (the master creates them as room
  // objects): a copy of one that a client made as its own is refused here,
  // logged, and its traffic dropped.
  void requireRoomOwned(const std::string& path) { roomOwnedTemplates_.insert(path); }

  // ---- the synchronised scene load
  // On the master: every client of the room loads the scene, and so will
  // whoever joins later. Elsewhere: a local load (nothing happens if the room
  // is already there). Messages that arrive meanwhile wait for the load.
  bool loadScene(int buildIndex);

  // ---- state streams
  int sendRate() const { return sendRate_; }
  void setSendRate(int perSecond) { sendRate_ = perSecond < 1 ? 1 : perSecond; }

  // ---- leaderboards (whenever connected; answered by leaderboardReceived)
  bool postScore(const std::string& board, int32_t score) { return session_.postScore(board, score); }
  bool requestLeaderboard(const std::string& board, int32_t count) { return session_.requestLeaderboard(board, count); }

  // ---- notifications
  engine::Event<const msg::Leaderboard&> leaderboardReceived;
  engine::Event<> connectedToMaster;
  engine::Event<> joinedLobby;
  engine::Event<> leftLobby;
  engine::Event<const std::vector<msg::RoomInfo>&> roomListUpdated;
  engine::Event<RoomFailure, const std::string&> createRoomFailed;
  engine::Event<RoomFailure, const std::string&> joinRoomFailed;
  engine::Event<RoomFailure, const std::string&> joinRandomFailed;
  engine::Event<> joinedRoom;
  engine::Event<> leftRoom;
  engine::Event<const PlayerState&> playerEntered;
  engine::Event<const PlayerState&> playerLeft;
  engine::Event<const PlayerState&> masterSwitched;  // the new master
  engine::Event<const Properties&> roomPropertiesUpdated;  // the changed keys
  engine::Event<> roomFlagsUpdated;
  engine::Event<const PlayerState&, const Properties&> playerPropertiesUpdated;
  engine::Event<const PlayerState&> nicknameChanged;
  engine::Event<DisconnectCause> disconnected;
  // The server's announcement to its players (it is going down), as text.
  engine::Event<const std::string&> serverNotice;

  // The session underneath (tests, tools).
  ClientSession& session() { return session_; }

  // engine::System
  void beforeFrame() override;
  void afterFrame() override;

 private:
  friend class NetworkView;
  // SessionListener
  void onConnectedToMaster() override { connectedToMaster.raise(); }
  void onJoinedLobby() override { joinedLobby.raise(); }
  void onLeftLobby() override { leftLobby.raise(); }
  void onRoomListUpdated(const std::vector<msg::RoomInfo>& rooms) override { roomListUpdated.raise(rooms); }
  void onCreateRoomFailed(RoomFailure f, const std::string& t) override { createRoomFailed.raise(f, t); }
  void onJoinRoomFailed(RoomFailure f, const std::string& t) override { joinRoomFailed.raise(f, t); }
  void onJoinRandomFailed(RoomFailure f, const std::string& t) override { joinRandomFailed.raise(f, t); }
  void onJoinedRoom() override;
  void onLeftRoom() override;
  void onPlayerEntered(const PlayerState& p) override { playerEntered.raise(p); }
  void onPlayerLeft(const PlayerState& p) override { playerLeft.raise(p); }
  void onMasterSwitched(const PlayerState& p) override;
  void onRoomPropertiesUpdated(const Properties& changed, int32_t) override { roomPropertiesUpdated.raise(changed); }
  void onRoomFlagsUpdated() override { roomFlagsUpdated.raise(); }
  void onPlayerPropertiesUpdated(const PlayerState& p, const Properties& c) override { playerPropertiesUpdated.raise(p, c); }
  void onNicknameChanged(const PlayerState& p) override { nicknameChanged.raise(p); }
  void onObjectCreated(const msg::ObjectCreated& m) override;
  void onObjectDestroyed(int32_t view) override;
  void onObjectState(int32_t view, uint16_t seq, const Bytes& payload) override;
  void onRpc(const msg::RpcRelay& m) override;
  void onStream(const msg::StreamRelay& m) override;
  void onSceneLoad(int32_t buildIndex, int32_t byActor) override;
  void onOperationRefused(const msg::OperationRefused& m) override;
  void onLeaderboard(const msg::Leaderboard& m) override { leaderboardReceived.raise(m); }
  void onServerNotice(const msg::ServerNotice& m) override { serverNotice.raise(m.text); }
  void onDisconnected(DisconnectCause cause, const std::string& text) override;

  engine::GameObject* spawn(const std::string& path, engine::Vec3 position, engine::Quat rotation, bool roomObject);
  engine::GameObject* build(const std::string& path, engine::Vec3 position, engine::Quat rotation, int32_t view,
                            int32_t owner, int32_t creator, int32_t requestId);
  void registerView(NetworkView& view);
  void unregisterView(NetworkView& view);
  void sendRpc(NetworkView& view, const std::string& method, RpcTarget target, std::vector<Value> args);
  void applyState(NetworkView& view, uint16_t seq, const Bytes& payload);
  void forgetDynamicViews(bool destroyObjects);
  void startLoad(int buildIndex);
  void writeStreams();

  engine::GameContext& context_;
  ClientSession session_;
  ConnectSettings settings_;
  std::unordered_map<int32_t, NetworkView*> views_;    // by view id
  std::unordered_map<int32_t, NetworkView*> pending_;  // by request id, until the id arrives
  std::unordered_set<std::string> roomOwnedTemplates_;
  int sendRate_ = 10;
  double nextStreamAt_ = 0;
  int loadingScene_ = -1;  // a load this service started and is waiting for
  bool connectFailedPending_ = false;
  engine::Subscription sceneLoadedSub_;
  std::vector<PlayerState> noPlayers_;
};

}  // namespace bh::net
