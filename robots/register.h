#pragma once
// The robot components by class name, with their tunable fields, for the
// robot templates written as data.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerRobotsComponents(content::ComponentRegistry& registry);

}  // namespace bh
