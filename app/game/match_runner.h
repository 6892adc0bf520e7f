#pragma once
// Runs a whole match of the game in this process without a window: the
// in-process server and its clients on one map, on the game clock as fast as
// the machine goes, printing a line per round start and break and, last, a
// JSON summary.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace bh::game {

struct RunnerOptions {
  std::string map = "TestLab";
  int clients = 1;
  std::uint64_t seed = 1;
  double maxSeconds = 300;   // game time
  bool bots = true;          // each player is played by a BotBrain
  int untilRound = 0;        // > 0: stop once the match has reached this round
  bool sounds = false;       // make the game's sounds (a windowed client has them)
  // When set: at the end, the first client's scene is drawn offscreen (by
  // the map's room camera, on TestLab from above the atrium) and written to
  // this PNG.
  std::string screenshot;
  int screenshotWidth = 1280, screenshotHeight = 720;
  // Whose view the picture shows: the map's room camera, or the first
  // client's own first-person camera with its screen interface.
  enum class View { Room, Player };
  View screenshotView = View::Room;
};

// One client's standing at the end of a run.
struct ClientRecord {
  std::string name;
  int points = 0;            // earned in the match (the score's total)
  int kills = 0;
  int revives = 0;
  int coinsPaid = 0;         // at the match end
  int xpAdded = 0;
};

struct RunnerResult {
  bool ok = false;           // the match ran (the clients met and loaded the map)
  std::string error;
  std::string map;
  int round = 0;             // the round reached
  int robotsSpawned = 0;     // robots and bosses created on the room
  double seconds = 0;        // game time run
  bool gameOver = false;
  int doorsOpened = 0;       // doors the room recorded as bought
  std::vector<ClientRecord> clients;
  bool screenshotWritten = false;
};

RunnerResult runHeadlessMatch(const RunnerOptions& options, std::ostream& out);
// {"map": ..., "round": ..., "robots_spawned": ..., "seconds": ..., "game_over": ..., "doors_opened": ...,
//  "clients": [{"name", "points", "kills", "revives", "coins_paid", "xp_added"}, ...]}
std::string summaryJson(const RunnerResult& result);

}  // namespace bh::game
