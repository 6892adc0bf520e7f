#pragma once
// The local HUD's components by class name, for templates written as data
// (the "LocalUI" template carries LocalHUD; pooled floating numbers carry
// Point).
namespace bh::content {
class ComponentRegistry;
}

namespace bh {

void registerHudComponents(content::ComponentRegistry& registry);

}  // namespace bh
