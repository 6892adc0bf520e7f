#include "app/game/component_catalog.h"

#include "content/loader/component_registry.h"
#include "content/platform/platform_components.h"
#include "core/register.h"
#include "player/register.h"
#include "robots/register.h"
#include "settings/register.h"
#include "ui/register.h"

namespace bh::game {

void registerGameComponents(content::ComponentRegistry& registry) {
  content::registerPlatformComponents(registry);
  registerCoreComponents(registry);
  registerUiComponents(registry);
  registerSettingsComponents(registry);
  registerRobotsComponents(registry);
  registerPlayerComponents(registry);
  // Still to come as their areas land: weapons, economy, progression, online.
}

}  // namespace bh::game
