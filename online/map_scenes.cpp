/*
 * Turns a voted map number into a scene index, checking first that the second map can be built.
 */
#include "online/map_scenes.h"

#include "platform/engine/context.h"
#include "platform/engine/scene.h"

namespace bh::online {

bool HasMapData(engine::GameContext& context, const std::string& sceneName) {
  const std::optional<engine::SceneInfo> scene = context.scenes().scene(sceneName);
  // An unknown name gives false here, before the empty optional would be dereferenced for its
  // build index.
  return scene && context.scenes().hasBuilder(scene->buildIndex);
}

int SceneForMap(engine::GameContext& context, int map) {
  if (map != 2) return engine::kSceneTestLab;
  if (HasMapData(context, "YfelCorp")) return engine::kSceneYfelCorp;
  context.log().warning("YfelCorp has no map data in this build yet: playing TestLab instead");
  return engine::kSceneTestLab;
}

}  // namespace bh::online
