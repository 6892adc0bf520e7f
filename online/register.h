#pragma once
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

// The online components and the toolkit controls the menu and lobby are
// built from (Button, Toggle, InputField), by class name with their fields.
void registerOnlineComponents(content::ComponentRegistry& registry);

}  // namespace bh
