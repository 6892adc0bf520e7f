#pragma once
// A match on the real YfelCorp map and templates against a real in-process
// server, every client's log captured, and the look-ups the map tests share:
// spawn points by area, the robots' grid, the doors.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game/local_match.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/math.h"

namespace bh::nav {
class GridGraph;
}

namespace bh::test {

class YfelCorpMatch {
 public:
  explicit YfelCorpMatch(int clients, bool withSounds = false);
  ~YfelCorpMatch();

  game::LocalMatch& match() { return *match_; }
  engine::GameContext& ctx(int i = 0) { return match_->client(i).context(); }
  // Every error line of every client, prefixed with the client's name.
  std::vector<std::string> errors() const;
  void runFor(double seconds);
  // Runs until every client has its own player on the field.
  bool waitForPlayers(double maxSeconds = 8);

  // The robot spawn points of the first client's map by area, as positions.
  std::map<int, std::vector<engine::Vec3>> spawnsByArea();
  // The four player spawn slots.
  std::vector<engine::Vec3> playerSlots();
  // Buys the door on the first client as a paid purchase does and runs
  // until every client has opened it; false when that does not happen.
  bool openDoor(const std::string& id);

 private:
  std::vector<std::unique_ptr<engine::CapturedLog>> logs_;
  std::unique_ptr<game::LocalMatch> match_;
};

// The grid's connected region of a point, or ~0u when no walkable cell is
// under it.
uint32_t regionAt(const nav::GridGraph& graph, engine::Vec3 p);

}  // namespace bh::test
