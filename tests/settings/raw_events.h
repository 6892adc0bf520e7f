#pragma once
// Raw input for a client without a window: presses and mouse motion given
// to its input state, as the window would hand them over from SDL.
#include <SDL.h>

#include "platform/engine/context.h"
#include "platform/input/context_input.h"

namespace bh::testing {

inline input::InputState& rawInput(engine::GameContext& ctx) { return input::inputState(ctx); }

inline void mouseButton(engine::GameContext& ctx, Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  rawInput(ctx).handleEvent(e);
}

inline void mouseMotion(engine::GameContext& ctx, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 640 + dx;
  e.motion.y = 360 + dy;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  rawInput(ctx).handleEvent(e);
}

inline void wheel(engine::GameContext& ctx, float notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = static_cast<Sint32>(notches);
  e.wheel.preciseY = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  rawInput(ctx).handleEvent(e);
}

}  // namespace bh::testing
