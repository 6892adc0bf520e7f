/*
 * Passes a non-empty scene name on to the context's scene loader.
 */
#include "ui/ui_button_scene.h"

#include "platform/engine/context.h"

namespace bh {

void UIButtonScene::LoadScene(const std::string& sceneName) {
  if (sceneName.empty()) return;
  context().scenes().loadScene(sceneName);
}

}  // namespace bh
