#pragma once
// The shared screen pieces (announcements, popups, fade, match-event and
// button sounds, music) by class name, with their tunable fields, for maps
// and templates written as data.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerSharedUiComponents(content::ComponentRegistry& registry);

}  // namespace bh
