// Lobby, matchmaking and room membership.
#include <algorithm>

#include "server/core.h"

namespace bh::server {

namespace msg = net::msg;

// The nickname is stored even outside a room, and infoOf reads it when the client later enters
// one.
void Server::Core::handleSetNickname(Client& c, const msg::SetNickname& m) {
  c.nickname = m.nickname;
  if (c.room) broadcast(*c.room, msg::NicknameChanged{c.actor, c.nickname}, &c);
}

// A client already in the lobby is not added twice but still gets the confirmation, list and stats
// again. The lobby holds raw Client pointers, so a client must pass through removeFromLobby before
// it is destroyed.
void Server::Core::handleJoinLobby(Client& c) {
  if (c.room) {
    logOffence(c, LogLevel::Debug, "JoinLobby ignored: in a room");
    return;
  }
  if (!c.inLobby) {
    c.inLobby = true;
    c.scope->lobby.push_back(&c);
  }
  send(c, msg::JoinedLobby{});
  sendRoomList(*c.scope, &c);
  sendStats(*c.scope, &c);
}

void Server::Core::handleLeaveLobby(Client& c) {
  if (!c.inLobby) return;
  removeFromLobby(c);
  send(c, msg::LeftLobby{});
}

// Keeps inLobby and the scope's lobby list in step and sends nothing itself: handleLeaveLobby
// confirms with LeftLobby, while enterRoom goes on to send JoinedRoom.
void Server::Core::removeFromLobby(Client& c) {
  if (!c.inLobby || !c.scope) return;
  auto& v = c.scope->lobby;
  v.erase(std::remove(v.begin(), v.end(), &c), v.end());
  c.inLobby = false;
}

void Server::Core::handleCreateRoom(Client& c, msg::CreateRoom& m) {
  auto fail = [&](net::RoomFailure cause, const std::string& text) {
    debug("{}: create room '{}' failed: {}", c.label(), m.name, text);
    send(c, msg::CreateRoomFailed{{cause, text}});
  };
  if (c.room) return fail(net::RoomFailure::InvalidState, "already in a room");
  if (directory->roomCount() >= config.maxRooms) return fail(net::RoomFailure::RoomLimit, "the server has no room for more rooms");
  if (m.properties.size() > config.limits.roomProperties) return fail(net::RoomFailure::InvalidState, "too many room properties");
  // The name is claimed in the directory before a Room exists, so a refusal leaves nothing to
  // undo. The summary carries no player count or listed properties yet; publish, called from
  // enterRoom, supplies them.
  RoomSummary summary;
  summary.scope = c.scope->key;
  summary.maxPlayers = m.maxPlayers;
  summary.open = m.open;
  summary.visible = m.visible;
  if (m.name.empty()) {
    // The counter goes up before each try, so a refused name leads on to the next number: after
    // room-7 comes room-8.
    do summary.name = fmt::format("room-{}", ++roomNameCounter);
    while (!directory->claim(summary));
  } else {
    summary.name = m.name;
    if (!directory->claim(summary)) return fail(net::RoomFailure::NameTaken, "a room of that name exists");
  }
  auto room = std::make_unique<Room>();
  room->name = summary.name;
  room->scope = c.scope;
  room->maxPlayers = m.maxPlayers;
  room->open = m.open;
  room->visible = m.visible;
  room->publishUserIds = m.publishUserIds;
  net::mergeProperties(room->properties, m.properties);  // drops None values
  room->lobbyProperties = std::move(m.lobbyProperties);
  Room& r = *room;
  c.scope->rooms[r.name] = std::move(room);
  debug("{} created room '{}'", c.label(), r.name);
  enterRoom(c, r);
}

void Server::Core::handleJoinRoom(Client& c, const msg::JoinRoom& m) {
  auto fail = [&](net::RoomFailure cause, const std::string& text) {
    debug("{}: join room '{}' failed: {}", c.label(), m.name, text);
    send(c, msg::JoinRoomFailed{{cause, text}});
  };
  if (c.room) return fail(net::RoomFailure::InvalidState, "already in a room");
  // visible is not tested here, so a hidden room can still be entered by name. The test for a full
  // room uses >=: with maxPlayers 4 the fifth client is refused.
  auto it = c.scope->rooms.find(m.name);
  if (it == c.scope->rooms.end()) return fail(net::RoomFailure::NotFound, "no room of that name");
  Room& r = *it->second;
  if (!r.open) return fail(net::RoomFailure::Closed, "the room is closed");
  if (static_cast<int32_t>(r.members.size()) >= r.maxPlayers) return fail(net::RoomFailure::Full, "the room is full");
  enterRoom(c, r);
}

void Server::Core::handleJoinRandom(Client& c) {
  if (c.room) {
    send(c, msg::JoinRandomFailed{{net::RoomFailure::InvalidState, "already in a room"}});
    return;
  }
  std::vector<Room*> candidates;
  for (const auto& name : directory->joinable(c.scope->key)) {
    auto it = c.scope->rooms.find(name);
    if (it != c.scope->rooms.end()) candidates.push_back(it->second.get());
  }
  if (candidates.empty()) {
    send(c, msg::JoinRandomFailed{{net::RoomFailure::NoMatch, "no open room"}});
    return;
  }
  // Both bounds are inclusive, hence size() - 1; the empty case has to return above, or the
  // subtraction would wrap around.
  enterRoom(c, *candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng)]);
}

