/*
 * Fills one registry with the component types of the platform layer and of each game module,
 * leaving out optional modules whose BH_HAVE_ macro is not defined.
 */
#include "app/game/component_catalog.h"

#include "content/loader/component_registry.h"
#include "content/platform/platform_components.h"
#include "core/register.h"
#ifdef BH_HAVE_ECONOMY
#include "economy/register.h"
#endif
#include "online/register.h"
#include "player/register.h"
#ifdef BH_HAVE_PROGRESSION
#include "progression/register.h"
#endif
#ifdef BH_HAVE_ARMORY
#include "progression/armory_register.h"
#endif
#include "core/register_shared_ui.h"
#include "robots/register.h"
#include "settings/register.h"
#ifdef BH_HAVE_MENUS
#include "ui/menus_register.h"
#endif
#ifdef BH_HAVE_HUD
#include "ui/hud_register.h"
#endif
#ifdef BH_HAVE_WEAPONS
#include "weapons/register.h"
#endif

namespace bh::game {

// Call this before constructing a GameClient, which takes the registry as const and installs
// content with it; LocalMatch fills one and shares it among its clients.
void registerGameComponents(content::ComponentRegistry& registry) {
  content::registerPlatformComponents(registry);
  registerCoreComponents(registry);
  registerSharedUiComponents(registry);
  registerSettingsComponents(registry);
  registerRobotsComponents(registry);
  registerPlayerComponents(registry);
#ifdef BH_HAVE_PROGRESSION
  // The include above sits under the same macro, so change both guards together or the call loses
  // its declaration.
  registerProgressionComponents(registry);
#endif
#ifdef BH_HAVE_WEAPONS
  registerWeaponsComponents(registry);
#endif
#ifdef BH_HAVE_HUD
  registerHudComponents(registry);
#endif
#ifdef BH_HAVE_ECONOMY
  registerEconomyComponents(registry);
#endif
#ifdef BH_HAVE_ARMORY
  // Has its own macro although its header lies in the progression folder, so either can be built
  // without the other.
  registerArmoryComponents(registry);
#endif
  registerOnlineComponents(registry);
#ifdef BH_HAVE_MENUS
  registerMenuComponents(registry);
#endif
}

}  // namespace bh::game
