/*
 * Runs a client's connection to a game server: it greets the server, follows lobby and room state
 * from the messages that arrive, and sends the game's requests. Everything is driven by poll(),
 * which decodes transport events into inbox_ and then handles them in order, updating the state
 * before the listener hears of it. A join or creation can be redirected to a second server, whose
 * connection replaces the first once the room is entered. While the client waits for the room to
 * reach a scene it has already loaded, its object requests are held in deferred_.
 */
#include "platform/net/client_session.h"

#include <algorithm>
#include <chrono>
#include <type_traits>

namespace bh::net {

namespace {
// Monotonic, so a change of the wall clock moves no deadline; the results are only good for
// comparing with each other.
double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// How long a redirected operation may take to reach the other server and be answered.
constexpr double kRedirectSeconds = 6.0;
}  // namespace

// A join or creation on its way to the server that hosts the room: a second
// connection, kept beside the first until that server has let the client in.
struct ClientSession::Redirecting {
  // Kept whole, because the operation, room name and reservation are needed again after the other
  // server's Welcome, and the operation picks the failure callback.
  msg::Redirect redirect;
  std::unique_ptr<Transport> transport;
  PeerId peer;
  std::string address;
  // In steadySeconds() time. It is set once and covers connecting, Welcome and room entry
  // together; progress does not extend it.
  double deadline = 0;
  bool welcomed = false;
};

const char* toString(SessionState s) {
  switch (s) {
    case SessionState::Disconnected: return "Disconnected";
    case SessionState::Connecting: return "Connecting";
    case SessionState::ConnectedToMaster: return "ConnectedToMaster";
    case SessionState::InLobby: return "InLobby";
    case SessionState::InRoom: return "InRoom";
    case SessionState::Disconnecting: return "Disconnecting";
  }
  return "?";
}

// The result points into players, so it holds only until a player is added or removed.
const PlayerState* RoomState::player(int32_t actor) const {
  for (const auto& p : players)
    if (p.actor == actor) return &p;
  return nullptr;
}
PlayerState* RoomState::player(int32_t actor) {
  for (auto& p : players)
    if (p.actor == actor) return &p;
  return nullptr;
}

ClientSession::ClientSession(SessionListener* listener) : listener_(listener) {}

// Closes with disconnectNow because no later poll() will come to send a delayed goodbye. The
// listener is not called.
ClientSession::~ClientSession() {
  if (redirect_ && redirect_->transport->connected(redirect_->peer))
    redirect_->transport->disconnectNow(redirect_->peer, static_cast<uint32_t>(DisconnectCause::DisconnectByClient));
  if (transport_ && transport_->connected(peer_)) {
    transport_->disconnectNow(peer_, static_cast<uint32_t>(DisconnectCause::DisconnectByClient));
  }
}

// Only starts the attempt; the outcome reaches the listener from a later poll(). False means the
// state was left as it was, with no callback to follow.
bool ClientSession::connect(const ConnectSettings& settings, const std::string& gameVersion) {
  if (state_ != SessionState::Disconnected) {
    error_ = "already connected or connecting";
    return false;
  }
  // startConnection() reads settings_ and attempt_, so these come first. The identity fields can
  // follow it, because Hello is built only when poll() sees the Connected event.
  settings_ = settings;
  attempt_ = 1;
  if (!startConnection()) return false;
  gameVersion_ = gameVersion;
  address_ = settings.address + ":" + std::to_string(settings.port);
  redirect_.reset();
  appId_ = settings.appId;
  userId_ = settings.userId;
  state_ = SessionState::Connecting;
  everConnected_ = false;
  leaving_ = false;
  serverCause_ = DisconnectCause::None;
  serverText_.clear();
  inbox_.clear();
  return true;
}

// Replaces transport_ and opens the attempt numbered attempt_. On failure transport_ is null and
// the state is untouched: connect() then stays Disconnected, while a failed retry goes through
// handleLost().
bool ClientSession::startConnection() {
  TransportOptions o;
  o.peerLimit = 1;
  o.faults = settings_.faults;
  // Attempt 1 adds 0 and so uses the configured seed as it stands; attempt 3 adds 2.
  o.faults.seed += static_cast<uint64_t>(attempt_ - 1);  // a new attempt meets other losses
  o.liveness = settings_.liveness;
  o.throttleStreams = settings_.throttleStreams;
  o.localAddress = settings_.localAddress;
  // The callback captures this, so the session object must stay at its address while the transport
  // lives.
  o.onSendError = [this](const std::string& why) { reportError(why); };
  transport_ = Transport::create(o, error_);
  if (!transport_) return false;
  peer_ = transport_->connect(settings_.address, settings_.port, 0, error_);
  if (!peer_.valid()) {
    transport_.reset();
    return false;
  }
  // Each attempt starts without this flag, since both the Hello timer and the choice between
  // ConnectFailed and Timeout depend on it.
  everConnected_ = false;
  return true;
}

// Covers a server that accepts the connection but leaves Hello unanswered. An attempt that has not
// connected yet is not timed here; the transport's Disconnected event ends it. Welcome moves the
// state on from Connecting and so stops the watch. With connectAttempts at 3, attempts 1 and 2 can
// be replaced and attempt 3 is left to run.
void ClientSession::retryIfHelloUnanswered() {
  if (state_ != SessionState::Connecting || !everConnected_ || attempt_ >= settings_.connectAttempts) return;
  if (std::chrono::steady_clock::now() - helloSentAt_ < std::chrono::milliseconds(settings_.helloTimeoutMs)) return;
  ++attempt_;
  reportError("no answer to Hello from " + settings_.address + ":" + std::to_string(settings_.port) + " within " +
              std::to_string(settings_.helloTimeoutMs) + " ms; connecting again (attempt " + std::to_string(attempt_) +
              " of " + std::to_string(settings_.connectAttempts) + ")");
  transport_->disconnectNow(peer_, static_cast<uint32_t>(DisconnectCause::DisconnectByClient));
  // What is queued came from the connection just dropped; a Lost among it would end the new
  // attempt.
  inbox_.clear();
  // everConnected_ is still true from the previous attempt, so data 0 is reported as Timeout
  // unless the server had named a cause.
  if (!startConnection()) handleLost(0);
}

// Starts an orderly close. The room and the transport stay until the Disconnected event has been
// handled, so the caller has to keep calling poll() to get onDisconnected.
void ClientSession::disconnect() {
  if (!transport_ || state_ == SessionState::Disconnected || state_ == SessionState::Disconnecting) return;
  // A join or creation under way is dropped without its own failure callback; onDisconnected
  // covers it.
  if (redirect_) {
    redirect_->transport->disconnectNow(redirect_->peer, static_cast<uint32_t>(DisconnectCause::DisconnectByClient));
    redirect_.reset();
  }
  // Makes handleLost() report DisconnectByClient, whatever data the closing event carries.
  leaving_ = true;
  state_ = SessionState::Disconnecting;
  transport_->disconnectLater(peer_, static_cast<uint32_t>(DisconnectCause::DisconnectByClient));
}

uint32_t ClientSession::roundTripMs() const { return transport_ ? transport_->roundTripMs(peer_) : 0; }

bool ClientSession::isConnectedAndReady() const {
  return state_ == SessionState::ConnectedToMaster || state_ == SessionState::InLobby || state_ == SessionState::InRoom;
}

// The state alone is not enough for sending: the transport may already be down while its Lost item
// still waits in inbox_, for example under hold_.
bool ClientSession::ready() const { return isConnectedAndReady() && transport_ && transport_->connected(peer_); }

void ClientSession::poll(int timeoutMs) {
  // After a redirect the first server's connection is served only to get the goodbye out. Its
  // messages are ignored, and it goes when it reports Disconnected or its time is up.
  if (retired_) {
    retired_->service(0, [this](const TransportEvent& ev) {
      // Only the time is changed here, because resetting retired_ would destroy the transport
      // inside its own service call.
      if (ev.type == TransportEvent::Type::Disconnected) retiredUntil_ = 0;
    });
    if (steadySeconds() >= retiredUntil_) retired_.reset();
  }
  if (!transport_) return;
  // With a redirect there are two connections to serve, so neither may wait and hold up the other.
  transport_->service(redirect_ ? 0 : timeoutMs, [this](const TransportEvent& ev) { onTransportEvent(ev); });
  if (redirect_) serviceRedirect();
  // A redirect may have ended inside its transport's service call, so it can be destroyed only now
  // that the call has returned.
  deadRedirect_.reset();
  retryIfHelloUnanswered();
  // A retry that could not start has gone through handleLost(), which drops the transport.
  if (!transport_) return;
  // hold_ stops the handling but not the receiving, so messages collect in order. It is tested
  // before each one, so a hold set during a callback already applies to the next message.
  while (!hold_ && !inbox_.empty()) {
    // Taken out of the queue before it is handled, since handleLost() clears inbox_ and would
    // destroy the item in use.
    Item item = std::move(inbox_.front());
    inbox_.pop_front();
    handle(item);
    if (!transport_) break;  // the connection ended
  }
  if (transport_) transport_->flush();
}

void ClientSession::onTransportEvent(const TransportEvent& ev) {
  switch (ev.type) {
    case TransportEvent::Type::Connected: {
      everConnected_ = true;
      // Starts the clock that retryIfHelloUnanswered() reads.
      helloSentAt_ = std::chrono::steady_clock::now();
      msg::Hello hello;
      hello.appId = appId_;
      hello.gameVersion = gameVersion_;
      hello.userId = userId_;
      sendRaw(hello);
      break;
    }
    case TransportEvent::Type::Disconnected:
      // Queued like a message, so that what arrived before the loss is handled first, such as a
      // Disconnecting that names the cause.
      inbox_.push_back(Lost{ev.data});
      break;
    case TransportEvent::Type::Received: {
      // Runs before decoding, so the hook also sees packets that turn out to be malformed.
      if (packetHook_) packetHook_(ev.channel, ev.bytes);
      DecodeError error;
      if (!decodeToClient(ev.bytes, ev.channel, decoded_, error)) {
        reportError("malformed packet from the server dropped: " + error.text());
        break;
      }
      for (auto& m : decoded_) inbox_.push_back(std::move(m));
      decoded_.clear();
      break;
    }
  }
}

// Takes the same path as a received packet but works without a transport, which is why this loop,
// unlike the one in poll(), does not stop when there is none.
void ClientSession::deliverForTesting(Channel channel, std::span<const uint8_t> packet) {
  TransportEvent ev;
  ev.type = TransportEvent::Type::Received;
  ev.channel = channel;
  ev.bytes = packet;
  onTransportEvent(ev);
  while (!hold_ && !inbox_.empty()) {
    Item item = std::move(inbox_.front());
    inbox_.pop_front();
    handle(item);
  }
}

void ClientSession::handle(Item& item) {
  if (auto* lost = std::get_if<Lost>(&item)) return handleLost(lost->data);
  handleMessage(std::get<msg::ToClient>(item));
}

// Ends the connection and settles why. The surest source wins: the client's own disconnect(), then
// the cause in the server's Disconnecting message, then the number in the closing event if it is
// not above AddressLimit, and last a conclusion from everConnected_. Data 0 thus means
// ConnectFailed before the first Connected event and Timeout after it.
void ClientSession::handleLost(uint32_t data) {
  DisconnectCause cause;
  if (leaving_) cause = DisconnectCause::DisconnectByClient;
  else if (serverCause_ != DisconnectCause::None) cause = serverCause_;
  else if (data != 0 && data <= static_cast<uint32_t>(DisconnectCause::AddressLimit)) cause = static_cast<DisconnectCause>(data);
  else if (!everConnected_) cause = DisconnectCause::ConnectFailed;
  else cause = DisconnectCause::Timeout;
  // Copied because the listener may call connect() from its callback, and that clears serverText_.
  const std::string text = serverText_;
  if (redirect_) {
    redirect_->transport->disconnectNow(redirect_->peer, static_cast<uint32_t>(DisconnectCause::DisconnectByClient));
    redirect_.reset();
  }
  resetRoom();
  state_ = SessionState::Disconnected;
  lastCause_ = cause;
  roomList_.clear();
  inbox_.clear();
  transport_.reset();
  // Comes last, with the state Disconnected and the queues empty, so the listener can connect
  // again from inside the call.
  if (listener_) listener_->onDisconnected(cause, text);
}

// The waiting requests go with the room, or those made for one room would be sent into the next.
void ClientSession::resetRoom() {
  room_ = RoomState{};
  actor_ = 0;
  awaitScene_ = -1;
  deferred_.clear();
}

// Notes that this client has loaded buildIndex before the room has got there; -1 means no waiting.
// With the room in scene 2, a client that is not the master and passes 3 has its requests held
// until SceneLoad brings 3, while passing 2 holds nothing. The master does not wait, since it
// moves the room itself with loadScene().
void ClientSession::awaitRoomScene(int32_t buildIndex) {
  deferred_.clear();  // what waited belonged to the scene being left
  awaitScene_ = inRoom() && !isMasterClient() && room_.scene != buildIndex ? buildIndex : -1;
}

// Sends in the order the calls were made, so an rpc still follows an instantiate made before it.
// room_.sceneEpoch must already be that of the new scene.
void ClientSession::sendDeferred() {
  awaitScene_ = -1;
  auto waiting = std::move(deferred_);
  deferred_.clear();
  for (auto& item : waiting)
    std::visit(
        [&](auto& m) {
          // The epoch stored when the call was made belonged to the scene the room has since left.
          if constexpr (std::is_same_v<std::decay_t<decltype(m)>, msg::Instantiate>) m.sceneEpoch = room_.sceneEpoch;
          sendRaw(m);
        },
        item);
}

void ClientSession::handleMessage(msg::ToClient& m) {
  // Without a listener the calls go to a plain SessionListener, so the branches below need no null
  // checks.
  SessionListener fallback;
  SessionListener& l = listener_ ? *listener_ : fallback;
  // The branch is picked at compile time by message type; a type without a branch is ignored in
  // silence. Messages about a room's content count only while the client is in one.
  std::visit(
      [&](auto& x) {
        using M = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<M, msg::Welcome>) {
          sendRate_ = x.sendRate;
          state_ = SessionState::ConnectedToMaster;
          l.onConnectedToMaster();
        } else if constexpr (std::is_same_v<M, msg::Disconnecting>) {
          // Only noted here, as the state changes when the connection itself ends. None is
          // replaced because handleLost() reads None as no word from the server.
          serverCause_ = x.cause == DisconnectCause::None ? DisconnectCause::DisconnectByServer : x.cause;
          serverText_ = x.text;
        } else if constexpr (std::is_same_v<M, msg::OperationRefused>) {
          l.onOperationRefused(x);
        } else if constexpr (std::is_same_v<M, msg::Redirect>) {
          startRedirect(x);
        } else if constexpr (std::is_same_v<M, msg::ServerNotice>) {
          l.onServerNotice(x);
        } else if constexpr (std::is_same_v<M, msg::AppStats>) {
          playersOnline_ = x.playersOnline;
          rooms_ = x.rooms;
          l.onAppStats(x.playersOnline, x.rooms);
        } else if constexpr (std::is_same_v<M, msg::JoinedLobby>) {
          // A late answer must not take a client that is already in a room back to InLobby.
          if (state_ == SessionState::ConnectedToMaster || state_ == SessionState::InLobby) {
            state_ = SessionState::InLobby;
            l.onJoinedLobby();
          }
        } else if constexpr (std::is_same_v<M, msg::LeftLobby>) {
          if (state_ == SessionState::InLobby) state_ = SessionState::ConnectedToMaster;
          l.onLeftLobby();
        } else if constexpr (std::is_same_v<M, msg::RoomList>) {
          roomList_ = std::move(x.rooms);
          l.onRoomListUpdated(roomList_);
        } else if constexpr (std::is_same_v<M, msg::CreateRoomFailed>) {
          l.onCreateRoomFailed(x.cause, x.text);
        } else if constexpr (std::is_same_v<M, msg::JoinRoomFailed>) {
          l.onJoinRoomFailed(x.cause, x.text);
        } else if constexpr (std::is_same_v<M, msg::JoinRandomFailed>) {
          l.onJoinRandomFailed(x.cause, x.text);
        } else if constexpr (std::is_same_v<M, msg::JoinedRoom>) {
          resetRoom();
          room_.name = x.name;
          room_.maxPlayers = x.maxPlayers;
          room_.open = x.open;
          room_.visible = x.visible;
          room_.properties = std::move(x.properties);
          room_.lobbyProperties = std::move(x.lobbyProperties);
          room_.master = x.master;
          room_.scene = x.scene;
          room_.sceneEpoch = x.sceneEpoch;
          actor_ = x.actor;
          // The client's own entry takes the local nickname_, the others what the server sent. The
          // search in PlayerEntered needs this list to be in ascending order of actor.
          for (auto& p : x.players)
            room_.players.push_back(PlayerState{p.actor, p.actor == x.actor ? nickname_ : p.nickname, p.userId,
                                                std::move(p.properties), p.actor == x.actor});
          state_ = SessionState::InRoom;
          l.onJoinedRoom();
        } else if constexpr (std::is_same_v<M, msg::LeftRoom>) {
          if (state_ == SessionState::InRoom) {
            resetRoom();
            // Out of a room the client is back at the master server, as after connecting.
            state_ = SessionState::ConnectedToMaster;
            l.onLeftRoom();
            l.onConnectedToMaster();
          }
        } else if constexpr (std::is_same_v<M, msg::PlayerEntered>) {
          // An actor already listed is ignored, so no player appears twice.
          if (!inRoom() || room_.player(x.player.actor)) return;
          PlayerState p{x.player.actor, x.player.nickname, x.player.userId, std::move(x.player.properties), false};
          // Keeps players sorted by actor: with 1, 3 and 5 present, 4 goes in before 5.
          auto at = std::upper_bound(room_.players.begin(), room_.players.end(), p.actor,
                                     [](int32_t a, const PlayerState& q) { return a < q.actor; });
          const PlayerState& added = *room_.players.insert(at, std::move(p));
          l.onPlayerEntered(added);
        } else if constexpr (std::is_same_v<M, msg::PlayerLeft>) {
          if (!inRoom()) return;
          auto it = std::find_if(room_.players.begin(), room_.players.end(), [&](const PlayerState& p) { return p.actor == x.actor; });
          if (it == room_.players.end()) return;
          // Moved out before the erase, so the listener can still read the player although room_
          // no longer lists them.
          PlayerState gone = std::move(*it);
          room_.players.erase(it);
          l.onPlayerLeft(gone);
        } else if constexpr (std::is_same_v<M, msg::MasterSwitched>) {
          if (!inRoom()) return;
          room_.master = x.actor;
          // The master that was taking the room to the scene this client
          // already loaded is gone: this client takes it there.
          if (awaitScene_ >= 0 && isMasterClient() && loadScene(awaitScene_)) sendDeferred();
          // A master who is not in the player list is recorded but not announced.
          if (const PlayerState* p = room_.player(x.actor)) l.onMasterSwitched(*p);
        } else if constexpr (std::is_same_v<M, msg::RoomPropertiesChanged>) {
          if (!inRoom()) return;
          mergeProperties(room_.properties, x.changed);
          l.onRoomPropertiesUpdated(x.changed, x.writer);
        } else if constexpr (std::is_same_v<M, msg::RoomFlagsChanged>) {
          if (!inRoom()) return;
          room_.open = x.open;
          room_.visible = x.visible;
          l.onRoomFlagsUpdated();
        } else if constexpr (std::is_same_v<M, msg::PlayerPropertiesChanged>) {
          if (!inRoom()) return;
          if (PlayerState* p = room_.player(x.actor)) {
            mergeProperties(p->properties, x.changed);
            l.onPlayerPropertiesUpdated(*p, x.changed);
          }
        } else if constexpr (std::is_same_v<M, msg::NicknameChanged>) {
          if (!inRoom()) return;
          if (PlayerState* p = room_.player(x.actor)) {
            p->nickname = x.nickname;
            l.onNicknameChanged(*p);
          }
        } else if constexpr (std::is_same_v<M, msg::ObjectCreated>) {
          if (inRoom()) l.onObjectCreated(x);
        } else if constexpr (std::is_same_v<M, msg::ObjectDestroyed>) {
          if (inRoom()) l.onObjectDestroyed(x.view);
        } else if constexpr (std::is_same_v<M, msg::ObjectState>) {
          if (inRoom()) l.onObjectState(x.view, x.seq, x.payload);
        } else if constexpr (std::is_same_v<M, msg::RpcRelay>) {
          if (inRoom()) l.onRpc(x);
        } else if constexpr (std::is_same_v<M, msg::StreamRelay>) {
          if (inRoom()) l.onStream(x);
        } else if constexpr (std::is_same_v<M, msg::SceneLoad>) {
          if (!inRoom()) return;
          // Both are set before sendDeferred(), which stamps the new epoch on the held Instantiate
          // messages.
          room_.scene = x.buildIndex;
          room_.sceneEpoch = x.sceneEpoch;
          // If scene 3 is awaited, a load of 3 releases the held requests. A load of 5 drops them,
          // because they were made for a scene the room did not enter.
          if (awaitScene_ == x.buildIndex) {
            sendDeferred();
          } else if (awaitScene_ >= 0) {
            awaitScene_ = -1;
            deferred_.clear();
          }
          l.onSceneLoad(x.buildIndex, x.actor);
        } else if constexpr (std::is_same_v<M, msg::Leaderboard>) {
          l.onLeaderboard(x);
        }
      },
      m);
}

