#include "app/game/component_catalog.h"

#include "content/loader/component_registry.h"

namespace bh::game {

void registerGameComponents(content::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace bh::game
