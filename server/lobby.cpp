// Lobby, matchmaking and room membership.
#include <algorithm>

#include "server/core.h"

namespace bh::server {

namespace msg = net::msg;

void Server::Core::handleSetNickname(Client& c, const msg::SetNickname& m) {
  c.nickname = m.nickname;
  if (c.room) broadcast(*c.room, msg::NicknameChanged{c.actor, c.nickname}, &c);
}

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

void Server::Core::removeFromLobby(Client& c) {
  if (!c.inLobby || !c.scope) return;
  auto& v = c.scope->lobby;
  v.erase(std::remove(v.begin(), v.end(), &c), v.end());
  c.inLobby = false;
}

void Server::Core::handleCreateRoom(Client& c, msg::CreateRoom& m) {
  auto fail = [&](net::RoomFailure cause, const std::string& text) {
    debug("{}: create room '{}' failed: {}", c.label(), m.name, text);
    failRoom<msg::CreateRoomFailed>(c, cause, text);
  };
  if (c.room) return fail(net::RoomFailure::InvalidState, "already in a room");
  if (m.properties.size() > config.limits.roomProperties) return fail(net::RoomFailure::InvalidState, "too many room properties");
  if (draining || hostedRooms >= config.maxRooms) {
    // Another process of the service may take it.
    if (auto other = directory->leastLoadedOther()) {
      ++counters.redirects;
      debug("{}: room '{}' to be created on {} ({})", c.label(), m.name, other->id, other->address);
      send(c, msg::Redirect{net::RedirectOperation::CreateRoom, m.name, other->address, {}});
      return;
    }
    if (draining) return fail(net::RoomFailure::RoomLimit, "the server is shutting down and takes no new rooms");
    return fail(net::RoomFailure::RoomLimit, "the server has no room for more rooms");
  }
  RoomSummary summary;
  summary.scope = c.scope->key;
  summary.maxPlayers = m.maxPlayers;
  summary.open = m.open;
  summary.visible = m.visible;
  ClaimResult claimed = ClaimResult::Taken;
  if (m.name.empty()) {
    // Other processes count their own names: a few may be taken already.
    for (int attempt = 0; attempt < 1000 && claimed == ClaimResult::Taken; ++attempt) {
      summary.name = fmt::format("room-{}", ++roomNameCounter);
      claimed = directory->claim(summary);
    }
  } else {
    summary.name = m.name;
    claimed = directory->claim(summary);
  }
  if (claimed == ClaimResult::Taken) return fail(net::RoomFailure::NameTaken, "a room of that name exists");
  if (claimed == ClaimResult::Unavailable)
    return fail(net::RoomFailure::DirectoryUnavailable,
                "the room directory is unavailable, so no room name can be claimed; try again shortly");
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
  ++hostedRooms;
  debug("{} created room '{}'", c.label(), r.name);
  enterRoom(c, r);
}

bool Server::Core::hasFreeSeat(const Room& r) const {
  // Seats held for players redirected here by other processes count as taken.
  const int32_t held = directory->heldSeats(r.scope->key, r.name);
  return static_cast<int32_t>(r.members.size()) + held < r.maxPlayers;
}

bool Server::Core::redirectTo(Client& c, const RoomSummary& room, net::RedirectOperation op) {
  if (!config.reservationKey || room.address.empty()) return false;
  std::string nonce;
  const auto token = makeReservation(*config.reservationKey, room.process, c.scope->key, room.name, unixMillis(),
                                     config.reservationTtlMs, &nonce);
  if (!directory->holdSeat(room, nonce, config.reservationTtlMs)) return false;
  ++counters.redirects;
  debug("{}: sent to room '{}' on {} ({})", c.label(), room.name, room.process, room.address);
  send(c, msg::Redirect{op, room.name, room.address, token});
  return true;
}

void Server::Core::handleJoinRoom(Client& c, const msg::JoinRoom& m) {
  auto fail = [&](net::RoomFailure cause, const std::string& text) {
    debug("{}: join room '{}' failed: {}", c.label(), m.name, text);
    failRoom<msg::JoinRoomFailed>(c, cause, text);
  };
  if (c.room) return fail(net::RoomFailure::InvalidState, "already in a room");
  auto it = c.scope->rooms.find(m.name);
  if (it == c.scope->rooms.end()) {
    if (!directory->available())
      return fail(net::RoomFailure::DirectoryUnavailable,
                  "the room directory is unavailable: only rooms on this server can be joined now");
    const auto remote = directory->lookup(c.scope->key, m.name);
    if (!remote) return fail(net::RoomFailure::NotFound, "no room of that name");
    if (!remote->open) return fail(net::RoomFailure::Closed, "the room is closed");
    if (remote->playerCount >= remote->maxPlayers) return fail(net::RoomFailure::Full, "the room is full");
    if (!redirectTo(c, *remote, net::RedirectOperation::JoinRoom))
      return fail(net::RoomFailure::Full, "the room has no free seat");
    return;
  }
  Room& r = *it->second;
  if (!r.open || draining) return fail(net::RoomFailure::Closed, draining ? "the server is shutting down" : "the room is closed");
  if (!hasFreeSeat(r)) return fail(net::RoomFailure::Full, "the room is full");
  enterRoom(c, r);
}

void Server::Core::handleJoinRandom(Client& c) {
  if (c.room) return failRoom<msg::JoinRandomFailed>(c, net::RoomFailure::InvalidState, "already in a room");
  std::vector<RoomSummary> candidates;
  for (auto& summary : directory->joinable(c.scope->key)) {
    if (!summary.remote()) {
      auto it = c.scope->rooms.find(summary.name);
      if (draining || it == c.scope->rooms.end() || !hasFreeSeat(*it->second)) continue;
    }
    candidates.push_back(std::move(summary));
  }
  // A room of another process may fill up before its seat is held: then another.
  while (!candidates.empty()) {
    const size_t pick = std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng);
    const RoomSummary& chosen = candidates[pick];
    if (!chosen.remote()) return enterRoom(c, *c.scope->rooms.at(chosen.name));
    if (redirectTo(c, chosen, net::RedirectOperation::JoinRandom)) return;
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  failRoom<msg::JoinRandomFailed>(c, net::RoomFailure::NoMatch, "no open room");
}

void Server::Core::handleJoinReserved(Client& c, const msg::JoinReserved& m) {
  auto fail = [&](net::RoomFailure cause, const std::string& text) {
    logOffence(c, LogLevel::Info, "reserved join refused: " + text);
    failRoom<msg::JoinRoomFailed>(c, cause, text);
  };
  if (c.room) return fail(net::RoomFailure::InvalidState, "already in a room");
  if (!reservations) return fail(net::RoomFailure::ReservationRefused, "this server takes no seat reservations");
  Reservation reservation;
  const ReservationCheck check = reservations->check(m.reservation, c.scope->key, unixMillis(), reservation);
  if (check != ReservationCheck::Valid)
    return fail(net::RoomFailure::ReservationRefused, std::string("the seat reservation is ") + toString(check));
  directory->releaseSeat(c.scope->key, reservation.room, reservation.nonce);
  auto it = c.scope->rooms.find(reservation.room);
  if (it == c.scope->rooms.end()) return fail(net::RoomFailure::NotFound, "the room has ended");
  Room& r = *it->second;
  if (!r.open || draining) return fail(net::RoomFailure::Closed, draining ? "the server is shutting down" : "the room is closed");
  // The held seat is this player's: only the players already in count.
  if (static_cast<int32_t>(r.members.size()) >= r.maxPlayers) return fail(net::RoomFailure::Full, "the room is full");
  ++counters.redirectedArrivals;
  enterRoom(c, r);
}

void Server::Core::handleLeaveRoom(Client& c) {
  if (!c.room) {
    logOffence(c, LogLevel::Debug, "LeaveRoom ignored: not in a room");
    return;
  }
  leaveRoom(c, true);
}

static msg::PlayerInfo infoOf(const Room& r, const Member& m, const Client& viewer) {
  const bool showUserId = r.publishUserIds || m.client == &viewer;
  return msg::PlayerInfo{m.actor, m.client->nickname, showUserId ? m.client->userId : std::string(), m.properties};
}

void Server::Core::enterRoom(Client& c, Room& r) {
  removeFromLobby(c);
  const int32_t actor = r.nextActor++;
  r.members.push_back(Member{&c, actor, {}});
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
    --hostedRooms;
    return;
  }
  destroyObjectsOf(r, actor);
  broadcast(r, msg::PlayerLeft{actor});
  if (r.master == actor) {
    r.master = r.members.front().actor;  // members stay in actor order
    broadcast(r, msg::MasterSwitched{r.master});
    debug("room '{}': actor {} is the master client now", r.name, r.master);
  }
  publish(r);
}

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
  const auto players = directory->playersOnline(s.key, static_cast<int64_t>(s.clients.size()));
  const msg::AppStats stats{static_cast<int32_t>(std::clamp<int64_t>(players, 0, INT32_MAX)),
                            static_cast<int32_t>(std::min<size_t>(directory->roomCount(s.key), INT32_MAX))};
  if (only) return send(*only, stats);
  s.lastStats = {stats.playersOnline, stats.rooms};
  for (Client* c : s.lobby) send(*c, stats);
}

void Server::Core::updateLobbies(double t) {
  for (auto it = scopes.begin(); it != scopes.end();) {
    Scope& s = *it->second;
    if (s.clients.empty() && s.rooms.empty()) {
      directory->reportPlayers(s.key, 0);
      it = scopes.erase(it);
      continue;
    }
    ++it;
    directory->reportPlayers(s.key, static_cast<int64_t>(s.clients.size()));
    if (s.lobby.empty() || t - s.lastListSent < config.roomListIntervalSeconds) continue;
    const uint64_t revision = directory->revision(s.key);
    if (revision != s.listedRevision) {
      sendRoomList(s, nullptr);
      s.listedRevision = revision;
      s.statsDirty = true;
    }
    // Other processes' players come and go without a change here.
    if (!s.statsDirty && directory->playersOnline(s.key, static_cast<int64_t>(s.clients.size())) != s.lastStats.first)
      s.statsDirty = true;
    if (s.statsDirty) {
      sendStats(s, nullptr);
      s.statsDirty = false;
    }
    s.lastListSent = t;
  }
}

}  // namespace bh::server
