#include "progression/register.h"

#include "content/loader/component_registry.h"
#include "progression/level_controller.h"

namespace bh {

void registerProgressionComponents(content::ComponentRegistry& registry) {
  registry.type<LevelController>("LevelController").field("rankIcons", &LevelController::rankIcons);
}

}  // namespace bh
