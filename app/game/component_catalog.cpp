#include "app/game/component_catalog.h"

#include "content/loader/component_registry.h"
#include "player/register.h"
#include "robots/register.h"
#include "settings/register.h"

namespace bh::game {

void registerGameComponents(content::ComponentRegistry& registry) {
  registerSettingsComponents(registry);
  registerRobotsComponents(registry);
  registerPlayerComponents(registry);
}

}  // namespace bh::game
