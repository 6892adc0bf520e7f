// The robots' walkable grid of YfelCorp over both storeys: closed doors keep
// each area apart from the lobby, each door joins the areas it opens (and
// their spawn points become available), the storeys meet only along the
// stairs, and the start area's stations stand where players and bots reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/map_controller.h"
#include "core/spawner.h"
#include "economy/world_ui_action.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/grid_graph.h"
#include "platform/pathfinding/grid_search.h"
#include "platform/pathfinding/path_service.h"
#include "tests/content/yfelcorp/yfelcorp_fixture.h"

namespace bh::test {
namespace {

constexpr float kUpper = 4.f;  // the upper storey's floor

std::shared_ptr<const nav::GridGraph> graphOf(YfelCorpMatch& map) { return nav::PathService::of(map.ctx()).graph(); }

// Whether a grid path leads from `from` to the first player slot.
bool pathToLobby(YfelCorpMatch& map, engine::Vec3 from) {
  auto g = graphOf(map);
  const int a = g->nearestWalkable(from), b = g->nearestWalkable(map.playerSlots().at(0));
  std::vector<int> cells;
  nav::GridSearch search;
  return a >= 0 && b >= 0 && search.findPath(*g, a, b, cells);
}

// Whether the round director may send robots out of every spawn point of `area`.
bool available(YfelCorpMatch& map, int area) {
  const MapController* areas = map.ctx().scenes().findObjectOfType<MapController>();
  const auto& list = areas->AvailableSpawners();
  for (engine::GameObject* o : map.ctx().scenes().findGameObjectsWithTag("SpawnPoint")) {
    Spawner* s = o->getComponent<Spawner>();
    if (s->spawnArea != area) continue;
    if (std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == s; })) return false;
  }
  return true;
}

class YfelCorpGrid : public ::testing::Test {
 protected:
  YfelCorpGrid() : map(1) { map.match().step(2); }
  std::shared_ptr<const nav::GridGraph> graph() { return graphOf(map); }
  uint32_t lobby() { return regionAt(*graph(), map.playerSlots().at(0)); }
  YfelCorpMatch map;
};

TEST_F(YfelCorpGrid, ClosedDoorsLeaveOnlyTheLobbyWithThePlayers) {
  ASSERT_TRUE(graph());
  const uint32_t start = lobby();
  ASSERT_NE(start, ~0u) << "the first player slot is off the grid";
  for (const engine::Vec3& slot : map.playerSlots()) EXPECT_EQ(regionAt(*graph(), slot), start);
  EXPECT_EQ(regionAt(*graph(), map.ctx().scenes().find("BossSpawnLoc")->transform().position()), start);
  EXPECT_EQ(regionAt(*graph(), map.ctx().scenes().findWithTag("DefaultTarget")->transform().position()), start);
  for (const auto& [area, points] : map.spawnsByArea())
    for (const engine::Vec3& p : points) {
      const uint32_t r = regionAt(*graph(), p);
      ASSERT_NE(r, ~0u) << "a spawn point of area " << area << " is off the grid at " << p.x << ", " << p.z;
      if (area == 1) EXPECT_EQ(r, start) << "a lobby spawn point at " << p.x << ", " << p.y << ", " << p.z;
      else EXPECT_NE(r, start) << "area " << area << " reaches the lobby through a closed door";
    }
  // The lobby reaches up to its balcony: one of its spawn points is there.
  const auto lobbyPoints = map.spawnsByArea().at(1);
  EXPECT_TRUE(std::any_of(lobbyPoints.begin(), lobbyPoints.end(), [](engine::Vec3 p) { return p.y > kUpper - 0.5f; }));
}

