/*
 * Publishes the player's state as Discord activity and turns join requests from Discord into room
 * joins. GameStart creates a single persistent object; onEnable listens for scene and round
 * changes, and onStart creates the core. Scene loads, round starts and a one-second routine update
 * the current* fields, then PushUpdate compares them with the last* fields and sends
 * BuildActivity's result when something differs. In the other direction OnJoin stores a room name
 * in pendingJoin_, and onUpdate retries it until the matchmaker can take it. Without a core,
 * activityManager stays null and nothing is published.
 */
#include "online/discord_controller.h"

#include <chrono>
#include <cstdlib>

#include <fmt/format.h>

#include "core/player_score.h"
#include "core/robot_controller.h"
#include "online/matchmaker.h"
#include "platform/discord/core.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/protocol.h"

#ifndef BOLTHAVEN_DISCORD_CLIENT_ID
#define BOLTHAVEN_DISCORD_CLIENT_ID 1000000000000000001
#endif
// Two steps are needed: # does not expand its argument, so a single macro would give the name of
// the id macro instead of its value.
#define BH_DISCORD_TEXT(x) #x
#define BH_DISCORD_EXPAND(x) BH_DISCORD_TEXT(x)

namespace bh {

namespace {

constexpr const char* kObjectName = "DiscordController";
constexpr const char* kPartyPrefix = "BHV_";
constexpr std::int32_t kPartyMax = 4;

// Accepts 1 to 20 ASCII digits; a sign, a space or a point fails the test.
bool isDecimal(const std::string& s) {
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

const char* DiscordSettings::buildClientId() { return BH_DISCORD_EXPAND(BOLTHAVEN_DISCORD_CLIENT_ID); }

DiscordSettings DiscordSettings::fromEnvironment(engine::Log& log) {
  DiscordSettings s;
  s.clientId = buildClientId();
  // Only the exact text "0" turns presence off; "false" or an empty value leaves it on.
  if (const char* off = std::getenv("BOLTHAVEN_DISCORD"); off && std::string(off) == "0") s.enabled = false;
  // An empty variable counts as unset and keeps the build's id without a warning.
  if (const char* id = std::getenv("BOLTHAVEN_DISCORD_CLIENT_ID"); id && *id) {
    if (isDecimal(id))
      s.clientId = id;
    else
      log.warning("BOLTHAVEN_DISCORD_CLIENT_ID \"{}\" is not a number; using the build's client id", id);
  }
  return s;
}

DiscordController::DiscordController() = default;
DiscordController::~DiscordController() = default;

DiscordController::Shared& DiscordController::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

DiscordController* DiscordController::GameStart(engine::GameContext& context) {
  return GameStart(context, DiscordSettings::fromEnvironment(context.log()));
}

DiscordController* DiscordController::GameStart(engine::GameContext& context, const DiscordSettings& settings) {
  Shared& s = shared(context);
  // A later call returns the existing controller and ignores the settings passed with it.
  if (s.Instance) return s.Instance.get();
  if (!settings.enabled) {
    context.log().info("Discord presence is off (BOLTHAVEN_DISCORD=0)");
    return nullptr;
  }
  // Settings go in before the component wakes.
  auto activation = context.deferActivation();
  engine::GameObject& object = context.createObject(kObjectName);
  object.markPersistent();
  DiscordController& controller = object.addComponent<DiscordController>();
  controller.settings = settings;
  s.Instance = engine::makeRef(controller);
  return &controller;
}

void DiscordController::onEnable() {
  sceneSub_ = context().scenes().sceneLoaded().subscribe([this](const engine::SceneInfo& scene) { OnSceneLoaded(scene); });
  roundSub_ = RobotController::shared(context()).onRoundDataChanged.subscribe([this](bool started) {
    OnRoundDataChanged(started);
  });
}

void DiscordController::onDisable() {
  sceneSub_.reset();
  roundSub_.reset();
}

void DiscordController::onStart() {
  discord::CoreOptions options;
  options.clientId = settings.clientId;
  options.flags = discord::CreateFlags::NoRequireDiscord;
  options.socketPaths = settings.socketPaths;
  options.retrySeconds = settings.retrySeconds;
  std::string error;
  discord = discord::Core::create(options, log(), &error);
  // The game goes on without presence: the status routine and the join subscription below are not
  // set up.
  if (!discord) {
    log().warning("Discord presence unavailable: {}", error);
    return;
  }
  // A borrowed pointer: `discord` owns the core, so this must be cleared when the core goes.
  activityManager = discord.get();
  startTime = now();
  // A scene reported before the core existed was only noted by OnSceneLoaded; it is shown now.
  if (sceneLoadedBeforeStart) {
    if (initialScene == "Menu" || initialScene == "Lobby")
      SetMenu();
    else
      SetLoading(initialScene);
    sceneLoadedBeforeStart = false;
  } else {
    SetMenu();
  }
  startRoutine(statusRoutine());
  joinSub_ = discord->onActivityJoin.subscribe([this](const std::string& secret) { OnJoin(secret); });
}

void DiscordController::onUpdate() {
  if (discord) discord->runCallbacks(clock().realTime);
  if (!pendingJoin_.empty()) tryPendingJoin();
}

void DiscordController::onDestroy() {
  // The subscription and the borrowed pointer go first, so neither outlives the core they refer
  // to.
  joinSub_.reset();
  activityManager = nullptr;
  discord.reset();  // says goodbye to the client, which clears the presence
}

int64_t DiscordController::now() const {
  const Shared& s = shared(context());
  // The shared state may supply its own clock; otherwise the system clock is used, in whole
  // seconds.
  if (s.unixNow) return s.unixNow();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void DiscordController::OnSceneLoaded(const engine::SceneInfo& scene) {
  // With no core yet, just the name is kept; of several early loads the last one counts.
  if (!activityManager) {
    initialScene = scene.name;
    sceneLoadedBeforeStart = true;
    return;
  }
  if (scene.name == "Menu" || scene.name == "Lobby")
    SetMenu();
  else
    SetLoading(scene.name);
}

void DiscordController::SetMenu() {
  currentState = DiscordGameState::Menu;
  currentMap = "Main Menu";
  PushUpdate();
}

void DiscordController::SetLoading(const std::string& mapName) {
  currentMap = mapName;
  currentState = DiscordGameState::Loading;
  // Restarts the elapsed time for the new map. It also lets PushUpdate see a change when the same
  // map loads again a second or more later.
  startTime = now();
  PushUpdate();
}

bool DiscordController::refreshFromMatch() {
  RobotController* robots = RobotController::shared(context()).Instance.get();
  // This client's own score: the others' copies are in the scene too.
  engine::GameObject* scoreObject = context().scenes().findWithTag("PlayerScore");
  PlayerScore* score = scoreObject ? scoreObject->getComponent<PlayerScore>() : nullptr;
  // Returns before any field is written, so the previous numbers stay whole and the status routine
  // skips its push.
  if (!robots || !score) return false;
  currentRound = RobotController::CurrentRound(context());
  currentKills = score->Kills();
  currentPoints = score->Points();
  robotsRemaining = CountAliveRobots();
  return true;
}

void DiscordController::OnRoundDataChanged(bool roundStarted) {
  if (!roundStarted) return;
  // A round counts only with both a robot controller and a score object present; otherwise the
  // state stays as the last scene load set it.
  if (!RobotController::shared(context()).Instance || !context().scenes().findWithTag("PlayerScore")) return;
  currentState = DiscordGameState::InGame;
  currentMap = context().scenes().activeScene().name;
  refreshFromMatch();
  PushUpdate();
}

int DiscordController::CountAliveRobots() const {
  // Counts by tag alone; no health is looked at here.
  return static_cast<int>(context().scenes().findGameObjectsWithTag("Robot").size());
}

engine::Routine DiscordController::statusRoutine() {
  for (;;) {
    co_await engine::waitSeconds(1.f);
    // The state is tested first, so no scene search is made in the menu or while loading.
    if (currentState == DiscordGameState::InGame && refreshFromMatch()) PushUpdate();
  }
}

std::string DiscordController::roomName() const {
  const net::Network& net = net::Network::of(context());
  const net::RoomState* room = net.inRoom() ? net.room() : nullptr;
  return room ? room->name : std::string();
}

discord::Activity DiscordController::BuildActivity() const {
  discord::Activity a;
  switch (currentState) {
    case DiscordGameState::Menu:
      a.details = "In Main Menu";
      a.state = "Preparing for battle";
      break;
    case DiscordGameState::Loading:
      a.details = "Loading";
      a.state = currentMap;
      break;
    case DiscordGameState::InGame:
      a.details = "Surviving the Horde";
      // For example "Docks | Wave 3 | 12 Left | Kills 40 | Points 5200".
      a.state = fmt::format("{0} | Wave {1} | {2} Left | Kills {3} | Points {4}", currentMap, currentRound,
                            robotsRemaining, currentKills, currentPoints);
      break;
  }
  a.startTimestamp = startTime;
  a.endTimestamp = 0;
  a.largeImageKey = "splash";
  a.largeImageText = "BOLTHAVEN";
  // Party and join fields are filled only inside a room. The join secret is the room name itself,
  // which is the form OnJoin expects.
  if (const std::string room = roomName(); !room.empty()) {
    a.partyId = kPartyPrefix + room;
    a.partySize = 1;
    a.partyMax = kPartyMax;
    a.joinSecret = room;
  }
  return a;
}

void DiscordController::PushUpdate() {
  // Leaves before the last* fields are recorded, so a state set without a core is not mistaken for
  // a published one.
  if (!activityManager) return;
  const std::string room = roomName();
  // Room and start time are compared as well, so a push after entering a room goes out even if the
  // state and the numbers are the same.
  if (currentState == lastState && currentMap == lastMap && currentRound == lastRound && currentKills == lastKills &&
      currentPoints == lastPoints && robotsRemaining == lastRobotsRemaining && room == lastRoom &&
      startTime == lastStartTime)
    return;
  lastState = currentState;
  lastMap = currentMap;
  lastRound = currentRound;
  lastKills = currentKills;
  lastPoints = currentPoints;
  lastRobotsRemaining = robotsRemaining;
  lastRoom = room;
  lastStartTime = startTime;
  // The outcome changes nothing: without a client the core publishes the
  // latest activity once one is found.
  activityManager->updateActivity(BuildActivity());
}

bool DiscordController::IsJoinableRoomName(const std::string& name) {
  // The limit counts bytes, so a name of multi-byte characters reaches it with fewer characters.
  if (name.empty() || name.size() > static_cast<size_t>(net::limits::kRoomName)) return false;
  // The text arrives as checked UTF-8 from the JSON parser; control
  // characters are refused so the name is safe to log and show.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

void DiscordController::OnJoin(const std::string& secret) {
  if (!IsJoinableRoomName(secret)) {
    log().warning("Discord: join request refused: not a room name ({} bytes)", secret.size());
    return;
  }
  const std::string current = roomName();
  // roomName is empty outside a room and the secret is not empty after the check above, so equal
  // names mean the client is already there.
  if (current == secret) {
    log().info("Discord: already in room {}", secret);
    return;
  }
  if (!current.empty()) {
    log().info("Discord: join request for room {} ignored while in room {}", secret, current);
    return;
  }
  log().info("Discord: joining room {}", secret);
  pendingJoin_ = secret;
  tryPendingJoin();
}

void DiscordController::tryPendingJoin() {
  // The menu's matchmaker joins by name and takes the client into the room
  // (lobby or map) once joined; until the menu is up and connected the join waits.
  net::Network& net = net::Network::of(context());
  // Being in a room, however it was entered, ends the wait; a name left here could otherwise start
  // a join after the client leaves that room.
  if (net.inRoom()) {
    pendingJoin_.clear();
    return;
  }
  Matchmaker* matchmaker = context().scenes().findObjectOfType<Matchmaker>();
  // The name stays stored on this path, so the next onUpdate tries again.
  if (!matchmaker || !net.isConnectedAndReady()) return;
  // Taken out before JoinSpecific, so later updates do not ask again; clear() is needed because a
  // moved-from string has unspecified content.
  const std::string name = std::move(pendingJoin_);
  pendingJoin_.clear();
  matchmaker->JoinSpecific(name);
}

}  // namespace bh
