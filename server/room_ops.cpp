// What players do inside a room: properties, network objects, remote calls,
// state streams and the synchronised scene load. Every handler checks the
// sender's rights before anything changes; the server, never the client,
// stamps who sent what.
#include <algorithm>

#include "server/core.h"

namespace bh::server {

namespace msg = net::msg;

// On false the refusal has already been made, so a handler just returns; on true c.room is
// non-null and may be dereferenced.
bool Server::Core::requireRoom(Client& c, uint16_t messageId) {
  if (c.room) return true;
  refuse(c, messageId, net::Refusal::NotInRoom, "not in a room");
  return false;
}

// Compares keys only, so a property that was removed or set to its old value counts too.
// handleSetRoomProperties uses this to call publish only when a lobby-listed key was written.
static bool listsAny(const Room& r, const net::Properties& changed) {
  for (const auto& key : r.lobbyProperties)
    if (changed.count(key)) return true;
  return false;
}

// Keys the merge would add beyond those the target already has.
static size_t sizeAfterMerge(const net::Properties& target, const net::Properties& changes) {
  // A monostate value counts as a removal. With the target {a, b} and the changes {a: none, c: 1,
  // d: none} the result is 2 - 1 + 1 = 2, since d was never there to remove. Counting first lets a
  // handler refuse the whole change before anything is merged.
  size_t n = target.size();
  for (const auto& [k, v] : changes) {
    const bool present = target.count(k) != 0;
    const bool removes = std::holds_alternative<std::monostate>(v);
    if (!present && !removes) ++n;
    if (present && removes) --n;
  }
  return n;
}

void Server::Core::handleSetRoomProperties(Client& c, msg::SetRoomProperties& m) {
  if (!requireRoom(c, msg::SetRoomProperties::kId)) return;
  Room& r = *c.room;
  if (r.master != c.actor) return refuse(c, msg::SetRoomProperties::kId, net::Refusal::NotMaster, "only the master client writes room properties");
  if (sizeAfterMerge(r.properties, m.properties) > config.limits.roomProperties)
    return refuse(c, msg::SetRoomProperties::kId, net::Refusal::LimitReached, "too many room properties");
  if (m.properties.empty()) return;
  net::mergeProperties(r.properties, m.properties);
  noteRelay();
  broadcast(r, msg::RoomPropertiesChanged{c.actor, m.properties});
  if (listsAny(r, m.properties)) publish(r);
}

void Server::Core::handleSetRoomOpen(Client& c, const msg::SetRoomOpen& m) {
  if (!requireRoom(c, msg::SetRoomOpen::kId)) return;
  Room& r = *c.room;
  if (r.master != c.actor) return refuse(c, msg::SetRoomOpen::kId, net::Refusal::NotMaster, "only the master client opens or closes the room");
  r.open = m.open;
  broadcast(r, msg::RoomFlagsChanged{r.open, r.visible});
  publish(r);
}

void Server::Core::handleSetRoomVisible(Client& c, const msg::SetRoomVisible& m) {
  if (!requireRoom(c, msg::SetRoomVisible::kId)) return;
  Room& r = *c.room;
  if (r.master != c.actor) return refuse(c, msg::SetRoomVisible::kId, net::Refusal::NotMaster, "only the master client shows or hides the room");
  r.visible = m.visible;
  broadcast(r, msg::RoomFlagsChanged{r.open, r.visible});
  publish(r);
}

void Server::Core::handleSetPlayerProperties(Client& c, msg::SetPlayerProperties& m) {
  constexpr auto id = msg::SetPlayerProperties::kId;
  if (!requireRoom(c, id)) return;
  Room& r = *c.room;
  // A player writes its own properties; the master client, which hands out
  // the spawn slots, may also write the other players'.
  if (m.actor != c.actor && r.master != c.actor)
    return refuse(c, id, net::Refusal::NotYourPlayer, fmt::format("actor {} may not write actor {}'s properties", c.actor, m.actor));
  Member* target = r.member(m.actor);
  if (!target) return refuse(c, id, net::Refusal::UnknownPlayer, fmt::format("no actor {} in the room", m.actor));
  if (sizeAfterMerge(target->properties, m.properties) > config.limits.playerProperties)
    return refuse(c, id, net::Refusal::LimitReached, "too many player properties");
  if (m.properties.empty()) return;
  net::mergeProperties(target->properties, m.properties);
  noteRelay();
  broadcast(r, msg::PlayerPropertiesChanged{c.actor, m.actor, m.properties});
}

// A positive ref is a view id already. A negative one is the sender's own request id, so a client
// can address an object before it has learnt the view: if its request 7 was given view 5000, -7
// yields 5000. Zero means nothing matched.
int32_t Server::Core::resolveView(Client& c, int32_t ref) const {
  if (ref > 0) return ref;
  if (ref == 0) return 0;
  auto it = c.requestToView.find(-ref);
  return it == c.requestToView.end() ? 0 : it->second;
}

// A room object's controller is looked up through r.master at each call, so when the master
// changes, control moves with it and no object has to be rewritten.
bool Server::Core::controls(const Room& r, const NetObject& o, int32_t actor) const {
  return o.owner == net::kRoomOwner ? r.master == actor : o.owner == actor;
}

void Server::Core::handleInstantiate(Client& c, msg::Instantiate& m) {
  constexpr auto id = msg::Instantiate::kId;
  if (!requireRoom(c, id)) return;
  Room& r = *c.room;
  // Compared before the rights and limits, so a request that merely crossed a scene load is
  // dropped and counted instead of refused.
  if (m.sceneEpoch != r.sceneEpoch) {
    drop(DropCause::StaleScene);
    logOffence(c, LogLevel::Debug, fmt::format("instantiation of '{}' from an earlier scene dropped", m.path));
    return;
  }
  if (m.roomObject && r.master != c.actor)
    return refuse(c, id, net::Refusal::NotMaster, "only the master client creates room objects");
  if (r.objects.size() >= config.limits.objectsPerRoom)
    return refuse(c, id, net::Refusal::LimitReached, "the room holds too many objects");
  if (!m.roomObject && c.ownedObjects >= config.limits.objectsPerPlayer)
    return refuse(c, id, net::Refusal::LimitReached, "the player owns too many objects");
  // A second use would overwrite the map entry, and a later negative reference would reach the
  // wrong object. An id becomes free again when handleDestroy removes its object or the scene
  // changes.
  if (c.requestToView.count(m.requestId))
    return refuse(c, id, net::Refusal::LimitReached, "request id used twice");
  // INT32_MAX itself is never handed out, since nextView++ on it would overflow a signed integer.
  // The checks all come before that increment, so a refused request uses up neither a view id nor
  // the player's quota.
  if (r.nextView == INT32_MAX) return refuse(c, id, net::Refusal::LimitReached, "the room has used up its view ids");
  NetObject o;
  o.view = r.nextView++;
  o.owner = m.roomObject ? net::kRoomOwner : c.actor;
  o.creator = c.actor;
  o.requestId = m.requestId;
  o.path = std::move(m.path);
  o.position = m.position;
  o.rotation = m.rotation;
  // Room objects stay out of the player's quota; handleDestroy mirrors this by counting down only
  // when the sender is the owner.
  if (!m.roomObject) ++c.ownedObjects;
  c.requestToView[m.requestId] = o.view;
  // Sent before the emplace below, which moves o and the path with it. The request id lets the
  // creator match the new view to what it asked for.
  broadcast(r, msg::ObjectCreated{o.view, o.owner, o.creator, o.requestId, o.path, o.position, o.rotation});
  r.objects.emplace(o.view, std::move(o));
}

void Server::Core::handleDestroy(Client& c, const msg::Destroy& m) {
  constexpr auto id = msg::Destroy::kId;
  if (!requireRoom(c, id)) return;
  Room& r = *c.room;
  const int32_t view = resolveView(c, m.view);
  auto it = r.objects.find(view);
  if (it == r.objects.end()) {
    // Two clients may destroy the same room object at once; not an offence.
    drop(DropCause::UnknownView);
    logOffence(c, LogLevel::Debug, fmt::format("destroy of unknown view {} dropped", m.view));
    return;
  }
  if (!controls(r, it->second, c.actor))
    return refuse(c, id, net::Refusal::NotOwner, fmt::format("actor {} may not destroy view {}", c.actor, view));
  if (it->second.owner == c.actor && c.ownedObjects > 0) --c.ownedObjects;
  // The request id is filed under the creator, who need not be the one destroying: a later master
  // may remove a room object an earlier one made. This has to precede the erase, as both ids are
  // read from the object.
  if (Member* creator = r.member(it->second.creator)) creator->client->requestToView.erase(it->second.requestId);
  r.objects.erase(it);
  broadcast(r, msg::ObjectDestroyed{view});
}

void Server::Core::destroyObjectsOf(Room& r, int32_t actor) {
  for (auto it = r.objects.begin(); it != r.objects.end();) {
    if (it->second.owner == actor) {
      // The view id is read through the iterator, so the message goes out before the erase, which
      // then supplies the next element.
      broadcast(r, msg::ObjectDestroyed{it->first});
      it = r.objects.erase(it);
    } else {
      ++it;
    }
  }
}

void Server::Core::handleRpc(Client& c, msg::Rpc& m) {
  if (!requireRoom(c, msg::Rpc::kId)) return;
  Room& r = *c.room;
  const int32_t view = resolveView(c, m.view);
  // Scene views pass by range alone, without a lookup in r.objects; an unresolved reference is 0
  // and falls outside the range.
  const bool sceneView = view >= 1 && view <= net::kMaxSceneViewId;
  if (!sceneView && !r.objects.count(view)) {
    drop(DropCause::UnknownView);
    logOffence(c, LogLevel::Debug, fmt::format("remote call {} on unknown view {} dropped", m.method, m.view));
    return;
  }
  noteRelay();
  msg::RpcRelay relay{view, std::move(m.method), c.actor, std::move(m.args)};
  switch (m.target) {
    case net::RpcTarget::All:     // the sender ran it already
    case net::RpcTarget::Others:
      broadcast(r, relay, &c);
      break;
    case net::RpcTarget::MasterClient:
      // Nothing is sent when the sender is the master itself, or when the master's actor id
      // matches no member.
      if (r.master != c.actor)
        if (Member* master = r.member(r.master)) send(*master->client, relay);
      break;
  }
}

void Server::Core::handleStream(Client& c, msg::Stream& m) {
  if (!c.room) {
    drop(DropCause::NotInRoom);
    return;  // a stream can outrun the LeftRoom on the other channel
  }
  Room& r = *c.room;
  if (m.view <= net::kMaxSceneViewId) {
    if (r.master != c.actor) {
      drop(DropCause::NotController);
      return logOffence(c, LogLevel::Debug, fmt::format("stream on scene view {} from a non-master dropped", m.view));
    }
  } else {
    auto it = r.objects.find(m.view);
    if (it == r.objects.end()) {
      drop(DropCause::UnknownView);
      return;  // destroyed while the update was on its way
    }
    NetObject& o = it->second;
    if (!controls(r, o, c.actor)) {
      drop(DropCause::NotController);
      return logOffence(c, LogLevel::Debug, fmt::format("stream on view {} it does not control dropped", m.view));
    }
    o.hasState = true;
    o.seq = m.seq;
    // A copy, because the relay below moves the payload out.
    o.state = m.payload;
  }
  noteRelay();
  broadcast(r, msg::StreamRelay{m.view, m.seq, std::move(m.payload)}, &c);
}

void Server::Core::handleLoadScene(Client& c, const msg::LoadScene& m) {
  constexpr auto id = msg::LoadScene::kId;
  if (!requireRoom(c, id)) return;
  Room& r = *c.room;
  if (r.master != c.actor) return refuse(c, id, net::Refusal::NotMaster, "only the master client loads scenes for the room");
  r.scene = m.buildIndex;
  // Raising the epoch makes handleInstantiate drop requests from the old scene: after 3 becomes 4,
  // one still carrying 3 no longer matches. nextView is not reset, so a late message with an old
  // view id cannot hit a new object.
  ++r.sceneEpoch;
  // The objects belonged to the scene being left; every client drops its copies.
  r.objects.clear();
  for (auto& mem : r.members) {
    // Both describe the objects just cleared. A stale count would keep eating into the player's
    // quota, and stale entries would get reused request ids refused.
    mem.client->requestToView.clear();
    mem.client->ownedObjects = 0;
  }
  debug("room '{}': master loads scene {}", r.name, m.buildIndex);
  broadcast(r, msg::SceneLoad{m.buildIndex, r.sceneEpoch, c.actor}, &c);
}

}  // namespace bh::server
