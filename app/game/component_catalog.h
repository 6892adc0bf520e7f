#pragma once
// Every component type the game's data may name, with its fields.
namespace bh::content {
class ComponentRegistry;
}

namespace bh::game {

void registerGameComponents(content::ComponentRegistry& registry);

}  // namespace bh::game
