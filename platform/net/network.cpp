/*
 * Runs networked play for one game context: connection, replicated objects, state streams, remote
 * calls and scene loads shared by a room. A frame begins by polling the session, which reports
 * back through the listener callbacks, then writes any state that is due; it ends with a flush. A
 * view created locally waits in pending_ under its request id until the server's id moves it to
 * views_, where incoming messages look it up. While a scene load is awaited, loadingScene_ holds
 * its index and the session is kept on hold, so messages meant for the new scene don't reach the
 * old one.
 */
#include "platform/net/network.h"

#include "platform/engine/context.h"
#include "platform/net/network_view.h"

namespace bh::net {

namespace {
// Kept in the context's per-type state, which is what makes of() return the same service for the
// same context.
struct NetworkSlot {
  std::unique_ptr<Network> network;
};
}  // namespace

Network& Network::of(engine::GameContext& context) {
  auto& slot = context.state<NetworkSlot>();
  if (!slot.network) slot.network = std::make_unique<Network>(context);
  return *slot.network;
}

Network::Network(engine::GameContext& context) : context_(context), session_(this) {
  context_.addSystem(this);
  session_.setErrorLog([this](const std::string& line) { context_.log().warning("network: {}", line); });
  // Only the load recorded in loadingScene_ lifts the hold. If scene 3 is awaited and scene 2
  // finishes, the messages keep waiting.
  sceneLoadedSub_ = context_.scenes().sceneLoaded().subscribe([this](engine::SceneInfo info) {
    if (loadingScene_ >= 0 && info.buildIndex == loadingScene_) {
      loadingScene_ = -1;
      session_.setHold(false);  // what waited is handled from the next frame on
    }
  });
}

Network::~Network() {
  // Views don't belong to the maps and can outlive this service. With both fields cleared, their
  // onDestroy and destructor no longer call back into it.
  for (auto& [id, view] : views_) view->registered_ = false, view->network_ = nullptr;
  for (auto& [id, view] : pending_) view->registered_ = false, view->network_ = nullptr;
  context_.removeSystem(this);
}

bool Network::connectUsingSettings(const std::string& gameVersion) {
  if (isConnected()) {
    context_.log().warning("connect ignored: already connected");
    return false;
  }
  // A game's frame can stall (a scene loads, a frame is drawn in software):
  // its connection stays audible meanwhile, as the server judges silence
  // within a second.
  ConnectSettings settings = settings_;
  // Changes only the local copy, so connectSettings() still returns what the game stored. A value
  // other than zero is kept as given.
  if (settings.liveness.keepAliveAfterMs == 0) settings.liveness.keepAliveAfterMs = 200;
  if (!session_.connect(settings, gameVersion)) {
    context_.log().warning("cannot connect to {}:{}: {}", settings_.address, settings_.port, session_.error());
    // The event is left to the next beforeFrame, so a handler isn't run from inside the caller's
    // own connect call.
    connectFailedPending_ = true;
    return false;
  }
  return true;
}

void Network::disconnect() { session_.disconnect(); }

// Returns a reference in both cases, so the empty list has to be a member rather than a temporary.
const std::vector<PlayerState>& Network::players() const {
  return session_.room() ? session_.room()->players : noPlayers_;
}

const PlayerState* Network::player(int32_t actor) const {
  return session_.room() ? session_.room()->player(actor) : nullptr;
}

const PlayerState* Network::masterClient() const {
  return session_.room() ? session_.room()->player(session_.room()->master) : nullptr;
}

void Network::beforeFrame() {
  if (connectFailedPending_) {
    // Cleared before the event is raised: a handler that reconnects and fails again sets the flag
    // anew, and that failure is reported next frame.
    connectFailedPending_ = false;
    disconnected.raise(DisconnectCause::ConnectFailed);
  }
  // Polling comes first so that ownership, master and room changes are applied before writeStreams
  // decides which views this client sends.
  session_.poll(0);
  writeStreams();
}

void Network::afterFrame() { session_.flush(); }

// ------------------------------------------------------------ objects

engine::GameObject* Network::instantiate(const std::string& path, engine::Vec3 position, engine::Quat rotation) {
  return spawn(path, position, rotation, false);
}

engine::GameObject* Network::instantiateRoomObject(const std::string& path, engine::Vec3 position, engine::Quat rotation) {
  if (!isMasterClient()) {
    context_.log().warning("only the master client creates room objects ('{}' not created)", path);
    return nullptr;
  }
  return spawn(path, position, rotation, true);
}

// Sends the request first, then builds the local copy without waiting for an answer. The copy
// starts with view id 0 and is known by its request id; a request of 0 means nothing was asked
// for, so nothing is built.
engine::GameObject* Network::spawn(const std::string& path, engine::Vec3 position, engine::Quat rotation, bool roomObject) {
  if (!inRoom()) {
    context_.log().warning("network object '{}' not created: not in a room", path);
    return nullptr;
  }
  if (!context_.templates().has(path)) {
    context_.log().error("network object '{}' not created: no such template", path);
    return nullptr;
  }
  const int32_t request = session_.instantiate(path, position, rotation, roomObject);
  if (request == 0) return nullptr;
  return build(path, position, rotation, 0, roomObject ? kRoomOwner : localActor(), localActor(), request);
}

engine::GameObject* Network::build(const std::string& path, engine::Vec3 position, engine::Quat rotation, int32_t viewId,
                                   int32_t owner, int32_t creator, int32_t requestId) {
  engine::GameObject* object = nullptr;
  {
    // The view is set up before any component of the object wakes, so that
    // their onCreate already knows whose copy this is.
    auto deferred = context_.deferActivation();
    object = context_.templates().instantiate(path, position, rotation);
    if (!object) return nullptr;
    // A template may carry its own NetworkView, which is then reused; otherwise one is added, so
    // every built object has one.
    NetworkView* view = object->getComponent<NetworkView>();
    if (!view) view = &object->addComponent<NetworkView>();
    view->network_ = this;
    view->viewId_ = viewId;
    view->owner_ = owner;
    view->creator_ = creator;
    view->requestId_ = requestId;
    registerView(*view);
  }
  return object;
}

// Returns true only when the removal concerns the whole room. An object without a network view, or
// with a scene view, is still destroyed locally although the result is false; another client's
// object is left alone.
bool Network::destroy(engine::GameObject& object) {
  NetworkView* view = object.getComponent<NetworkView>();
  if (!view || view->isSceneView()) {
    context_.log().warning("'{}' is not a network object; destroyed here only", object.name());
    context_.destroy(object);
    return false;
  }
  if (!view->isMine()) {
    context_.log().warning("'{}' (view {}) belongs to another client; not destroyed", object.name(), view->viewId_);
    return false;
  }
  // Until the server's id arrives, the object is named by its negated request id: request 7 is
  // sent as -7, and as 42 once view id 42 is known.
  const int32_t ref = view->viewId_ > 0 ? view->viewId_ : -view->requestId_;
  if (ref != 0) session_.destroy(ref);
  unregisterView(*view);
  context_.destroy(object);
  return true;
}

NetworkView* Network::findView(int32_t viewId) const {
  auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second;
}

// Files the view under its server id if it has one, else under its request id. With neither it
// stays unregistered. On a duplicate id the first view keeps the entry and the later one's
// registered_ stays false, so removing the later one can't evict the first.
void Network::registerView(NetworkView& view) {
  view.network_ = this;
  if (view.viewId_ > 0) {
    auto [it, added] = views_.emplace(view.viewId_, &view);
    if (!added && it->second != &view) {
      context_.log().error("two network views with id {}; the later one is ignored", view.viewId_);
      return;
    }
  } else if (view.requestId_ > 0) {
    pending_[view.requestId_] = &view;
  } else {
    return;
  }
  view.registered_ = true;
}

void Network::unregisterView(NetworkView& view) {
  if (!view.registered_) return;
  if (view.viewId_ > 0) {
    auto it = views_.find(view.viewId_);
    if (it != views_.end() && it->second == &view) views_.erase(it);
  }
  if (view.requestId_ > 0) {
    auto it = pending_.find(view.requestId_);
    if (it != pending_.end() && it->second == &view) pending_.erase(it);
  }
  view.registered_ = false;
}

// Collects the views before touching them, because unregisterView erases from the maps being
// walked. Pending views are always dynamic, as only spawned objects carry a request id.
void Network::forgetDynamicViews(bool destroyObjects) {
  std::vector<NetworkView*> dynamic;
  for (auto& [id, view] : views_)
    if (!view->isSceneView()) dynamic.push_back(view);
  for (auto& [id, view] : pending_) dynamic.push_back(view);
  for (NetworkView* view : dynamic) {
    unregisterView(*view);
    if (destroyObjects) context_.destroy(view->gameObject());
  }
  for (auto& [id, view] : views_) view->receivedAny_ = false;  // scene views start afresh
}

void Network::onObjectCreated(const msg::ObjectCreated& m) {
  if (m.creator == localActor()) {
    auto it = pending_.find(m.requestId);
    if (it == pending_.end()) return;  // destroyed here before its id came back
    NetworkView* view = it->second;
    // The move to views_ needs this order: the pending entry goes while it is at hand, and viewId_
    // is set before registerView, which would otherwise file the view under its request id again.
    pending_.erase(it);
    view->registered_ = false;
    view->viewId_ = m.view;
    view->owner_ = m.owner;
    registerView(*view);
    return;
  }
  if (views_.count(m.view)) return;
  if (m.owner != kRoomOwner && roomOwnedTemplates_.count(m.path)) {
    context_.log().warning("network object '{}' (view {}) from actor {} refused: only the room owns it; its messages are dropped",
                           m.path, m.view, m.creator);
    return;
  }
  if (!context_.templates().has(m.path)) {
    context_.log().warning("network object '{}' (view {}) has no template here; its messages are dropped", m.path, m.view);
    return;
  }
  // Request id 0 marks a copy of someone else's object; its view goes straight into views_ under
  // the id from the message.
  build(m.path, m.position, m.rotation, m.view, m.owner, m.creator, 0);
}

void Network::onObjectDestroyed(int32_t viewId) {
  NetworkView* view = findView(viewId);
  if (!view || view->isSceneView()) return;
  unregisterView(*view);
  context_.destroy(view->gameObject());
}

// Both onObjectState and onStream end here, so they share one sequence check. The owner's own copy
// is never overwritten. After an accepted 12, a late 11 or a second 12 is dropped, while the first
// update after a reset of receivedAny_ is taken whatever its number.
void Network::applyState(NetworkView& view, uint16_t seq, const Bytes& payload) {
  if (view.isMine()) return;
  if (view.receivedAny_ && !sequenceNewer(seq, view.receivedSeq_)) return;  // stale or repeated
  view.receivedAny_ = true;
  view.receivedSeq_ = seq;
  StreamReader reader(payload);
  view.readState_.raise(reader);
  if (reader.failed()) context_.log().warning("state of view {} did not read back cleanly", view.viewId_);
}

void Network::onObjectState(int32_t viewId, uint16_t seq, const Bytes& payload) {
  if (NetworkView* view = findView(viewId)) applyState(*view, seq, payload);
}

void Network::onStream(const msg::StreamRelay& m) {
  if (NetworkView* view = findView(m.view)) applyState(*view, m.seq, m.payload);
}

void Network::onRpc(const msg::RpcRelay& m) {
  NetworkView* view = findView(m.view);
  if (!view) {
    context_.log().info("remote call {} for unknown view {} dropped", m.method, m.view);
    return;
  }
  view->runLocally(m.method, m.args, m.sender);
}

void Network::sendRpc(NetworkView& view, const std::string& method, RpcTarget target, std::vector<Value> args) {
  const int32_t ref = view.viewId_ > 0 ? view.viewId_ : -view.requestId_;
  if (ref == 0) {
    context_.log().warning("remote call {} on a view without an id dropped", method);
    return;
  }
  session_.rpc(ref, method, target, std::move(args));
}

// Sends the state of views this client controls, at most once per period. Pending views are left
// out, as a stream needs a server id.
void Network::writeStreams() {
  if (!inRoom()) return;
  const double now = context_.clock().realTime;
  if (now < nextStreamAt_) return;
  const double period = 1.0 / sendRate_;
  // Keeps a steady beat after a small delay but doesn't catch up after a long one. At 10 per
  // second with a send due at 5.00, running at 5.03 sets the next to 5.10; running at 5.25 sets it
  // to 5.35.
  nextStreamAt_ = (now - nextStreamAt_ > period) ? now + period : nextStreamAt_ + period;
  StreamWriter writer;
  for (auto& [id, view] : views_) {
    if (!view->isMine() || !view->writeState_.hasSubscribers()) continue;
    writer.clear();
    view->writeState_.raise(writer);
    // Skipped before sendSeq_ advances, so sequence numbers count only the updates handed to the
    // session.
    if (writer.bytes().empty()) continue;
    if (writer.bytes().size() > static_cast<size_t>(limits::kStreamPayload)) {
      context_.log().warning("state of view {} is {} bytes, over the limit; not sent", id, writer.bytes().size());
      continue;
    }
    session_.stream(id, ++view->sendSeq_, writer.bytes());
  }
}

// ------------------------------------------------------------ rooms and scenes

void Network::onJoinedRoom() {
  joinedRoom.raise();
  // Read after the event, since a handler may have left the room or started the load itself. A
  // negative scene means the room has none to follow.
  const RoomState* r = room();
  if (!r || r->scene < 0 || loadingScene_ == r->scene) return;
  if (context_.scenes().activeScene().buildIndex != r->scene) startLoad(r->scene);
}

void Network::onMasterSwitched(const PlayerState& p) {
  // Room objects now stream from the new master, whose sequence numbers start
  // afresh: take its first update whatever its number.
  for (auto& [id, view] : views_)
    if (view->owner_ == kRoomOwner) view->receivedAny_ = false;
  masterSwitched.raise(p);
}

void Network::onLeftRoom() {
  // Old objects are dropped before the event, so handlers no longer find their views.
  forgetDynamicViews(true);
  leftRoom.raise();
}

// Outside a room this is a plain local load. In a room the master also tells the session, while
// another client either finds itself already on the way or loads ahead of the room.
bool Network::loadScene(int buildIndex) {
  if (!context_.scenes().scene(buildIndex)) {
    context_.log().error("scene {} is not in the build list", buildIndex);
    return false;
  }
  if (inRoom()) {
    if (isMasterClient()) {
      session_.loadScene(buildIndex);
    } else if (room()->scene == buildIndex &&
               (loadingScene_ == buildIndex || context_.scenes().activeScene().buildIndex == buildIndex)) {
      return true;  // the room's load already brings this client there
    }
    // Ahead of the room (the master's call came before its load): what the
    // new scene creates waits until the room is there too.
    if (!isMasterClient()) session_.awaitRoomScene(buildIndex);
  }
  startLoad(buildIndex);
  return true;
}

void Network::onSceneLoad(int32_t buildIndex, int32_t) {
  if (loadingScene_ == buildIndex) return;
  // Being in the right scene counts only if no other load is under way. With scene 2 active and 3
  // loading, an order for 2 must start a new load, or the client would end up in 3.
  if (loadingScene_ < 0 && context_.scenes().activeScene().buildIndex == buildIndex) return;  // got here on its own
  startLoad(buildIndex);
}

// loadingScene_ is set after the scene manager accepts the load, so the match in the sceneLoaded
// handler relies on that event coming later than this call. If the load is refused, the hold is
// lifted, as no event would do it.
void Network::startLoad(int buildIndex) {
  forgetDynamicViews(true);
  if (!context_.scenes().loadScene(buildIndex)) {
    loadingScene_ = -1;
    session_.setHold(false);
    return;
  }
  loadingScene_ = buildIndex;
  session_.setHold(true);
}

void Network::onOperationRefused(const msg::OperationRefused& m) {
  context_.log().warning("the server refused an operation ({}): {}", toString(m.cause), m.text);
}

void Network::onDisconnected(DisconnectCause cause, const std::string& text) {
  forgetDynamicViews(true);
  // A load still running may finish later, but it no longer matches loadingScene_, so the hold is
  // released here.
  if (loadingScene_ >= 0) {
    loadingScene_ = -1;
    session_.setHold(false);
  }
  if (!text.empty()) context_.log().info("disconnected: {} ({})", toString(cause), text);
  disconnected.raise(cause);
}

}  // namespace bh::net
