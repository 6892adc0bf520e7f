#pragma once
// The progression components by class name, with their tunable fields, for
// maps and templates written as data.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerProgressionComponents(content::ComponentRegistry& registry);

}  // namespace bh