// Doors opened in turn: each makes one more area reachable from the lobby,
// which before it was not. Two orders, so that every door is once the one
// that joins an area.
TEST(YfelCorpDoors, EachDoorJoinsTheAreaItOpensOnlyOnceItIsOpen) {
  struct Step {
    const char* door;
    int joins;  // the area it joins to the lobby
  };
  const std::vector<std::vector<Step>> orders = {
      {{"OBSTACLE_DOOR_01", 2}, {"OBSTACLE_DOOR_02", 3}, {"OBSTACLE_DOOR_04", 5}, {"OBSTACLE_DOOR_05", 6},
       {"OBSTACLE_DOOR_03", 4}, {"OBSTACLE_DOOR_06", 0}, {"OBSTACLE_DOOR_07", 0}},
      {{"OBSTACLE_DOOR_03", 4}, {"OBSTACLE_DOOR_06", 5}, {"OBSTACLE_DOOR_02", 3}, {"OBSTACLE_DOOR_07", 6},
       {"OBSTACLE_DOOR_01", 2}},
  };
  for (size_t order = 0; order < orders.size(); ++order) {
    YfelCorpMatch map(1);  // each order starts with every door closed
    map.match().step(2);
    for (const Step& step : orders[order]) {
      SCOPED_TRACE(std::string("order ") + std::to_string(order + 1) + ", " + step.door);
      const auto spawns = map.spawnsByArea();
      if (step.joins > 0) {
        for (const engine::Vec3& p : spawns.at(step.joins))
          EXPECT_FALSE(pathToLobby(map, p)) << "area " << step.joins << " open before its door";
        EXPECT_FALSE(available(map, step.joins));
      }
      ASSERT_TRUE(map.openDoor(step.door));
      map.match().step();
      if (step.joins > 0) {
        for (const engine::Vec3& p : spawns.at(step.joins))
          EXPECT_TRUE(pathToLobby(map, p)) << "no way from " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_TRUE(available(map, step.joins)) << "area " << step.joins << "'s spawn points";
      }
    }
  }
}

// With every door open, every spawn point (both storeys) leads to the
// lobby; and nowhere does the grid step between cells more than a stair's
// rise apart, so robots never path up or down a sheer wall.
TEST_F(YfelCorpGrid, TheStoreysMeetOnlyAlongTheStairs) {
  for (int door = 1; door <= 7; ++door) ASSERT_TRUE(map.openDoor("OBSTACLE_DOOR_0" + std::to_string(door)));
  map.match().step();
  auto g = graph();
  const uint32_t start = lobby();
  int upper = 0;
  for (const auto& [area, points] : map.spawnsByArea())
    for (const engine::Vec3& p : points) {
      EXPECT_EQ(regionAt(*g, p), start) << "area " << area << " at " << p.x << ", " << p.y << ", " << p.z;
      upper += p.y > kUpper - 0.5f;
    }
  EXPECT_GE(upper, 9) << "spawn points on the upper storey";

  int steps = 0, stairs = 0;
  for (int i = 0; i < g->cellCount(); ++i) {
    if (!g->walkable(i)) continue;
    const float h = g->height(i);
    if (h > 0.5f && h < kUpper - 0.5f) ++stairs;
    for (int d = 0; d < 8; ++d) {
      if (!(g->neighbours(i) & (1u << d))) continue;
      const int j = g->index(g->cellX(i) + nav::kDirX[d], g->cellZ(i) + nav::kDirZ[d]);
      ++steps;
      EXPECT_LE(std::fabs(g->height(j) - h), 0.45f)
          << "a step of " << g->height(j) - h << " at " << g->cellCenter(i).x << ", " << g->cellCenter(i).z;
    }
  }
  EXPECT_GT(steps, 0);
  EXPECT_GT(stairs, 3 * 8 * 12) << "cells on the three flights";
}

TEST_F(YfelCorpGrid, TheLobbysStationsStandWhereThePlayersAre) {
  auto g = graph();
  int found = 0;
  for (WorldUIAction* action : map.ctx().scenes().findObjectsOfType<WorldUIAction>(true)) {
    if (action->sku != "AMMO" && action->sku != "WEAPON_SMG_01") continue;
    ++found;
    const engine::Vec3 control = action->gameObject().transform().position();
    // The floor in front of the control, a step out from the wall.
    const engine::Vec3 front = control + action->gameObject().transform().forward() * -1.5f;
    EXPECT_EQ(regionAt(*g, {front.x, 0.f, front.z}), lobby()) << action->sku;
  }
  EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace bh::test
