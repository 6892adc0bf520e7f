#include "online/map_scenes.h"

#include <filesystem>

#include "content/loader/content_library.h"
#include "platform/engine/context.h"
#include "platform/engine/scene.h"

namespace bh::online {

MapData& mapData(engine::GameContext& context) {
  MapData& data = context.state<MapData>();
  if (!data.known) {
    data.known = true;
    std::error_code ec;
    const std::filesystem::path maps = content::ContentLibrary::defaultDirectory() / "maps";
    for (const auto& entry : std::filesystem::directory_iterator(maps, ec))
      if (entry.path().extension() == ".json") data.scenes.insert(entry.path().stem().string());
  }
  return data;
}

bool HasMapData(engine::GameContext& context, const std::string& sceneName) {
  return mapData(context).scenes.contains(sceneName);
}

int SceneForMap(engine::GameContext& context, int map) {
  if (map != 2) return engine::kSceneTestLab;
  if (HasMapData(context, "YfelCorp")) return engine::kSceneYfelCorp;
  context.log().warning("YfelCorp has no map data in this build yet: playing TestLab instead");
  return engine::kSceneTestLab;
}

}  // namespace bh::online