void Server::Core::handleLeaveRoom(Client& c) {
  if (!c.room) {
    logOffence(c, LogLevel::Debug, "LeaveRoom ignored: not in a room");
    return;
  }
  leaveRoom(c, true);
}

// A user id goes out only if the room publishes them or the viewer is that player, so the result
// depends on the viewer and can't be built once and shared by the members.
static msg::PlayerInfo infoOf(const Room& r, const Member& m, const Client& viewer) {
  const bool showUserId = r.publishUserIds || m.client == &viewer;
  return msg::PlayerInfo{m.actor, m.client->nickname, showUserId ? m.client->userId : std::string(), m.properties};
}

void Server::Core::enterRoom(Client& c, Room& r) {
  removeFromLobby(c);
  // Actor numbers come from a rising counter, so push_back keeps r.members in actor order, which
  // leaveRoom relies on to pick a new master.
  const int32_t actor = r.nextActor++;
  r.members.push_back(Member{&c, actor, {}});
  // 0 stands for no master, so the first to enter such a room becomes it.
  if (r.master == 0) r.master = actor;
  c.room = &r;
  c.actor = actor;
  c.requestToView.clear();
  c.ownedObjects = 0;

  msg::JoinedRoom joined;
  joined.name = r.name;
  joined.actor = actor;
  joined.master = r.master;
  joined.maxPlayers = r.maxPlayers;
  joined.open = r.open;
  joined.visible = r.visible;
  joined.properties = r.properties;
  joined.lobbyProperties = r.lobbyProperties;
  for (const auto& m : r.members) joined.players.push_back(infoOf(r, m, c));
  joined.scene = r.scene;
  joined.sceneEpoch = r.sceneEpoch;
  send(c, joined);
  // The live objects, before anything that happens later.
  for (const auto& [view, o] : r.objects) {
    send(c, msg::ObjectCreated{o.view, o.owner, o.creator, o.requestId, o.path, o.position, o.rotation});
    if (o.hasState) send(c, msg::ObjectState{o.view, o.seq, o.state});
  }
  // members.back() is the newcomer, pushed above; its info is built anew for each recipient
  // because of the user id rule in infoOf.
  for (auto& m : r.members)
    if (m.client != &c) send(*m.client, msg::PlayerEntered{infoOf(r, r.members.back(), *m.client)});
  debug("{} joined room '{}'", c.label(), r.name);
  publish(r);
  c.scope->statsDirty = true;
}

