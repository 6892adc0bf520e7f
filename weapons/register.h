#pragma once
// The weapon components (and the player camera's) by class name, with their
// tunable fields, for the weapon templates and the player rig as data.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerWeaponsComponents(content::ComponentRegistry& registry);

}  // namespace bh
