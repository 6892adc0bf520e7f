#pragma once
// Several game contexts against a real server on loopback, all stepped
// together frame by frame on the game clock (the server is polled before
// every frame, so each client sees the others' messages one frame later).
// The match scene is built in code: a "Controller" with the round
// director, the spawn-area bookkeeping, the game controller, the scoreboard
// table and a stand-in for the player set-up; spawn points by area; a boss
// spawn point; a HUD. The "Robot" and "RobotBoss" templates die through a
// remote call of their own, as the robots' health will.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/players_setup_link.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/component.h"
#include "platform/engine/context.h"
#include "platform/engine/math.h"
#include "platform/store/scratch_dir.h"
#include "server/server.h"

namespace bh {
class RobotController;
class MapController;
class GameController;
class Spawner;
class ScoresManager;
namespace net {
class Network;
}
}  // namespace bh

namespace bh::test {

// Stands in for the player set-up: records what the round director asks of
// it and raises the match-started event when a test says so.
class TestPlayersSetup : public engine::Component, public PlayersSetupLink {
 public:
  engine::Event<> started;
  bool spawningLocked = false;
  int lockServerCalls = 0;
  std::vector<bool> lockHistory;

  // Like the real set-up, it makes this client's score object on the room.
  void onCreate() override;
  engine::Event<>& GameStartedEvent() override { return started; }
  void LockSpawning(bool lock) override {
    spawningLocked = lock;
    lockHistory.push_back(lock);
  }
  void LockServer() override { ++lockServerCalls; }
};

// The part of a robot's health that matters here: a death reaches every
// client (remote call "TestKill"), which re-tags the robot and counts the kill.
class TestRobot : public engine::Component {
 public:
  void onCreate() override;
  void kill();  // sends the death to everyone
 private:
  engine::Subscription rpc_;
};

struct SpawnPointSpec {
  int area = 1;
  float delay = 1.f;
  engine::Vec3 position{0.f};
};

struct LabSpec {
  std::vector<SpawnPointSpec> spawnPoints{{1, 1.f, {0, 0, 0}}, {1, 1.f, {5, 0, 0}}};
  bool bossSpawnPoint = true;
  bool hud = true;
  bool gameController = false;
  // The stand-in player set-up; without it `onController` adds the real one.
  bool standInPlayersSetup = true;
  std::function<void(engine::GameObject& controller)> onController;
  // Applied to each client's round director before it wakes.
  std::function<void(RobotController&)> configure;
};

struct TestClient {
  // With `stores`, the client's preference and shop stores are opened in a
  // scratch folder (they cost a noticeable moment each).
  TestClient(const std::string& name, uint64_t seed, bool stores);
  ~TestClient();
  std::unique_ptr<store::ScratchDir> dataDir;  // its stores' folder
  std::unique_ptr<engine::GameContext> context;
  std::unique_ptr<engine::CapturedLog> log;

  net::Network& net();
  RobotController* director();
  MapController* map();
  GameController* gameController();
  ScoresManager* scores();
  TestPlayersSetup* setup();
  std::vector<Spawner*> spawners();
  int tagged(const std::string& tag);
  int named(const std::string& name);
  // How many times the HUD was asked to show `text` on this client.
  size_t hudCount(const std::string& text) const;
  bool isMaster();
};

class MatchFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Connects a client and puts it in the room (the first creates it); a
  // client joining after the map was loaded follows the room there.
  TestClient& join(const std::string& name);
  void leave(TestClient& client);
  // The master loads the lab for the room; true once every client is there
  // and its components woke.
  bool loadLab();

  void step(int frames = 1);
  void runFor(double gameSeconds);
  bool runUntil(const std::function<bool()>& pred, double maxGameSeconds);

  // `count` clients in the lab, each with its player object standing (tagged
  // "Player") on every client; false when they did not get there.
  bool playersIn(int count);
  // Every copy of every player on every client is down; the down state
  // reaches the other copies in the real game, here each client marks all.
  void everyoneDown();

  // The master's player set-up starts the match, as its start call does on
  // every client.
  void startMatch();
  // Starts round `round` on the master as its next round (the kill check's
  // way), then waits for every client to be in that round's break.
  void startRound(int round);
  // Waits out the break of the running round.
  void runBreak();
  // The master kills `count` live robots; every client counts them.
  int killRobots(int count);
  TestClient* master();

  LabSpec lab;
  bool withStores = false;  // clients joining from now on open their stores
  std::unique_ptr<server::Server> server;
  std::vector<std::unique_ptr<TestClient>> clients;
  double time = 0;
  static constexpr float kFrame = 1.f / 60.f;
};

}  // namespace bh::test
