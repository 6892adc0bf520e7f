#include "core/robot_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/event_round.h"
#include "core/game_controller.h"
#include "core/map_controller.h"
#include "core/players_setup_link.h"
#include "core/special_rounds.h"
#include "core/spawner.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "core/hud_message.h"
#include "core/sound_effects_manager.h"

namespace bh {

namespace {
constexpr float kShrunkScale = 0.4f;
constexpr int kBossEvery = 3;
constexpr int kSpecialEvery = 5;
constexpr int kLastOpenRound = 5;  // later rounds close the room to newcomers
}  // namespace

RobotController::Shared& RobotController::shared(engine::GameContext& context) { return context.state<Shared>(); }

std::int32_t RobotController::CurrentRound(engine::GameContext& c) { return shared(c).currentRound; }
void RobotController::CurrentRound(engine::GameContext& c, std::int32_t round) { shared(c).currentRound = round; }
float RobotController::RobotHealthThisRound(engine::GameContext& c) { return shared(c).robotHealthThisRound; }
float RobotController::RobotSpeedThisRound(engine::GameContext& c) { return shared(c).robotSpeedThisRound; }
void RobotController::RobotSpeedThisRound(engine::GameContext& c, float speed) { shared(c).robotSpeedThisRound = speed; }
std::int32_t RobotController::KillsThisRound(engine::GameContext& c) { return shared(c).killsThisRound; }
void RobotController::AddKillsThisRound(engine::GameContext& c, std::int32_t added) { shared(c).killsThisRound += added; }

// The position in this list is what ApplySpecialRound sends over the network, so every client must
// build the same rounds in the same order.
RobotController::RobotController() {
  PossibleRoundEvents.push_back(std::make_unique<BossRound>());
  PossibleRoundEvents.push_back(std::make_unique<FasterRobotsRound>());
  PossibleRoundEvents.push_back(std::make_unique<FasterSpawnsRound>());
  PossibleRoundEvents.push_back(std::make_unique<SmallPlayersRound>());
  PossibleRoundEvents.push_back(std::make_unique<DoublePointsRound>());
  PossibleRoundEvents.push_back(std::make_unique<MeleeOnlyRound>());
}

// Defined here because the header only forward-declares IEventRound, and unique_ptr needs the
// complete type to delete the rounds.
RobotController::~RobotController() = default;

// ------------------------------------------------------------ lifecycle

void RobotController::onCreate() {
  Shared& s = shared(context());
  s.killsThisRound = 0;
  s.currentRound = 0;
  s.robotHealthThisRound = 0.f;
  s.robotSpeedThisRound = 0.f;
  s.joinedThisRound = false;
  s.Instance = engine::makeRef(this);
  // Robots and bosses are the master's, made as room objects: a client's
  // own "Robot" is nobody's robot.
  net::Network& net = net::Network::of(context());
  net.requireRoomOwned("Robot");
  net.requireRoomOwned("RobotBoss");

  view_ = getComponent<net::NetworkView>();
  if (!view_) {
    log().error("RobotController has no network view; rounds cannot start");
    return;
  }
  // Only the master client decides rounds, special rounds and player scales.
  rpcSubs_.push_back(view_->onRpcFromMaster<std::int32_t>(
      "CallStartRound", [this](std::int32_t round) { CallStartRound(round); }, net::rpc::atLeast(1)));
  rpcSubs_.push_back(view_->onRpcFromMaster<float, std::int32_t>(
      "RPC_SetPlayerScale", [this](float scale, std::int32_t id) { RPC_SetPlayerScale(scale, id); },
      net::rpc::floatIn(0.01f, 100.f), net::rpc::atLeast(1)));
  rpcSubs_.push_back(view_->onRpcFromMaster<std::int32_t>(
      "ApplySpecialRound", [this](std::int32_t index) { ApplySpecialRound(index); },
      net::rpc::between(0, static_cast<std::int32_t>(PossibleRoundEvents.size()) - 1)));
}

void RobotController::onEnable() {
  if (auto* setup = getComponent<PlayersSetupLink>())
    gameStartedSub_ = setup->GameStartedEvent().subscribe([this] { StartGame(); });
  gameOverSub_ = GameController::shared(context()).onGameOver.subscribe([this] { GameOver(); });
  // The round cycle stops when the room says the match is over, not two
  // seconds later with the game-over event: a kill or a queued robot in
  // between would start a break or walk behind the game-over screen.
  roomPropsSub_ = net::Network::of(context()).roomPropertiesUpdated.subscribe([this](const net::Properties& changed) {
    if (net::getBool(changed, "gameover")) GameOver();
  });
  masterSub_ = net::Network::of(context()).masterSwitched.subscribe([this](const net::PlayerState&) { MasterChanged(); });
}

// Also run early (startNow) by a round start that arrives before the first
// frame: the call needs the partners and the room's round.
void RobotController::onStart() {
  mapController_ = engine::makeRef(getComponent<MapController>());
  playersSetup_ = getComponent<PlayersSetupLink>();
  Shared& s = shared(context());
  s.joinedThisRound = true;
  if (const net::RoomState* room = net::Network::of(context()).room()) {
    if (net::has(room->properties, "round")) s.currentRound = net::getInt(room->properties, "round");
    if (net::getBool(room->properties, "gameover")) GameOver();
  }
}

void RobotController::onDisable() {
  gameStartedSub_.reset();
  gameOverSub_.reset();
  roomPropsSub_.reset();
  masterSub_.reset();
}

void RobotController::onDestroy() {
  // The handlers capture this, so they must not outlive the component.
  rpcSubs_.clear();
  Shared& s = shared(context());
  // Another controller may have registered itself since; its reference must survive the
  // destruction of this one.
  if (s.Instance.get() == this) s.Instance.reset();
}

// Match start. Also run by the first round-start call if it arrives before
// this component's first update, so that the call's "joined" reset wins.
bool RobotController::matchStarted() const {
  const net::RoomState* room = net::Network::of(context()).room();
  return room && net::getBool(room->properties, PlayersSetupLink::kMatchStartedKey);
}

bool RobotController::isMaster() const { return net::Network::of(context()).isMasterClient(); }

void RobotController::sendStartRound(std::int32_t round) {
  if (view_) view_->call("CallStartRound", net::RpcTarget::All, round);
}

bool RobotController::roundBegun() const {
  if (shared(context()).currentRound >= 1) return true;
  const net::RoomState* room = net::Network::of(context()).room();
  return room && net::getInt(room->properties, "round") >= 1;
}

// Round 1, once: a master that joined a running match, or learns of the
// start twice (its own and a departed master's), starts nothing.
void RobotController::StartGame() {
  if (!isMaster() || round_.gameOver || roundBegun()) return;
  sendStartRound(1);
}

void RobotController::GameOver() {
  if (round_.gameOver) return;
  round_.gameOver = true;
  round_.roundActive = false;
  cancelInvoke(fightingCall_);
  fightingCall_ = {};
  if (MapController* map = mapController_.get())
    for (const auto& spawner : map->AvailableSpawners())
      if (spawner) spawner->Queue(-spawner->Queue());
}

// ------------------------------------------------------------ rounds

void RobotController::CallStartRound(std::int32_t round) {
  startNow();
  if (round_.gameOver) {
    log().info("round {} start after the end of the match refused", round);
    return;
  }
  Shared& s = shared(context());
  s.joinedThisRound = false;
  round_.roundActive = false;  // a client whose own count fell short of the target is in the break too
  round_.spawnsThisRound = 0;
  s.killsThisRound = 0;
  s.currentRound = round;
  Break();
  if (!isMaster()) return;
  net::Network& net = net::Network::of(context());
  net.setRoomProperties({{"round", round}});
  if (round > kLastOpenRound) {
    net.setRoomOpen(false);
    net.setRoomVisible(false);
  }
}

void RobotController::Break() {
  Shared& s = shared(context());
  ClearCurrentEvent();
  if (s.currentRound > 1) HUDMessage::Show(context(), "Round finished!");
  if (playersSetup_) playersSetup_->LockSpawning(false);
  if (isMaster()) DestroyNetworkedRobots();
  s.onRoundDataChanged.raise(false);
  if (SoundEffectsManager* sounds = SoundEffectsManager::current(context())) sounds->PlayRoundEnded();
  CalculateRobotStats(s.currentRound);
  round_.enemyAmountThisRound = enemyAmountFor(s.currentRound);
  // A restart during the break replaces the pending fighting phase.
  cancelInvoke(fightingCall_);
  fightingCall_ = invoke([this] { FightingPhase(); }, timeBetweenRounds);
}

std::int32_t RobotController::enemyAmountFor(std::int32_t round) {
  if (enemyAmountEachRound.empty()) {
    // A round without robots would be won at once, round after round.
    log().error("enemyAmountEachRound is empty; the default table is used");
    // The default table is stored, not just used once, so the error is not logged again in the
    // next round.
    enemyAmountEachRound = kDefaultEnemyAmounts;
  }
  const auto last = static_cast<std::int32_t>(enemyAmountEachRound.size());
  // Rounds count from 1 and the table from 0. With the 20 default entries, round 1 reads index 0
  // and gives 6 robots, while round 25 is clamped to 20, reads index 19 and gives 40.
  return enemyAmountEachRound[static_cast<size_t>(std::clamp(round, 1, last) - 1)];
}

void RobotController::FightingPhase() {
  fightingCall_ = {};
  Shared& s = shared(context());
  if (s.currentRound > kLastOpenRound && playersSetup_) playersSetup_->LockServer();
  if (playersSetup_) playersSetup_->LockSpawning(true);
  s.onRoundDataChanged.raise(true);
  HUDMessage::Show(context(), "New round started!");
  round_.spawnsThisRound = 0;
  round_.roundActive = true;
  if (!isMaster()) return;
  if (s.currentRound % kBossEvery == 0) {
    SpawnBoss();
    round_.enemyAmountThisRound += 1;
  }
  if (s.currentRound % kSpecialEvery == 0) PickRandomEvent();
}

void RobotController::onFixedUpdate() {
  if (round_.gameOver) return;
  KillCheck();
  SpawnPacing();
}

void RobotController::KillCheck() {
  Shared& s = shared(context());
  if (!round_.roundActive || s.killsThisRound < round_.enemyAmountThisRound) return;
  if (isMaster()) {
    s.currentRound += 1;
    sendStartRound(s.currentRound);
  }
  round_.roundActive = false;
}

void RobotController::SpawnPacing() {
  if (!round_.roundActive || round_.spawnsThisRound >= round_.enemyAmountThisRound) return;
  const double now = clock().time;
  if (!(now > round_.timeStamp)) return;
  round_.timeStamp = now + spawnDelay;
  // Dead robots are re-tagged and no longer count.
  const auto alive = context().scenes().findGameObjectsWithTag("Robot").size();
  if (alive >= static_cast<size_t>(std::max(maxRobotsAmount, 0))) return;  // the attempt is spent, the quota is not
  MapController* map = mapController_.get();
  const size_t count = map ? map->AvailableSpawners().size() : 0;
  if (count == 0) {
    if (!noSpawnPointReported_) log().error("no spawn point is available; robots cannot be queued");
    noSpawnPointReported_ = true;
    return;
  }
  if (round_.latestSpawnerUsed < 0 || static_cast<size_t>(round_.latestSpawnerUsed) >= count) round_.latestSpawnerUsed = 0;
  if (Spawner* spawner = map->AvailableSpawners()[static_cast<size_t>(round_.latestSpawnerUsed)].get()) spawner->Queue(1);
  round_.latestSpawnerUsed += 1;
  if (static_cast<size_t>(round_.latestSpawnerUsed) >= count) round_.latestSpawnerUsed = 0;
  round_.spawnsThisRound += 1;
}

void RobotController::CalculateRobotStats(std::int32_t round) {
  Shared& s = shared(context());
  const float r = static_cast<float>(round);
  // Speed grows with the square root: 2 in round 2, 4 in round 8 and 6 in round 18, where the
  // default upper bound takes over.
  s.robotSpeedThisRound = std::clamp(std::sqrt(2.f * r), 0.f, absoluteRobotSpeed);
  float health, boss;
  // Growth is linear up to round 8 and 15 percent a round after it. Robot health is 200 in round
  // 1, 900 in round 8 and 1035 in round 9; boss health in those rounds is 200, 3700 and 5175.
  if (round <= 8) {
    health = 100.f * r + 100.f;
    boss = 500.f * r - 300.f;
  } else {
    const float f = std::pow(1.15f, r - 8.f);
    health = 900.f * f;
    boss = 4500.f * f;
  }
  s.robotHealthThisRound = std::clamp(health, 0.f, absoluteRobotHealth);
  // Boss health is stored as computed; the upper bound above applies to ordinary robots.
  s.BossHealthThisRound = boss;
}

void RobotController::DestroyNetworkedRobots() {
  net::Network& net = net::Network::of(context());
  for (engine::GameObject* robot : context().scenes().findGameObjectsWithTag("Robot"))
    if (robot->getComponent<net::NetworkView>()) net.destroy(*robot);
}

// ------------------------------------------------------------ bosses and players

void RobotController::SpawnBoss() {
  engine::GameObject* at = context().scenes().find("BossSpawnLoc");
  if (!at) {
    log().error("BossSpawnLoc not found!");
    return;
  }
  net::Network& net = net::Network::of(context());
  if (net.isMasterClient())
    net.instantiateRoomObject("RobotBoss", at->transform().position(), at->transform().rotation());
}

void RobotController::ShrinkPlayers() { SetPlayerScales(kShrunkScale); }

void RobotController::ResetPlayerScales() { SetPlayerScales(1.f); }

// Downed players are players too: one who is down at the break must not
// stay shrunk after getting up.
void RobotController::SetPlayerScales(float scale) {
  // Players are named by view id in the call, because each client has to find its own copy of the
  // object.
  if (!view_) return;
  for (const char* tag : {"Player", "DownedPlayer"})
    for (engine::GameObject* player : context().scenes().findGameObjectsWithTag(tag))
      if (auto* view = player->getComponent<net::NetworkView>(); view && view->viewId() > 0)
        view_->call("RPC_SetPlayerScale", net::RpcTarget::All, scale, view->viewId());
}

// The scale is set, not multiplied, so repeated calls do not add up. A view this client does not
// have is passed over.
void RobotController::RPC_SetPlayerScale(float scale, std::int32_t viewID) {
  if (net::NetworkView* view = net::Network::of(context()).findView(viewID))
    view->transform().setLocalScale({scale, scale, scale});
}

// ------------------------------------------------------------ special rounds

void RobotController::PickRandomEvent() {
  if (!isMaster() || PossibleRoundEvents.empty()) return;
  float sum = 0.f;
  for (const auto& e : PossibleRoundEvents) sum += e->Weight();
  const float draw = random().range(0.f, sum);
  log().info("Chosen Weight: {} | Max Weight: {}", draw, sum);
  float left = draw;
  // The first entry stands if rounding leaves a small rest above 0 after the last weight.
  std::int32_t chosen = 0;
  for (size_t i = 0; i < PossibleRoundEvents.size(); ++i) {
    // Each weight takes up its own stretch of the range from 0 to the sum. With weights of 1, 2
    // and 3 and a draw of 2.5, the rest goes to 1.5 and then to -0.5, so index 1 is chosen.
    left -= PossibleRoundEvents[i]->Weight();
    if (left <= 0.f) {
      chosen = static_cast<std::int32_t>(i);
      break;
    }
  }
  if (view_) view_->call("ApplySpecialRound", net::RpcTarget::All, chosen);
}

// On every client (the master included): the special round the master drew.
void RobotController::ApplySpecialRound(std::int32_t index) {
  if (currentEvent_) ClearCurrentEvent();  // never stack two rounds' rules
  Shared& s = shared(context());
  round_.baseRobotSpeed = s.robotSpeedThisRound;
  round_.baseSpawnDelay = spawnDelay;
  IEventRound* event = PossibleRoundEvents[static_cast<size_t>(index)].get();
  currentEvent_ = event;
  HUDMessage::Show(context(), "Special Round: " + std::string(event->Name()) + "!");
  if (auto* speed = dynamic_cast<IRobotSpeedRound*>(event)) s.robotSpeedThisRound *= speed->RobotSpeedMultiplier();
  if (auto* delay = dynamic_cast<IRobotSpawnDelayRound*>(event))
    spawnDelay = delay->SpawnDelayIsMultiplicative() ? spawnDelay * delay->RobotSpawnDelay() : delay->RobotSpawnDelay();
  if (auto* points = dynamic_cast<IScoreMultiplierRound*>(event)) rules_.PointsHitMultiplier = points->PointsHitMultiplier();
  if (auto* melee = dynamic_cast<IMeleeOnlyRound*>(event)) rules_.AllowedToShoot = melee->AllowedToShoot();
  // The start and end actions act through the network (a boss, the players'
  // scale), so the master alone runs them and everybody sees the result.
  if (isMaster()) event->OnStarted(*this);
}

void RobotController::ClearCurrentEvent() {
  if (!currentEvent_) return;
  IEventRound* event = currentEvent_;
  currentEvent_ = nullptr;
  if (isMaster()) event->OnEnded(*this);
  shared(context()).robotSpeedThisRound = round_.baseRobotSpeed;
  spawnDelay = round_.baseSpawnDelay;
  rules_.PointsHitMultiplier = 1;
  rules_.AllowedToShoot = true;
}

// ------------------------------------------------------------ master change

void RobotController::MasterChanged() {
  round_.roundActive = false;
  cancelInvoke(fightingCall_);
  fightingCall_ = {};
  // The match is over once the room says so, two seconds before the
  // game-over event: a master leaving in between must not start a round
  // (and respawn players) behind the game-over screen.
  const net::RoomState* room = net::Network::of(context()).room();
  if (round_.gameOver || (room && net::getBool(room->properties, "gameover"))) return;
  // Before the first round there is nothing to restart. If the match has
  // started (the room says so) but the master that started it left before
  // sending round 1, the new master sends it; otherwise the player set-up's
  // own start brings round 1.
  if (shared(context()).currentRound < 1) {
    if (matchStarted()) StartGame();
    return;
  }
  if (isMaster()) {
    if (MapController* map = mapController_.get())
      for (const auto& spawner : map->AvailableSpawners())
        if (spawner) spawner->Queue(-spawner->Queue());
    DestroyNetworkedRobots();
    sendStartRound(shared(context()).currentRound);
  }
  HUDMessage::Show(context(), "Restarting round");
}

}  // namespace bh