bool ClientSession::postScore(const std::string& board, int32_t score) {
  if (!ready()) return false;
  // Values out of range are adjusted, not refused: a negative score is sent as 0.
  return sendRaw(msg::PostScore{board, std::clamp(score, 0, limits::kBoardScore)});
}

bool ClientSession::requestLeaderboard(const std::string& board, int32_t count) {
  if (!ready()) return false;
  // A count of 0 or less asks for one row.
  return sendRaw(msg::GetLeaderboard{board, std::clamp(count, 1, limits::kBoardRows)});
}

// Can be called at any time: the name is stored first and sent only when the session is ready, and
// the lobby and room requests send it again. In a room the client's own entry changes at once,
// without waiting for the server.
void ClientSession::setNickname(const std::string& nickname) {
  nickname_ = nickname.substr(0, limits::kNickname);
  if (inRoom())
    if (PlayerState* me = room_.player(actor_)) me->nickname = nickname_;
  if (ready()) sendRaw(msg::SetNickname{nickname_});
}

bool ClientSession::joinLobby() {
  if (!ready() || inRoom()) return false;
  if (!nickname_.empty()) sendRaw(msg::SetNickname{nickname_});
  return sendRaw(msg::JoinLobby{});
}

bool ClientSession::leaveLobby() { return inLobby() && sendRaw(msg::LeaveLobby{}); }

