#pragma once
// The scene a map vote plays: map 1 is TestLab (scene 2), map 2 YfelCorp
// (scene 3). A client plays YfelCorp only when that scene has a builder
// (its map data is installed); without it a vote for YfelCorp plays
// TestLab, with a log line, so a match always has a map to load. Every
// client of a build has the same data, so all of them decide alike.
#include <string>

namespace bh::engine {
class GameContext;
}

namespace bh::online {

// Whether the build-list scene named `sceneName` has its map data.
bool HasMapData(engine::GameContext& context, const std::string& sceneName);

// Scene index for the map vote value `map` (anything but 2 plays TestLab).
int SceneForMap(engine::GameContext& context, int map);

}  // namespace bh::online
