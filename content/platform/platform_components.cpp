/*
 * Passes one registry through the per-area registration functions in turn, so a single call makes
 * their component types available to data.
 */
#include "content/platform/platform_components.h"

#include "content/platform/register_parts.h"

namespace bh::content {

void registerPlatformComponents(ComponentRegistry& registry) {
  registerPhysicsComponents(registry);
  registerRenderComponents(registry);
  registerModelComponents(registry);
  registerAudioComponents(registry);
  registerSceneComponents(registry);
  registerUiToolkitComponents(registry);
}

}  // namespace bh::content