// True means only that the request was queued; whether the room exists is told later through
// onJoinedRoom or onCreateRoomFailed. The join calls work the same way.
bool ClientSession::createRoom(const std::string& name, const RoomOptions& o) {
  // During a redirect the state still says lobby or master server, so redirect_ has to be tested
  // on its own to keep a second request out.
  if (!ready() || inRoom() || redirect_) return false;
  msg::CreateRoom m;
  m.name = name;
  m.maxPlayers = std::clamp(o.maxPlayers, 1, limits::kRoomPlayers);
  m.visible = o.visible;
  m.open = o.open;
  m.publishUserIds = o.publishUserIds;
  m.properties = o.customProperties;
  m.lobbyProperties = o.lobbyProperties;
  // Kept for a redirect, which repeats this creation at the other server with only the name
  // replaced.
  lastCreate_ = m;
  // Goes ahead of the request, so that the server has the current name when the player enters.
  sendRaw(msg::SetNickname{nickname_});
  return sendRaw(m);
}

bool ClientSession::joinRoom(const std::string& name) {
  // An empty name is refused here, while createRoom() passes one on to the server.
  if (!ready() || inRoom() || name.empty() || redirect_) return false;
  sendRaw(msg::SetNickname{nickname_});
  return sendRaw(msg::JoinRoom{name});
}

