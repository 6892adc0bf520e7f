#include "player/players_setup.h"

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"

namespace bh {

PlayersSetup::Shared& PlayersSetup::shared(engine::GameContext& context) { return context.state<Shared>(); }
bool PlayersSetup::SpawningIsLocked(engine::GameContext& context) { return shared(context).spawningIsLocked; }
void PlayersSetup::SpawningIsLocked(engine::GameContext& context, bool locked) {
  shared(context).spawningIsLocked = locked;
}

engine::Event<>& PlayersSetup::GameStartedEvent() { return shared(context()).onGameStarted; }
void PlayersSetup::LockSpawning(bool lock) { SpawningIsLocked(context(), lock); }

// False outside a room, so the slot hand-out, the start message and the room lock all do nothing
// there.
bool PlayersSetup::isMaster() const {
  net::Network& net = net::Network::of(context());
  return net.inRoom() && net.isMasterClient();
}

// ------------------------------------------------------------ lifecycle

void PlayersSetup::onCreate() {
  Shared& s = shared(context());
  s.spawningIsLocked = false;
  net::Network& net = net::Network::of(context());
  if (net.inRoom())
    s.scoreManager = engine::makeRef(net.instantiate("ScoreManager", engine::kZero, engine::identityRotation()));
}

void PlayersSetup::onEnable() {
  roundSub_ = RobotController::shared(context()).onRoundDataChanged.subscribe([this](bool started) { NewRound(started); });
  net::Network& net = net::Network::of(context());
  enteredSub_ = net.playerEntered.subscribe([this](const net::PlayerState&) { SetPlayerSpawn(); });
  leftSub_ = net.playerLeft.subscribe([this](const net::PlayerState&) { SetPlayerSpawn(); });
  // The service names the new master only after the departure of the old
  // one, so a master who leaves is followed by a fresh hand-out too.
  // A new master whose own start time has passed starts the match the old
  // one did not.
  masterSub_ = net.masterSwitched.subscribe([this](const net::PlayerState&) {
    SetPlayerSpawn();
    if (startDue_) CallStart();
  });
  // The start is a fact of the room, seen by everyone in it when it is
  // written (the master that wrote it included).
  roomPropsSub_ = net.roomPropertiesUpdated.subscribe([this](const net::Properties& changed) {
    if (net::getBool(changed, kMatchStartedKey)) StartGame();
  });
}

void PlayersSetup::onStart() {
  // (A start that arrived before this first update has run already.)
  if (!started_) {
    shared(context()).spawningIsLocked = true;
    // A room that started before this client arrived: it joined a running
    // match and gets its player at the next break.
    if (roomSaysStarted()) started_ = true;
  }
  invoke(
      [this] {
        startDue_ = true;
        CallStart();
      },
      kStartDelay);
  SetPlayerSpawn();
}

bool PlayersSetup::roomSaysStarted() const {
  const net::RoomState* room = net::Network::of(context()).room();
  return room && net::getBool(room->properties, kMatchStartedKey);
}

void PlayersSetup::onDisable() {
  roundSub_.reset();
  enteredSub_.reset();
  leftSub_.reset();
  masterSub_.reset();
  roomPropsSub_.reset();
}

// ------------------------------------------------------------ start

void PlayersSetup::SetPlayerSpawn() {
  // Renumbers the whole list, not just the player who came or went, so the slots stay without
  // gaps: with slots 0, 1 and 2 in use, the departure of slot 1 moves the last player from 2 to 1.
  if (!isMaster()) return;
  net::Network& net = net::Network::of(context());
  // Copied: each write may touch the room's player list.
  std::vector<int32_t> actors;
  for (const net::PlayerState& p : net.players()) actors.push_back(p.actor);
  for (size_t i = 0; i < actors.size(); ++i)
    net.setPlayerProperties(actors[i], net::Properties{{kSpawnSlotKey, net::Value(static_cast<int32_t>(i))}});
}

void PlayersSetup::CallStart() {
  if (!isMaster() || started_ || roomSaysStarted()) return;
  net::Network::of(context()).setRoomProperties({{kMatchStartedKey, true}});
}

void PlayersSetup::StartGame() {
  if (started_) return;  // once per client, however often the room says so
  started_ = true;
  shared(context()).spawningIsLocked = false;
  InstantiatePlayerObjects();
  shared(context()).onGameStarted.raise();
}

void PlayersSetup::InstantiatePlayerObjects() {
  Shared& s = shared(context());
  if (s.spawningIsLocked) return;
  const SpawnPoint spawn = GetSpawnPoint();
  // Player and HUD are tested separately, so a repeated call creates only what is missing.
  if (!s.localPlayer)
    s.localPlayer = engine::makeRef(net::Network::of(context()).instantiate("Player", spawn.position, spawn.rotation));
  if (!s.localPlayerUI) s.localPlayerUI = engine::makeRef(context().templates().instantiate("LocalUI"));
}

void PlayersSetup::NewRound(bool roundStarted) {
  if (roundStarted) return;
  Shared& s = shared(context());
  if (!s.spawningIsLocked && !s.localPlayer && !s.localPlayerUI) InstantiatePlayerObjects();
}

PlayersSetup::SpawnPoint PlayersSetup::GetSpawnPoint() {
  int32_t slot = 0;
  if (const net::PlayerState* me = net::Network::of(context()).localPlayer())
    slot = net::getInt(me->properties, kSpawnSlotKey, 0);
  if (spawnPoints.empty()) {
    if (!missingSpawnPointsReported_) log().error("PlayersSetup has no spawn points; players start at the origin");
    missingSpawnPointsReported_ = true;
    return {};
  }
  // More players than spawn points (or a damaged slot) share the points in turn.
  const int32_t count = static_cast<int32_t>(spawnPoints.size());
  // The remainder of a negative number is negative in C++, hence the second step. With 4 points,
  // slot 5 gives 1, and slot -1 gives (-1 + 4) % 4 = 3.
  const int32_t index = ((slot % count) + count) % count;
  if (index != slot) log().warning("spawn slot {} has no spawn point; using spawn point {}", slot, index);
  engine::GameObject* point = spawnPoints[static_cast<size_t>(index)].get();
  if (!point) {
    log().error("spawn point {} is missing; the player starts at the origin", index);
    return {};
  }
  return {point->transform().position(), point->transform().rotation()};
}

void PlayersSetup::ResetPlayerPos() {
  engine::GameObject* player = shared(context()).localPlayer.get();
  if (!player) return;
  player->transform().setPosition(GetSpawnPoint().position);
}

void PlayersSetup::DestroyPlayerObjects() {
  Shared& s = shared(context());
  // The player was created through the network and is destroyed through it; the HUD exists only
  // here. Both references are then cleared, which is what lets NewRound create the pair again.
  if (engine::GameObject* player = s.localPlayer.get()) net::Network::of(context()).destroy(*player);
  if (engine::GameObject* ui = s.localPlayerUI.get()) engine::destroy(*ui);
  s.localPlayer.reset();
  s.localPlayerUI.reset();
}

void PlayersSetup::LockServer() {
  if (!isMaster()) return;
  net::Network::of(context()).setRoomOpen(false);
}

}  // namespace bh
