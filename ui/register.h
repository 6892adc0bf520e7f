#pragma once
// The game's HUD components by class name, with their tunable fields, for
// maps and templates written as data.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerUiComponents(content::ComponentRegistry& registry);

}  // namespace bh