bool ClientSession::joinRandomRoom() {
  if (!ready() || inRoom() || redirect_) return false;
  sendRaw(msg::SetNickname{nickname_});
  return sendRaw(msg::JoinRandomRoom{});
}

// Only asks; room_ stays filled until LeftRoom arrives or the connection is lost.
bool ClientSession::leaveRoom() { return inRoom() && sendRaw(msg::LeaveRoom{}); }

// The local copy is left alone until the server's RoomPropertiesChanged arrives, so reading a
// property straight after this call gives the old value. The open and visible flags and the player
// properties below behave alike.
bool ClientSession::setRoomProperties(const Properties& changes) {
  return inRoom() && sendRaw(msg::SetRoomProperties{changes});
}
bool ClientSession::setRoomOpen(bool open) { return inRoom() && sendRaw(msg::SetRoomOpen{open}); }
bool ClientSession::setRoomVisible(bool visible) { return inRoom() && sendRaw(msg::SetRoomVisible{visible}); }
bool ClientSession::setPlayerProperties(int32_t actor, const Properties& changes) {
  return inRoom() && sendRaw(msg::SetPlayerProperties{actor, changes});
}

// Returns the request's id, or 0 if it was neither sent nor held. The counter has moved on even
// when a later step fails, so ids can have gaps.
int32_t ClientSession::instantiate(const std::string& path, glm::vec3 position, glm::quat rotation, bool roomObject) {
  if (!inRoom()) return 0;
  const int32_t request = nextRequestId_++;
  msg::Instantiate m;
  m.requestId = request;
  m.sceneEpoch = room_.sceneEpoch;
  m.path = path;
  m.position = position;
  m.rotation = rotation;
  m.roomObject = roomObject;
  if (awaitScene_ >= 0) {
    // A full queue refuses the new request and keeps the older ones; destroy() and rpc() do the
    // same.
    if (deferred_.size() >= kMaxDeferred) return 0;
    deferred_.emplace_back(std::in_place_type<msg::Instantiate>, std::move(m));
    // A held request counts as accepted, yet it is still dropped if the room goes to another scene
    // or is left.
    return request;
  }
  return sendRaw(m) ? request : 0;
}

