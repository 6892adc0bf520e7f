/*
 * Keeps one screen size per client, raising a zero or negative width or height to 1.
 */
#include "settings/screen.h"

#include <algorithm>

#include "platform/engine/context.h"

namespace bh {

Screen& Screen::of(engine::GameContext& context) { return context.state<Screen>(); }

void Screen::setSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

}  // namespace bh
