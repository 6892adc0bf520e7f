// The robots' walkable grid of TestLab: with the doors closed only the
// atrium's spawn points reach the players; with every door open, all do.
#include <gtest/gtest.h>

#include "core/spawner.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/grid_graph.h"
#include "platform/pathfinding/path_service.h"
#include "player/players_setup.h"
#include "tests/content/testlab/testlab_fixture.h"

namespace bh::test {
namespace {

struct Point {
  std::string name;
  int area;
  engine::Vec3 position;
};

// Every object tagged SpawnPoint must carry a Spawner, because its area is read without a null
// check.
std::vector<Point> robotSpawns(engine::GameContext& ctx) {
  std::vector<Point> out;
  for (engine::GameObject* o : ctx.scenes().findGameObjectsWithTag("SpawnPoint"))
    out.push_back({o->name(), o->getComponent<Spawner>()->spawnArea, o->transform().position()});
  return out;
}

// The grid's connected region of a point, which must stand on a walkable cell.
uint32_t regionAt(const nav::GridGraph& graph, engine::Vec3 p, const std::string& what) {
  int x = 0, z = 0;
  graph.cellAt(p, x, z);
  EXPECT_TRUE(graph.walkable(x, z)) << what << " stands on a cell robots cannot walk";
  // The expectation above records a failure without stopping the caller, so a blocked cell still
  // needs a return value; ~0u stands for no region and keeps the region lookup to walkable cells.
  return graph.walkable(x, z) ? graph.region(graph.index(x, z)) : ~0u;
}

class TestLabGrid : public ::testing::Test {
 protected:
  TestLabGrid() : lab(1, false) { lab.match().step(2); }
  // A fatal assertion cannot be used in a function that returns a value, so each test asserts the
  // result again before it dereferences it.
  std::shared_ptr<const nav::GridGraph> graph() {
    auto g = nav::PathService::of(ctx()).graph();
    EXPECT_TRUE(g) << "the map scanned no grid";
    return g;
  }
  engine::GameContext& ctx() { return lab.ctx(0); }
  std::vector<uint32_t> playerRegions(const nav::GridGraph& g) {
    std::vector<uint32_t> out;
    auto* setup = ctx().scenes().findObjectOfType<PlayersSetup>();
    for (size_t i = 0; i < setup->spawnPoints.size(); ++i)
      out.push_back(regionAt(g, setup->spawnPoints[i]->transform().position(), "player spawn " + std::to_string(i)));
    return out;
  }
  TestLabMatch lab;
};

TEST_F(TestLabGrid, ClosedDoorsLeaveOnlyTheAtriumsSpawnPointsConnected) {
  auto g = graph();
  ASSERT_TRUE(g);
  const std::vector<uint32_t> players = playerRegions(*g);
  for (uint32_t r : players) EXPECT_EQ(r, players.front()) << "every player spawn is in one region";
  for (const Point& p : robotSpawns(ctx())) {
    const uint32_t r = regionAt(*g, p.position, p.name);
    // Two points can reach each other exactly when their region numbers are equal, so no path has
    // to be searched. Area 1 is the atrium; the points of the other areas lie behind closed doors
    // and must have a different number.
    if (p.area == 1) EXPECT_EQ(r, players.front()) << p.name << " cannot reach the players";
    else EXPECT_NE(r, players.front()) << p.name << " (area " << p.area << ") reaches the players through a closed door";
  }
  // The boss comes in the atrium too.
  EXPECT_EQ(regionAt(*g, ctx().scenes().find("BossSpawnLoc")->transform().position(), "BossSpawnLoc"), players.front());
}

TEST_F(TestLabGrid, OpenDoorsConnectEverySpawnPointToThePlayers) {
  for (int door = 1; door <= 10; ++door) {
    // Door numbers are padded to two digits: 3 gives OBSTACLE_DOOR_03 and 10 gives
    // OBSTACLE_DOOR_10. A number without an object is passed over.
    const std::string id = std::string("OBSTACLE_DOOR_") + (door < 10 ? "0" : "") + std::to_string(door);
    if (engine::GameObject* o = ctx().scenes().find(id)) o->setActive(false);
  }
  lab.match().step();
  // The grid does not follow the doors by itself here: it is scanned again after they are switched
  // off, and graph() is called only afterwards so that the test reads the new result.
  ASSERT_TRUE(nav::PathService::of(ctx()).scan());
  auto g = graph();
  ASSERT_TRUE(g);
  // One player spawn is enough as the reference, since the closed-door test already requires all
  // of them to share a region.
  const uint32_t players = playerRegions(*g).front();
  for (const Point& p : robotSpawns(ctx())) EXPECT_EQ(regionAt(*g, p.position, p.name), players) << p.name;
}

}  // namespace
}  // namespace bh::test
