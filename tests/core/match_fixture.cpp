/*
 * Runs a server and several game clients in one process, so that a networked match can be played
 * through in game time. Each client has its own context; join registers the test scene and the
 * templates there, then brings the client into the room, which the first client creates. loadLab
 * has the master load the scene, buildLab fills it on each client, and the round helpers then push
 * the match along. Server and clients advance only through step, so a network call needs further
 * steps before its effects can be expected everywhere.
 */
#include "tests/core/match_fixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/client_stores.h"
#include "core/game_controller.h"
#include "core/map_controller.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "core/scores_manager.h"
#include "core/spawner.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/audio/audio_source.h"
#include "core/hud_message.h"
#include "core/sound_effects_manager.h"

namespace bh::test {

namespace {
// Real time, unlike the other limits here: connecting depends on the actual network exchange,
// which fast-running game time cannot measure.
constexpr auto kRealTimeBudget = std::chrono::seconds(10);

// Runs separately in every client's context, so what it makes is local to that client and must
// come out alike everywhere.
void buildLab(engine::GameContext& c, const LabSpec& spec) {
  engine::GameObject& controller = c.createObject("Controller");
  controller.setTag("Controller");
  // The fixed id is the same on every client, which lets a call on one client's controller reach
  // its counterparts on the others.
  controller.addComponent<net::NetworkView>().setSceneViewId(1);
  if (spec.standInPlayersSetup) controller.addComponent<TestPlayersSetup>();
  controller.addComponent<MapController>();
  RobotController& director = controller.addComponent<RobotController>();
  // Runs right after the director is made and before the components below it exist, so it can set
  // round sizes and delays but not look for those.
  if (spec.configure) spec.configure(director);
  if (spec.gameController) controller.addComponent<GameController>();
  controller.addComponent<ScoresManager>();
  // Runs last on the controller, when all its standard components can be found.
  if (spec.onController) spec.onController(controller);
  int i = 0;
  for (const SpawnPointSpec& p : spec.spawnPoints) {
    engine::GameObject& point = c.createObject("SpawnPoint" + std::to_string(i++));
    point.setTag("SpawnPoint");
    point.transform().setPosition(p.position);
    Spawner& spawner = point.addComponent<Spawner>();
    spawner.spawnArea = p.area;
    spawner.spawnDelay = p.delay;
  }
  if (spec.bossSpawnPoint) c.createObject("BossSpawnLoc").transform().setPosition({0, 0, 20});
  if (spec.hud) c.createObject("HUD").addComponent<HUDMessage>();
  engine::GameObject& sounds = c.createObject("SoundEffects");
  sounds.addComponent<audio::AudioSource>();
  // 11025 samples at 22050 per second make a clip of half a second.
  sounds.addComponent<SoundEffectsManager>().roundEnded = audio::makeClip("round", std::vector<float>(11025, 0.2f), 1, 22050);
}

// Serves both "Robot" and "RobotBoss", so a boss carries the tag "Robot" too and is included in
// tag counts and in killRobots.
void robotTemplate(engine::GameObject& root) {
  root.setTag("Robot");
  root.addComponent<net::NetworkView>();
  root.addComponent<TestRobot>();
}
}  // namespace

// ------------------------------------------------------------ stand-ins

void TestPlayersSetup::onCreate() {
  net::Network& net = net::Network::of(context());
  // Each client in the room makes its own networked score object as its scene is built; outside a
  // room none is made.
  if (net.inRoom()) net.instantiate("ScoreManager", engine::Vec3{0.f}, engine::identityRotation());
}


void TestRobot::onCreate() {
  auto* view = getComponent<net::NetworkView>();
  rpc_ = view->onRpc("TestKill", [this](const net::RpcCall&) {
    // The tag makes a kill count once: a second call finds "DisabledRobot" and stops. A client
    // that joined during this round ignores the kill altogether.
    if (!compareTag("Robot") || RobotController::shared(context()).joinedThisRound) return;
    gameObject().setTag("DisabledRobot");
    // The call goes to everyone, so each client adds the kill to its own count.
    RobotController::AddKillsThisRound(context(), 1);
  });
}

void TestRobot::kill() { getComponent<net::NetworkView>()->call("TestKill", net::RpcTarget::All); }

// ------------------------------------------------------------ TestClient

TestClient::TestClient(const std::string& name, uint64_t seed, bool stores)
    : context(std::make_unique<engine::GameContext>(name, seed)),
      log(std::make_unique<engine::CapturedLog>(context->log())) {
  // Setting the variable to any value, even an empty one, turns the echo on.
  context->log().setEcho(std::getenv("BH_TEST_ECHO") != nullptr);
  if (!stores) return;
  dataDir = std::make_unique<store::ScratchDir>("bh-core-" + name);
  openClientStores(*context, dataDir->path(), store::InstallKey::Placement::File, store::Keeping::Scratch);
}

TestClient::~TestClient() {
  // The captured log was built on the context's log, so it has to go while the context still
  // exists.
  log.reset();
  context.reset();  // before its stores' folder goes
}

net::Network& TestClient::net() { return net::Network::of(*context); }

// Null until the scene's director exists, which join and loadLab use as their sign that the lab is
// built.
RobotController* TestClient::director() { return RobotController::shared(*context).Instance.get(); }

MapController* TestClient::map() { return context->scenes().findObjectOfType<MapController>(); }

GameController* TestClient::gameController() { return context->scenes().findObjectOfType<GameController>(); }

ScoresManager* TestClient::scores() { return context->scenes().findObjectOfType<ScoresManager>(); }

TestPlayersSetup* TestClient::setup() { return context->scenes().findObjectOfType<TestPlayersSetup>(); }

std::vector<Spawner*> TestClient::spawners() { return context->scenes().findObjectsOfType<Spawner>(); }

int TestClient::tagged(const std::string& tag) {
  return static_cast<int>(context->scenes().findGameObjectsWithTag(tag).size());
}

int TestClient::named(const std::string& name) {
  int n = 0;
  for (engine::GameObject* o : context->objects())
    if (o->name() == name) ++n;
  return n;
}

// Counts log lines rather than what is on screen, so it also works in a lab built without a HUD.
size_t TestClient::hudCount(const std::string& text) const { return log->count("HUD message: " + text); }

// Asks for the room first, so a client outside one never passes for the master.
bool TestClient::isMaster() { return net().inRoom() && net().isMasterClient(); }

// ------------------------------------------------------------ MatchFixture

void MatchFixture::SetUp() {
  server::ServerConfig config;
  // Port 0 lets the system pick a free port, which join reads back from the server; test runs side
  // by side do not collide.
  config.port = 0;
  config.countersIntervalSeconds = 0;
  config.roomListIntervalSeconds = 0;
  config.logLevel = server::LogLevel::Warning;
  config.seed = 7;
  // Game time here runs far faster than real time; keep the flood limits,
  // which count real seconds, out of the way.
  config.limits.reliablePerSecond = 1e6;
  config.limits.streamPerSecond = 1e6;
  server = std::make_unique<server::Server>(config);
  std::string error;
  ASSERT_TRUE(server->start(error)) << error;
}

void MatchFixture::TearDown() {
  // Disconnect first and step a little, so the goodbyes are handled while contexts and server
  // still exist; only then are the clients destroyed and the server stopped.
  for (auto& c : clients) c->net().disconnect();
  step(3);
  clients.clear();
  server->stop("done", 0);
}

TestClient& MatchFixture::join(const std::string& name) {
  // Read before the push below, after which the list is never empty.
  const bool create = clients.empty();
  clients.push_back(std::make_unique<TestClient>(name, 100 + clients.size(), withStores));
  // Refers to the heap object, not the vector's slot, so it stays valid as more clients join,
  // until that client leaves or the test ends.
  TestClient& c = *clients.back();
  engine::GameContext& ctx = *c.context;
  // The lab description is read when the scene is built, not now, so a test can still change it
  // between join and loadLab.
  ctx.scenes().setBuilder(engine::kSceneTestLab, [this](engine::GameContext& g) { buildLab(g, lab); });
  ctx.templates().add("Robot", robotTemplate);
  ctx.templates().add("RobotBoss", robotTemplate);
  ctx.templates().add("Player", [](engine::GameObject& root) {
    root.setTag("Player");
    root.addComponent<net::NetworkView>();
  });
  ctx.templates().add("ScoreManager", [](engine::GameObject& root) {
    root.addComponent<net::NetworkView>();
    root.addComponent<PlayerScore>();
  });
  c.net().setNickname(name);
  net::ConnectSettings s;
  s.port = server->port();
  c.net().setConnectSettings(s);
  EXPECT_TRUE(c.net().connectUsingSettings("test"));
  const auto deadline = std::chrono::steady_clock::now() + kRealTimeBudget;
  bool asked = false;
  while (!c.net().inRoom() && std::chrono::steady_clock::now() < deadline) {
    step();
    // The room can be asked for only once the connection is ready, and the flag keeps later passes
    // from asking again.
    if (!asked && c.net().isConnectedAndReady()) {
      if (create) c.net().createRoom("room", net::RoomOptions{});
      else c.net().joinRoom("room");
      asked = true;
    }
    // Leaves the network some real time between passes; without it the loop would only spin
    // through game frames.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(c.net().inRoom()) << name << " did not get into the room";
  // A late joiner follows the room to its scene.
  runUntil([&] { return !c.net().room() || c.net().room()->scene < 0 || c.director(); }, 2);
  step(2);
  return c;
}

// Destroys the client, so the caller's reference is dead afterwards. The steps between
// disconnecting and erasing let the server and the others notice while it still exists.
void MatchFixture::leave(TestClient& client) {
  client.net().disconnect();
  step(2);
  for (auto it = clients.begin(); it != clients.end(); ++it)
    if (it->get() == &client) {
      clients.erase(it);
      // The erase invalidated the iterator, so the loop must not advance it.
      break;
    }
}

// Only the master asks for the scene; the others follow through the room. False means there is no
// master, or some client was not ready within 5 s of game time.
bool MatchFixture::loadLab() {
  TestClient* m = master();
  if (!m) return false;
  m->net().loadScene(engine::kSceneTestLab);
  const bool loaded = runUntil(
      [&] {
        for (auto& c : clients)
          if (c->context->scenes().activeScene().buildIndex != engine::kSceneTestLab || !c->director()) return false;
        return true;
      },
      5);
  step(2);  // every component's first update
  return loaded;
}

void MatchFixture::step(int frames) {
  for (int f = 0; f < frames; ++f) {
    // The server goes first, so what clients send in a frame is picked up by the next step's poll
    // at the earliest.
    server->poll(0);
    for (auto& c : clients) c->context->frame(kFrame);
    time += kFrame;
  }
}

// Adding 0.5 rounds to the nearest frame; a quotient of 59.999 would otherwise be cut to 59.
void MatchFixture::runFor(double gameSeconds) { step(static_cast<int>(gameSeconds / kFrame + 0.5)); }

// The condition is tested before the first step and again after the last, so one that already
// holds costs no time, and one met on the final step still counts.
bool MatchFixture::runUntil(const std::function<bool()>& pred, double maxGameSeconds) {
  const double end = time + maxGameSeconds;
  while (!pred()) {
    if (time >= end) return false;
    step();
  }
  return true;
}

TestClient* MatchFixture::master() {
  for (auto& c : clients)
    if (c->isMaster()) return c.get();
  return nullptr;
}

bool MatchFixture::playersIn(int count) {
  for (int i = 0; i < count; ++i) join("p" + std::to_string(i));
  if (!loadLab()) return false;
  for (auto& c : clients) c->net().instantiate("Player", {}, engine::identityRotation());
  // Waits on the last client alone, until it sees its own player and everyone else's.
  return runUntil([&] { return clients.back()->tagged("Player") == count; }, 2);
}

void MatchFixture::everyoneDown() {
  // Retags every copy in every context directly, with no network call, so all clients agree at
  // once.
  for (auto& c : clients)
    for (engine::GameObject* p : c->context->scenes().findGameObjectsWithTag("Player")) p->setTag("DownedPlayer");
}

void MatchFixture::startMatch() {
  for (auto& c : clients)
    if (TestPlayersSetup* s = c->setup()) s->started.raise();
}

// Sends the call the director itself listens for, then waits until every client reports the round.
// The fighting phase may still be ahead; runBreak waits for that.
void MatchFixture::startRound(int round) {
  TestClient* m = master();
  ASSERT_NE(m, nullptr);
  // The master's way to a next round: its round-start call to everyone.
  auto* view = m->director()->getComponent<net::NetworkView>();
  ASSERT_NE(view, nullptr);
  view->call("CallStartRound", net::RpcTarget::All, int32_t{round});
  ASSERT_TRUE(runUntil(
      [&] {
        for (auto& c : clients)
          if (RobotController::CurrentRound(*c->context) != round) return false;
        return true;
      },
      2))
      << "round " << round << " did not start everywhere";
}

void MatchFixture::runBreak() {
  ASSERT_TRUE(runUntil(
      [&] {
        for (auto& c : clients)
          if (!c->director()->roundState().roundActive) return false;
        return true;
      },
      12))
      << "the fighting phase did not begin";
}

// Returns how many kills were asked for, which is fewer than count when too few robots stand. It
// takes no step itself, so the caller has to run frames before checking the other clients.
int MatchFixture::killRobots(int count) {
  TestClient* m = master();
  int killed = 0;
  for (engine::GameObject* robot : m->context->scenes().findGameObjectsWithTag("Robot")) {
    if (killed == count) break;
    robot->getComponent<TestRobot>()->kill();
    ++killed;
  }
  return killed;
}

}  // namespace bh::test