bool ClientSession::destroy(int32_t viewRef) {
  if (!inRoom()) return false;
  if (awaitScene_ < 0) return sendRaw(msg::Destroy{viewRef});
  if (deferred_.size() >= kMaxDeferred) return false;
  deferred_.emplace_back(std::in_place_type<msg::Destroy>, msg::Destroy{viewRef});
  return true;
}

// Shares deferred_ with instantiate() and destroy(), which keeps calls of all three kinds in their
// order while they wait.
bool ClientSession::rpc(int32_t viewRef, const std::string& method, RpcTarget target, std::vector<Value> args) {
  if (!inRoom()) return false;
  msg::Rpc m{viewRef, method, target, std::move(args)};
  if (awaitScene_ < 0) return sendRaw(m);
  if (deferred_.size() >= kMaxDeferred) return false;
  deferred_.emplace_back(std::in_place_type<msg::Rpc>, std::move(m));
  return true;
}

bool ClientSession::stream(int32_t view, uint16_t seq, const Bytes& payload) {
  // Stream data is refused and not held, because it would be out of date by the time the room
  // reached the scene.
  if (!inRoom() || awaitScene_ >= 0) return false;
  return sendRaw(msg::Stream{view, seq, payload});
}

bool ClientSession::loadScene(int32_t buildIndex) {
  if (!isMasterClient()) return false;
  if (!sendRaw(msg::LoadScene{buildIndex})) return false;
  // The server counts the same way, so what this client creates next belongs to the new scene.
  room_.scene = buildIndex;
  // From epoch 4 the next instantiate() carries 5. It is raised only after the send has succeeded,
  // or this count would run ahead of the server's.
  ++room_.sceneEpoch;
  return true;
}

