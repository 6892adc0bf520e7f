// Playing YfelCorp: players start on the four slots standing on the floor,
// walk up the stairs, ride the jump pad, fall off the roof back to their
// spawn; robots walk from every spawn point to the lobby; four bots play
// past round 3.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game/match_runner.h"
#include "core/robot_controller.h"
#include "core/spawner.h"
#include "platform/engine/context.h"
#include "platform/engine/ref.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "player/players_setup.h"
#include "robots/robot_attack.h"
#include "settings/inputs.h"
#include "tests/content/yfelcorp/yfelcorp_fixture.h"

namespace bh::test {
namespace {

engine::GameObject* localPlayer(engine::GameContext& ctx) { return PlayersSetup::shared(ctx).localPlayer.get(); }

TEST(YfelCorpPlay, FourPlayersStartOnTheirOwnSlotsStandingOnTheFloor) {
  YfelCorpMatch map(4);
  ASSERT_TRUE(map.waitForPlayers());
  map.runFor(1.5);
  const std::vector<engine::Vec3> slots = map.playerSlots();
  std::vector<bool> taken(slots.size(), false);
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* player = localPlayer(map.ctx(i));
    ASSERT_NE(player, nullptr) << "client " << i;
    const engine::Vec3 p = player->transform().position();
    int slot = -1;
    for (size_t s = 0; s < slots.size(); ++s)
      if (engine::magnitude(engine::Vec3(p.x - slots[s].x, 0, p.z - slots[s].z)) < 0.3f) slot = static_cast<int>(s);
    ASSERT_GE(slot, 0) << "client " << i << " stands at " << p.x << ", " << p.y << ", " << p.z;
    EXPECT_FALSE(taken[slot]) << "two players on slot " << slot;
    taken[slot] = true;
    EXPECT_NEAR(p.y, 0.f, 0.1f) << "client " << i;
    auto* mover = player->getComponent<physics::CharacterController>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->isGrounded()) << "client " << i;
  }
}

struct Move {
  const char* what;
  engine::Vec3 start;   // where the player is put, looking north
  double walk;          // seconds the stick is held forward first
  double seconds;       // in all
  engine::Vec3 lo, hi;  // the box its feet must end in
};

TEST(YfelCorpPlay, StairsPadAndTheBrokenParapetTakeThePlayerWhereTheyLead) {
  YfelCorpMatch map(1);
  ASSERT_TRUE(map.waitForPlayers());
  engine::GameContext& ctx = map.ctx();
  engine::GameObject* player = localPlayer(ctx);
  const engine::Vec3 spawn = map.playerSlots().at(0);
  const Move cases[] = {
      {"up the lobby stairs", {-3.f, 0.1f, -7.5f}, 3.0, 3.0, {-5.f, 3.9f, 4.5f}, {-1.f, 4.2f, 9.8f}},
      {"up the dock stairs", {-36.f, 0.1f, -1.5f}, 2.2, 2.2, {-38.f, 3.5f, 8.f}, {-34.f, 4.2f, 9.8f}},
      {"the jump pad onto the balcony", {6.5f, 0.1f, -2.f}, 0.0, 3.0, {2.f, 3.9f, 4.4f}, {10.f, 4.2f, 9.8f}},
      {"off the roof where the parapet is down", {-33.f, 4.1f, 34.f}, 0.8, 5.0,
       spawn - engine::Vec3(0.6f, 0.2f, 0.6f), spawn + engine::Vec3(0.6f, 0.6f, 0.6f)},
  };
  for (const Move& c : cases) {
    player->transform().setPosition(c.start);
    const double start = map.match().gameTime(), end = start + c.seconds;
    map.match().runUntil(
        [&] {
          Inputs::shared(ctx).vertical = map.match().gameTime() < start + c.walk ? 1.f : 0.f;
          return map.match().gameTime() >= end;
        },
        c.seconds + 1.0);
    Inputs::shared(ctx).vertical = 0.f;
    map.runFor(0.5);
    const engine::Vec3 p = player->transform().position();
    EXPECT_TRUE(p.x >= c.lo.x && p.y >= c.lo.y && p.z >= c.lo.z && p.x <= c.hi.x && p.y <= c.hi.y && p.z <= c.hi.z)
        << c.what << ": ended at " << p.x << ", " << p.y << ", " << p.z;
  }
}

// With every door open, a robot put on each spawn point of the map finds its
// way to the players in the lobby, down the stairs from the upper storey.
TEST(YfelCorpPlay, RobotsWalkFromEverySpawnPointToTheLobby) {
  YfelCorpMatch map(1);
  engine::GameContext& ctx = map.ctx();
  // The round director's own robots stay away: this test places its own.
  for (Spawner* s : ctx.scenes().findObjectsOfType<Spawner>(true)) s->spawnDelay = 1e6f;
  ASSERT_TRUE(map.waitForPlayers());
  for (int door = 1; door <= 7; ++door) ASSERT_TRUE(map.openDoor("OBSTACLE_DOOR_0" + std::to_string(door)));
  // In the fighting phase: the start of one removes the robots left over.
  bool fighting = false;
  auto sub = RobotController::shared(ctx).onRoundDataChanged.subscribe([&](bool started) { fighting = started; });
  ASSERT_TRUE(map.match().runUntil([&] { return fighting; }, 15.0));
  RobotController::shared(ctx).robotSpeedThisRound = 4.f;

  struct Walker {
    engine::Vec3 from;
    engine::Ref<engine::GameObject> robot;  // null once removed
  };
  std::vector<Walker> walkers;
  for (const auto& [area, points] : map.spawnsByArea())
    for (const engine::Vec3& p : points) {
      engine::GameObject* robot = net::Network::of(ctx).instantiateRoomObject("Robot", p, engine::identityRotation());
      ASSERT_NE(robot, nullptr);
      if (auto* attack = robot->getComponent<RobotAttack>()) attack->attackDamage = 0.f;  // the player stays up
      walkers.push_back({p, engine::makeRef(robot)});
    }
  // Lobby floor: x -16..10, z -14..4, at the ground.
  auto inLobby = [](engine::Vec3 p) { return p.x > -16 && p.x < 10 && p.z > -14 && p.z < 4 && p.y < 0.6f; };
  map.match().runUntil(
      [&] {
        for (const Walker& w : walkers)
          if (!w.robot || !inLobby(w.robot->transform().position())) return false;
        return true;
      },
      75.0);
  for (const Walker& w : walkers) {
    ASSERT_TRUE(w.robot) << "the robot from " << w.from.x << ", " << w.from.z << " was removed";
    const engine::Vec3 p = w.robot->transform().position();
    EXPECT_TRUE(inLobby(p)) << "the robot from " << w.from.x << ", " << w.from.y << ", " << w.from.z << " is at "
                            << p.x << ", " << p.y << ", " << p.z;
  }
}

TEST(YfelCorpPlay, FourBotsPlayPastRoundThree) {
  game::RunnerOptions options;
  options.map = "YfelCorp";
  options.clients = 4;
  options.seed = 2;
  options.untilRound = 3;
  options.maxSeconds = 150;
  std::ostringstream out;
  const game::RunnerResult result = game::runHeadlessMatch(options, out);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.map, "YfelCorp");
  EXPECT_GE(result.round, 3) << out.str();
  int kills = 0;
  for (const game::ClientRecord& c : result.clients) kills += c.kills;
  EXPECT_GE(kills, 12) << "rounds 1 and 2 end on their robots' deaths";
}

}  // namespace
}  // namespace bh::test
