/*
 * Keeps a per-context list of the enabled components for the pointer's hit test; onDisable takes
 * the raw pointer out again, and onEnable adds no duplicate.
 */
#include "settings/virtual_mouse_sub.h"

#include <algorithm>

#include "platform/engine/context.h"

namespace bh {

VirtualMouseSub::Shared& VirtualMouseSub::shared(engine::GameContext& context) { return context.state<Shared>(); }

void VirtualMouseSub::onEnable() {
  auto& subs = shared(context()).enabled;
  if (std::find(subs.begin(), subs.end(), this) == subs.end()) subs.push_back(this);
}

void VirtualMouseSub::onDisable() { std::erase(shared(context()).enabled, this); }

}  // namespace bh