// Sends what scratch_ holds, so the caller must have encoded the message into it just before; name
// serves only the error text. A message of exactly kMaxMessageBytes still passes, and a larger one
// is refused with the connection left open.
bool ClientSession::queueEncoded(const char* name, Channel channel) {
  if (scratch_.size() > kMaxMessageBytes) {
    reportError(std::string(name) + " of " + std::to_string(scratch_.size()) + " bytes is over the limit of " +
                std::to_string(kMaxMessageBytes) + " bytes a message may have; not sent");
    return false;
  }
  return transport_->queue(peer_, channel, scratch_);
}

void ClientSession::reportError(const std::string& text) {
  // Holds the latest text only, while errorLog_ gets each one.
  error_ = text;
  if (errorLog_) errorLog_(text);
}

// ------------------------------------------------------------ redirects

void ClientSession::startRedirect(const msg::Redirect& r) {
  // Failures go to the callback of the operation that was asked for, so the listener need not know
  // that a redirect took place.
  const auto opFailed = [&](RoomFailure cause, const std::string& text) {
    SessionListener fallback;
    SessionListener& l = listener_ ? *listener_ : fallback;
    switch (r.operation) {
      case RedirectOperation::JoinRoom: return l.onJoinRoomFailed(cause, text);
      case RedirectOperation::JoinRandom: return l.onJoinRandomFailed(cause, text);
      case RedirectOperation::CreateRoom: return l.onCreateRoomFailed(cause, text);
    }
  };
  if (redirect_ || inRoom()) {
    // One hop only: a server that sends the client on again has no room for it either.
    return opFailed(RoomFailure::RoomLimit, "sent on to yet another server; giving up");
  }
  const auto colon = r.address.rfind(':');
  int port = 0;
  // The length includes the colon, so one to five digits are left and std::stoi cannot overflow.
  // In "host:7777" the colon is at 4 and 9 - 4 = 5 passes; "host:99999" passes as well and is
  // turned down by the range check.
  if (colon != std::string::npos && colon > 0 && colon + 1 < r.address.size() &&
      r.address.find_first_not_of("0123456789", colon + 1) == std::string::npos && r.address.size() - colon <= 6)
    port = std::stoi(r.address.substr(colon + 1));
  // port is still 0 when the text failed the test above, so this check covers both cases.
  if (port < 1 || port > 65535) return opFailed(RoomFailure::NotFound, "the room's server has no usable address: " + r.address);
  TransportOptions o;
  o.peerLimit = 1;
  o.faults = settings_.faults;
  o.liveness = settings_.liveness;
  o.localAddress = settings_.localAddress;
  o.onSendError = [this](const std::string& why) { reportError(why); };
  auto red = std::make_unique<Redirecting>();
  std::string error;
  red->transport = Transport::create(o, error);
  if (red->transport) red->peer = red->transport->connect(r.address.substr(0, colon), static_cast<uint16_t>(port), 0, error);
  if (!red->transport || !red->peer.valid())
    return opFailed(RoomFailure::NotFound, "cannot reach the room's server at " + r.address + ": " + error);
  red->redirect = r;
  red->address = r.address;
  red->deadline = steadySeconds() + kRedirectSeconds;
  // Stored only once the connection has been started, so the rest of the code can use the
  // redirect's transport and peer without checking them.
  redirect_ = std::move(red);
}

