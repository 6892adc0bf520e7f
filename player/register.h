#pragma once
// The player components by class name, with their tunable fields, for maps
// and templates written as data.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerPlayerComponents(content::ComponentRegistry& registry);

}  // namespace bh
