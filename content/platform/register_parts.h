#pragma once
// The platform registrations, one per engine area (see platform_components.h).
#include "content/loader/component_registry.h"

namespace bh::content {

void registerPhysicsComponents(ComponentRegistry& registry);
void registerRenderComponents(ComponentRegistry& registry);
void registerModelComponents(ComponentRegistry& registry);
void registerAudioComponents(ComponentRegistry& registry);
void registerSceneComponents(ComponentRegistry& registry);
void registerUiToolkitComponents(ComponentRegistry& registry);

}  // namespace bh::content
