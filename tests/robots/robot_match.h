#pragma once
// Robots in a match: a real server on loopback and several game clients
// (bh::game::LocalMatch), all stepped together on the game clock. Every
// client gets the robot world (floor, walls, scanned graph) and the robot
// templates before it connects; the round's robot statistics are set on
// every client the way the round director sets them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game/local_match.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "tests/robots/robot_world.h"

namespace bh {
class PlayerScore;
}

namespace bh::test {

inline constexpr const char* kRobotTemplate = "TestRobot";
inline constexpr const char* kBossTemplate = "TestRobotBoss";

class RobotMatch : public ::testing::Test {
 protected:
  ~RobotMatch() override;

  // Starts the server and `clients` clients in one room.
  void start(int clients, ArenaOptions arena = {});
  // A client joining the running match; with `midRound` it sits out the
  // running round (as its round director marks it).
  engine::GameContext& join(bool midRound);

  engine::GameContext& client(int i) { return match->client(i).context(); }
  int clients() { return match->clientCount(); }
  // The robot statistics of round `round`, on every client.
  void roundStats(int round);
  void roundStats(float health, float bossHealth, float speed);

  // The master creates a robot on the room; returns its view id once every
  // client has its copy.
  int spawn(engine::Vec3 feet, const char* path = kRobotTemplate);
  // The copy of network object `viewId` on client `i` (null when gone).
  engine::GameObject* copy(int i, int viewId);
  template <class T>
  T* on(int i, int viewId) {
    engine::GameObject* o = copy(i, viewId);
    return o ? o->getComponent<T>() : nullptr;
  }
  // Every client's own score, tagged "PlayerScore".
  PlayerScore& score(int i);

  void step(int frames = 1) { match->step(frames); }
  void runFor(double seconds) { match->step(static_cast<int>(seconds * 60.0 + 0.5)); }
  bool runUntil(const std::function<bool()>& pred, double seconds) { return match->runUntil(pred, seconds); }

  std::unique_ptr<game::LocalMatch> match;
  std::vector<std::unique_ptr<engine::CapturedLog>> logs;
  ArenaOptions arena_;
  bool nextJoinsMidRound_ = false;
  float health_ = 200.f, bossHealth_ = 700.f, speed_ = 2.f;
};

}  // namespace bh::test
