#pragma once
// The scene a map vote plays: map 1 is TestLab (scene 2), map 2 YfelCorp
// (scene 3). A client plays YfelCorp only when it has that map's data (the
// content folder's maps/YfelCorp.json); without it a vote for YfelCorp
// plays TestLab, with a log line, so a match always has a map to load.
// Every client of a build has the same data, so all of them decide alike.
#include <set>
#include <string>

namespace bh::engine {
class GameContext;
}

namespace bh::online {

struct MapData {
  // Scene names with map data; read from the content folder on first use
  // unless set before (tests).
  std::set<std::string> scenes;
  bool known = false;
};
MapData& mapData(engine::GameContext& context);
bool HasMapData(engine::GameContext& context, const std::string& sceneName);

// Scene index for the map vote value `map` (anything but 2 plays TestLab).
int SceneForMap(engine::GameContext& context, int map);

}  // namespace bh::online
