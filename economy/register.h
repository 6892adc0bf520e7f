#pragma once
// The economy's components by class name, with their tunable fields, for
// the maps' stations and doors and the player rig as data.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerEconomyComponents(content::ComponentRegistry& registry);

}  // namespace bh
