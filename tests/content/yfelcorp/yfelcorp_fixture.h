#pragma once
// A match on the real YfelCorp map and templates against a real in-process
// server (the TestLab fixture on the other map), with the look-ups the map
// tests share: spawn points by area, player slots, doors, grid regions.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "tests/content/testlab/testlab_fixture.h"

namespace bh::nav {
class GridGraph;
}

namespace bh::test {

class YfelCorpMatch : public TestLabMatch {
 public:
  explicit YfelCorpMatch(int clients, bool withSounds = false) : TestLabMatch(clients, withSounds, "YfelCorp") {}

  engine::GameContext& ctx(int i = 0) { return TestLabMatch::ctx(i); }
  // Runs until every client has its own player on the field.
  bool waitForPlayers(double maxSeconds = 8);

  // The robot spawn points of the first client's map by area, as positions.
  std::map<int, std::vector<engine::Vec3>> spawnsByArea();
  // The four player spawn slots.
  std::vector<engine::Vec3> playerSlots();
  // Buys the door on the first client as a paid purchase does and runs
  // until every client has opened it; false when that does not happen.
  bool openDoor(const std::string& id);
};

// The grid's connected region of a point, or ~0u when no walkable cell is
// under it.
uint32_t regionAt(const nav::GridGraph& graph, engine::Vec3 p);

}  // namespace bh::test
