/*
 * Runs the match until a condition holds on every client, and reads positions out of the first
 * client's scene. Waits poll each client's own context and return false if time runs out first.
 * The look-ups advance nothing and return copies of positions.
 */
#include "tests/content/yfelcorp/yfelcorp_fixture.h"

#include <gtest/gtest.h>

#include "core/spawner.h"
#include "economy/obstacle_controller.h"
#include "platform/net/network.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/grid_graph.h"
#include "player/players_setup.h"

namespace bh::test {

bool YfelCorpMatch::waitForPlayers(double maxSeconds) {
  return match().runUntil(
      [&] {
        for (int i = 0; i < match().clientCount(); ++i)
          if (!PlayersSetup::shared(ctx(i)).localPlayer.get()) return false;
        return true;
      },
      maxSeconds);
}

std::map<int, std::vector<engine::Vec3>> YfelCorpMatch::spawnsByArea() {
  std::map<int, std::vector<engine::Vec3>> out;
  // An area without a spawner gets no key, so at() on the result throws for it.
  for (engine::GameObject* o : ctx().scenes().findGameObjectsWithTag("SpawnPoint"))
    if (const Spawner* spawner = o->getComponent<Spawner>())
      out[spawner->spawnArea].push_back(o->transform().position());
  return out;
}

std::vector<engine::Vec3> YfelCorpMatch::playerSlots() {
  std::vector<engine::Vec3> out;
  if (auto* setup = ctx().scenes().findObjectOfType<PlayersSetup>())
    for (const auto& slot : setup->spawnPoints)
      if (slot) out.push_back(slot->transform().position());
  // Empty slots are skipped, so an index here can differ from the one in spawnPoints.
  return out;
}

// As the master records a bought door (the purchase itself is the
// economy's business): its room property, which every client follows.
bool YfelCorpMatch::openDoor(const std::string& id) {
  // Without a master nothing is set, and the wait below fails unless the door is already open
  // everywhere.
  if (game::GameClient* master = match().master()) master->network().setRoomProperties({{id, true}});
  return match().runUntil(
      [&] {
        for (int i = 0; i < match().clientCount(); ++i) {
          engine::GameObject* o = ctx(i).scenes().find(id);
          const ObstacleController* door = o ? o->getComponent<ObstacleController>() : nullptr;
          if (!door || !door->opened) return false;
        }
        return true;
      },
      3.0);
}

uint32_t regionAt(const nav::GridGraph& graph, engine::Vec3 p) {
  int x = 0, z = 0;
  graph.cellAt(p, x, z);
  // Two points off the grid both give ~0u and compare equal, so rule that value out before
  // comparing regions.
  return graph.walkable(x, z) ? graph.region(graph.index(x, z)) : ~0u;
}

}  // namespace bh::test