// The callers ignore the result, since a request that does not get through ends at the redirect's
// deadline.
bool ClientSession::sendOnRedirect(const Bytes& bytes, Channel channel) {
  return redirect_ && redirect_->transport->queue(redirect_->peer, channel, bytes);
}

// Any event can end the redirect, by success or by failure, so redirect_ is tested again after
// each step. Its transport lives on in transport_ or deadRedirect_ until the service call has
// returned.
void ClientSession::serviceRedirect() {
  redirect_->transport->service(0, [this](const TransportEvent& ev) { onRedirectEvent(ev); });
  if (redirect_ && steadySeconds() >= redirect_->deadline)
    abandonRedirect(RoomFailure::NotFound, "the room's server at " + redirect_->address + " did not answer in time");
  if (redirect_) redirect_->transport->flush();
}

void ClientSession::onRedirectEvent(const TransportEvent& ev) {
  if (!redirect_) {
    // Taken up earlier in this same service call (its transport is now the
    // session's own): what else it hands over belongs to the usual stream,
    // in order behind the room. An abandoned redirect still holds its
    // transport, and its leftovers are dropped.
    if (deadRedirect_ && !deadRedirect_->transport) onTransportEvent(ev);
    return;
  }
  switch (ev.type) {
    case TransportEvent::Type::Connected: {
      // The other server gets the same identity as the first; the request itself waits for its
      // Welcome.
      msg::Hello hello;
      hello.appId = appId_;
      hello.gameVersion = gameVersion_;
      hello.userId = userId_;
      sendOnRedirect(encoded(hello), Channel::Reliable);
      break;
    }
    case TransportEvent::Type::Disconnected:
      abandonRedirect(RoomFailure::NotFound, "the room's server at " + redirect_->address + " closed the connection");
      break;
    case TransportEvent::Type::Received: {
      std::vector<msg::ToClient> decoded;
      DecodeError error;
      if (!decodeToClient(ev.bytes, ev.channel, decoded, error)) {
        reportError("malformed packet from the room's server dropped: " + error.text());
        break;
      }
      // Stops once the redirect is over: after a switch the rest of the packet is already in
      // inbox_, and after a failure it no longer matters.
      for (size_t i = 0; i < decoded.size() && redirect_; ++i) redirectMessage(decoded[i], decoded, i);
      break;
    }
  }
}

