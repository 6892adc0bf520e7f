/*
 * Remembers in per-context state that a non-mouse touch was seen: touches are scanned on each call
 * until one is found, then the stored answer is returned.
 */
#include "core/touch_screen.h"

#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/input/input_state.h"

namespace bh {

TouchScreen& TouchScreen::of(engine::GameContext& context) { return context.state<TouchScreen>(); }

bool TouchScreen::Known(engine::GameContext& context) {
  TouchScreen& s = of(context);
  if (!s.present) {
    for (const input::Touch& t : input::inputState(context).touches())
      if (t.id != input::kMouseTouchId) s.present = true;
  }
  return s.present;
}

}  // namespace bh
