#pragma once
// The settings and input components by class name, with their tunable
// fields, for maps and templates written as data.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerSettingsComponents(content::ComponentRegistry& registry);

}  // namespace bh
