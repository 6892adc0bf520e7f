#pragma once
// A stand-in gunner for the players of a headless match: nobody presses
// keys there, so each client's own player turns to the nearest robot it can
// see and hits it through the robot's health on that client, the way a shot
// is paid and shared. It keeps rounds moving so a headless run exercises
// the round director, the spawning, the robots and the scores.
#include <cstdint>

namespace bh::engine {
class GameContext;
}

namespace bh::game {

struct AutopilotOptions {
  float damage = 40.f;          // per hit
  float interval = 0.35f;       // seconds between two hits
  float range = 40.f;           // farthest robot it engages
  std::uint32_t sightBlockers = (1u << 10) | (1u << 11);  // layers that hide a robot (walls, doors)
};

class Autopilot {
 public:
  explicit Autopilot(AutopilotOptions options = {}) : options_(options) {}
  // One frame of one client's player; does nothing while it has none.
  void step(engine::GameContext& context);

 private:
  AutopilotOptions options_;
};

}  // namespace bh::game
