#include "content/platform/deactivate_after.h"

#include "platform/engine/object.h"

namespace bh::content {

void DeactivateAfter::onEnable() {
  pending_ = invoke([this] { gameObject().setActive(false); }, seconds);
}

// Switched off early (taken back, scene left): the pending call must not
// switch off the next use.
void DeactivateAfter::onDisable() { cancelInvoke(pending_); }

}  // namespace bh::content
