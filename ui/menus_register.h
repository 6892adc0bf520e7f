#pragma once
// The menus' components by class name (main menu, tutorial, background,
// shared windows, profile, button helpers), for scenes and templates
// written as data.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerMenuComponents(content::ComponentRegistry& registry);

}  // namespace bh
