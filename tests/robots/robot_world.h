#pragma once
// A small robot world for the robot tests: a floor (with optional walls),
// its walkable grid scanned by the real path-finding service, and a robot
// built in code the way the robot templates are built from data.
#include <string>

#include "platform/engine/context.h"
#include "platform/engine/math.h"
#include "player/player_layers.h"

namespace bh {
class PathFollower;
class RobotSetup;
}  // namespace bh

namespace bh::test {

inline constexpr int kFloorLayer = 8;
inline constexpr int kRobotLayer = 9;
inline constexpr int kWallLayer = 10;

struct ArenaOptions {
  float size = 30.f;        // the floor is size x size, centred on the origin, its top at y = 0
  bool dividingWall = false;  // a wall along z = 0 from the west edge to x = 6 and from x = 9 to the east edge
  float cellSize = 0.5f;
};

// The floor, the walls and the scanned graph; searches run inside the
// frame (no worker threads) so tests repeat exactly.
void buildArena(engine::GameContext& context, const ArenaOptions& options = {});

struct RobotOptions {
  bool boss = false;
  bool attack = true;
  // RobotTarget (which also chooses outside a room) instead of AITarget.
  bool robotTarget = false;
};

// Fills `root` with a robot: character capsule (feet at the origin, 1.8
// high), path requester, target chooser, path follower, attack, health,
// effects, five sound sources, sounds, animations, tracks, the position
// stream and the set-up. The robot's parts hang below a child "Parts"; the
// hurt sparks are the child "Sparks".
void buildRobot(engine::GameObject& root, const RobotOptions& options = {});
// A robot made outside the network, standing with its feet at `feet`.
engine::GameObject& spawnRobot(engine::GameContext& context, engine::Vec3 feet, const RobotOptions& options = {});
// Registers buildRobot as a template.
void addRobotTemplate(engine::GameContext& context, const std::string& path, const RobotOptions& options = {});

// A standing player (tag "Player") with a capsule on `layer`.
engine::GameObject& addPlayer(engine::GameContext& context, engine::Vec3 feet, int layer = kLayerNetworkPlayer,
                              const std::string& tag = "Player");

}  // namespace bh::test
