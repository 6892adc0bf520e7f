#pragma once
// The guns' presentation parts for data: animations, effects and sounds on
// each gun, the shot effects of the remote body.
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerWeaponPresentationComponents(content::ComponentRegistry& registry);

}  // namespace bh