// Leads the talk with the second server up to the room: Welcome is answered with the nickname and
// the request, a failure or another redirect gives up, and JoinedRoom makes the switch. state_ is
// not changed here; that happens when poll() takes JoinedRoom from inbox_.
void ClientSession::redirectMessage(msg::ToClient& m, std::vector<msg::ToClient>& rest, size_t index) {
  Redirecting& red = *redirect_;
  if (auto* failed = std::get_if<msg::JoinRoomFailed>(&m)) return abandonRedirect(failed->cause, failed->text);
  if (auto* failed = std::get_if<msg::JoinRandomFailed>(&m)) return abandonRedirect(failed->cause, failed->text);
  if (auto* failed = std::get_if<msg::CreateRoomFailed>(&m)) return abandonRedirect(failed->cause, failed->text);
  if (auto* bye = std::get_if<msg::Disconnecting>(&m))
    return abandonRedirect(RoomFailure::NotFound, std::string("the room's server refused the connection: ") + toString(bye->cause));
  if (auto* redirect = std::get_if<msg::Redirect>(&m)) {
    (void)redirect;
    return abandonRedirect(RoomFailure::RoomLimit, "sent on to yet another server; giving up");
  }
  if (std::holds_alternative<msg::Welcome>(m)) {
    red.welcomed = true;
    sendRate_ = std::get<msg::Welcome>(m).sendRate;
    sendOnRedirect(encoded(msg::SetNickname{nickname_}), Channel::Reliable);
    // A creation repeats the full request under the room name from the redirect. Named and random
    // joins both use the reservation, as the room has been chosen by then.
    if (red.redirect.operation == RedirectOperation::CreateRoom) {
      msg::CreateRoom create = lastCreate_;
      create.name = red.redirect.room;
      sendOnRedirect(encoded(create), Channel::Reliable);
    } else {
      sendOnRedirect(encoded(msg::JoinReserved{red.redirect.reservation}), Channel::Reliable);
    }
    return;
  }
  if (!std::holds_alternative<msg::JoinedRoom>(m)) return;  // nothing else matters before the room
  // In: this server is the client's server from now on. The first one is
  // told goodbye; what it still sends is not listened to.
  if (transport_ && transport_->connected(peer_)) {
    transport_->disconnectLater(peer_, static_cast<uint32_t>(DisconnectCause::DisconnectByClient));
    retired_ = std::move(transport_);
    retiredPeer_ = peer_;
    // Gives the goodbye at most two seconds, during which poll() goes on serving the old
    // connection.
    retiredUntil_ = steadySeconds() + 2.0;
  }
  transport_ = std::move(red.transport);
  peer_ = red.peer;
  address_ = red.address;
  // Leaves redirect_ empty and deadRedirect_ without a transport, which is how onRedirectEvent()
  // tells a completed switch from an abandoned one.
  deadRedirect_ = std::move(redirect_);
  // The room and everything after it in order, as if it had come the usual way.
  for (size_t i = index; i < rest.size(); ++i) inbox_.push_back(std::move(rest[i]));
  rest.resize(index);
}

// Gives up the second server only. The first connection stays as it is, so the player can try
// another room at once.
void ClientSession::abandonRedirect(RoomFailure cause, const std::string& text) {
  // With redirect_ gone the outcome has been told already, so a redirect gives no more than one
  // failure callback.
  if (!redirect_) return;
  const RedirectOperation op = redirect_->redirect.operation;
  if (redirect_->transport->connected(redirect_->peer))
    redirect_->transport->disconnectNow(redirect_->peer, static_cast<uint32_t>(DisconnectCause::DisconnectByClient));
  // This may run inside that transport's own service call: it goes after.
  deadRedirect_ = std::move(redirect_);
  SessionListener fallback;
  SessionListener& l = listener_ ? *listener_ : fallback;
  // redirect_ is empty by now, so a new join or creation made from the callback is not turned away
  // because of the old one.
  switch (op) {
    case RedirectOperation::JoinRoom: return l.onJoinRoomFailed(cause, text);
    case RedirectOperation::JoinRandom: return l.onJoinRandomFailed(cause, text);
    case RedirectOperation::CreateRoom: return l.onCreateRoomFailed(cause, text);
  }
}

// Takes bytes that already form a packet, so neither the session state nor the size limit of
// queueEncoded() is checked here.
bool ClientSession::sendPacket(Channel channel, const Bytes& packet) {
  if (!transport_ || !transport_->connected(peer_)) return false;
  return transport_->sendPacket(peer_, channel, packet);
}

}  // namespace bh::net
