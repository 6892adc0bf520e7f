/*
 * Gives a game object its network identity: who owns it, which handlers answer its remote calls,
 * and whose calls they may accept. Network sets the fields of spawned views before they wake,
 * while scene views get a fixed id and register themselves, in setSceneViewId or onCreate,
 * whichever first has both id and network. Outgoing calls go through Network::sendRpc, and
 * incoming ones return through runLocally.
 */
#include "platform/net/network_view.h"

#include "platform/engine/context.h"
#include "platform/net/network.h"

namespace bh::net {

// Covers a view destroyed without onDestroy. After a normal onDestroy registered_ is already false
// and this does nothing.
NetworkView::~NetworkView() {
  if (registered_ && network_) network_->unregisterView(*this);
}

// Room-owned views follow the master, so the answer can change during a session without owner_
// changing. Outside a room it is false for every view.
bool NetworkView::isMine() const {
  if (!network_ || !network_->inRoom()) return false;
  return owner_ == kRoomOwner ? network_->isMasterClient() : owner_ == network_->localActor();
}

void NetworkView::setSceneViewId(int32_t id) {
  if (id < 1 || id > kMaxSceneViewId) {
    context().log().error("scene view id {} is outside 1..{}", id, kMaxSceneViewId);
    return;
  }
  viewId_ = id;
  owner_ = kRoomOwner;
  if (network_ && !registered_) network_->registerView(*this);
}

void NetworkView::onCreate() {
  if (!network_) network_ = &Network::of(context());
  if (isSceneView() && !registered_) network_->registerView(*this);
}

void NetworkView::onDestroy() {
  if (registered_ && network_) network_->unregisterView(*this);
}

engine::Subscription NetworkView::onRpc(const std::string& method, std::function<void(const RpcCall&)> handler) {
  // Handlers for the same method share one event, so a second subscription adds to the first
  // instead of replacing it.
  auto& slot = handlers_[method];
  if (!slot) slot = std::make_unique<engine::Event<const RpcCall&>>();
  return slot->subscribe(std::move(handler));
}

void NetworkView::rpc(const std::string& method, RpcTarget target, std::vector<Value> args) {
  if (!network_ || !network_->inRoom()) {
    context().log().warning("remote call {} outside a room dropped", method);
    return;
  }
  const bool master = network_->isMasterClient();
  // All runs here and is sent; MasterClient called on the master runs here only. The arguments are
  // copied for sending when they are still needed for the local run.
  const bool runHere = target == RpcTarget::All || (target == RpcTarget::MasterClient && master);
  // Sent before it runs here, so calls the handler makes follow it everywhere.
  if (!(target == RpcTarget::MasterClient && master)) network_->sendRpc(*this, method, target, runHere ? args : std::move(args));
  if (runHere) runLocally(method, args, network_->localActor());
}

void NetworkView::runLocally(const std::string& method, const std::vector<Value>& args, int32_t sender) {
  auto it = handlers_.find(method);
  if (it == handlers_.end() || !it->second->hasSubscribers()) {
    context().log().warning("no handler for remote call {} on view {}", method, viewId_);
    return;
  }
  it->second->raise(RpcCall{method, args, sender, *this});
}

bool NetworkView::senderAllowed(RpcFrom from, int32_t actor) const {
  const RoomState* room = network_ ? network_->room() : nullptr;
  // Without a room nobody is accepted, not even under Anyone.
  if (!room) return false;
  switch (from) {
    case RpcFrom::Anyone: return true;
    case RpcFrom::Master: return actor == room->master;
    case RpcFrom::Owner: return owner_ == kRoomOwner ? actor == room->master : actor == owner_;
  }
  return false;
}

void NetworkView::refuse(const RpcCall& call, const std::string& reason) {
  context().log().warning("remote call {} on view {} from actor {} refused: {}", call.method, viewId_, call.sender, reason);
}

std::string NetworkView::typeNames(std::initializer_list<ValueKind> kinds) {
  std::string names;
  for (ValueKind k : kinds) names += (names.empty() ? "" : ", ") + std::string(kindName(k));
  if (names.empty()) names = "none";
  return names;
}

void NetworkView::warnBadArguments(const std::string& method) {
  context().log().warning("remote call {} on view {} with unexpected arguments dropped", method, viewId_);
}

}  // namespace bh::net
