/*
 * Times simulated key presses by the clock's frame count and hands out the per-context input
 * state, whose first lookup binds the headless keys to that context's clock.
 */
#include "core/desktop_input.h"

#include <algorithm>

#include "platform/engine/context.h"

namespace bh {

void HeadlessKeyPresses::press(Key key) {
  const std::uint64_t now = clock_ ? clock_->frameCount : 0;
  // Drop presses whose frame is over.
  std::erase_if(presses_, [&](const Press& p) { return p.frame <= now; });
  // A press made in frame 10 is stamped 11, so code that already ran in frame 10 does not miss it.
  presses_.push_back({key, now + 1});
}

bool HeadlessKeyPresses::wasPressedThisFrame(Key key) const {
  if (!clock_) return false;
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const Press& p) { return p.key == key && p.frame == clock_->frameCount; });
}

DesktopInput& DesktopInput::of(engine::GameContext& context) {
  DesktopInput& input = context.state<DesktopInput>();
  if (!input.bound_) {
    input.headlessKeys_.bind(context.clock());
    input.bound_ = true;
  }
  return input;
}

}  // namespace bh