void Server::Core::leaveRoom(Client& c, bool tellClient) {
  Room& r = *c.room;
  const int32_t actor = c.actor;
  r.members.erase(std::remove_if(r.members.begin(), r.members.end(), [&](const Member& m) { return m.client == &c; }),
                  r.members.end());
  c.room = nullptr;
  c.actor = 0;
  c.requestToView.clear();
  c.ownedObjects = 0;
  if (tellClient) send(c, msg::LeftRoom{});
  debug("{} left room '{}' (actor {})", c.label(), r.name, actor);
  Scope& s = *r.scope;
  s.statsDirty = true;
  if (r.members.empty()) {
    debug("room '{}' ended", r.name);
    directory->release(s.key, r.name);
    s.rooms.erase(r.name);  // destroys r
    return;
  }
  destroyObjectsOf(r, actor);
  broadcast(r, msg::PlayerLeft{actor});
  // The front member has the lowest actor number left: if 1 is master and leaves a room of 1, 3
  // and 4, then 3 takes over.
  if (r.master == actor) {
    r.master = r.members.front().actor;  // members stay in actor order
    broadcast(r, msg::MasterSwitched{r.master});
    debug("room '{}': actor {} is the master client now", r.name, r.master);
  }
  publish(r);
}

// Rebuilds the room's whole directory entry from its present state, so callers change the Room
// first and then call this. Of the properties, only those named in lobbyProperties go in; a name
// with no value set is left out.
void Server::Core::publish(Room& r) {
  RoomSummary s;
  s.scope = r.scope->key;
  s.name = r.name;
  s.playerCount = static_cast<int32_t>(r.members.size());
  s.maxPlayers = r.maxPlayers;
  s.open = r.open;
  s.visible = r.visible;
  for (const auto& key : r.lobbyProperties) {
    auto it = r.properties.find(key);
    if (it != r.properties.end()) s.listedProperties.emplace(key, it->second);
  }
  directory->update(s);
}

void Server::Core::sendRoomList(Scope& s, Client* only) {
  msg::RoomList list;
  for (auto& summary : directory->listVisible(s.key, net::limits::kListedRooms))
    list.rooms.push_back(msg::RoomInfo{summary.name, summary.playerCount, summary.maxPlayers, summary.open,
                                       std::move(summary.listedProperties)});
  scratch.clear();
  net::encode(list, scratch);
  // Rooms listing many long properties could make the list too big for one
  // message: then it shows as many rooms as fit.
  while (scratch.size() > static_cast<size_t>(net::limits::kRoomListBytes) && !list.rooms.empty()) {
    // Scales the count by how far the bytes overshoot, less a tenth because rooms differ in size:
    // 100 rooms at twice the limit give 50, then 45. The min with size() - 1 drops at least one
    // room per round, so the loop ends.
    const size_t keep = list.rooms.size() * net::limits::kRoomListBytes / scratch.size() * 9 / 10;
    list.rooms.resize(std::min(keep, list.rooms.size() - 1));
    scratch.clear();
    net::encode(list, scratch);
  }
  if (only) {
    if (transport->queue(only->peer, net::Channel::Reliable, scratch)) ++counters.messagesOut;
    return;
  }
  for (Client* c : s.lobby)
    if (transport->queue(c->peer, net::Channel::Reliable, scratch)) ++counters.messagesOut;
}

void Server::Core::sendStats(Scope& s, Client* only) {
  const msg::AppStats stats{static_cast<int32_t>(s.clients.size()),
                            static_cast<int32_t>(directory->roomCount(s.key))};
  if (only) return send(*only, stats);
  for (Client* c : s.lobby) send(*c, stats);
}

void Server::Core::updateLobbies(double t) {
  // A scope goes once it has neither clients nor rooms. erase returns the next iterator; otherwise
  // the iterator moves on before the continue further down, which would else visit the same scope
  // forever.
  for (auto it = scopes.begin(); it != scopes.end();) {
    Scope& s = *it->second;
    if (s.clients.empty() && s.rooms.empty()) {
      it = scopes.erase(it);
      continue;
    }
    ++it;
    // With an empty lobby listedRevision and statsDirty stay untouched, so the change is still
    // sent once someone is there.
    if (s.lobby.empty() || t - s.lastListSent < config.roomListIntervalSeconds) continue;
    const uint64_t revision = directory->revision(s.key);
    if (revision != s.listedRevision) {
      sendRoomList(s, nullptr);
      s.listedRevision = revision;
      s.statsDirty = true;
    }
    if (s.statsDirty) {
      sendStats(s, nullptr);
      s.statsDirty = false;
    }
    // Set even if nothing was sent: with an interval of 2 s, a check at t = 10 puts the next one
    // at t = 12.
    s.lastListSent = t;
  }
}

}  // namespace bh::server
