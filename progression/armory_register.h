#pragma once
// The armory window's components for data (library bh_armory).
namespace bh::content {
class ComponentRegistry;
}

namespace bh {
void registerArmoryComponents(content::ComponentRegistry& registry);
}
