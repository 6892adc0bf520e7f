/*
 * Builds SDL_Event values for tests, with one inline function per family of events. Each starts
 * from a zeroed event, sets its type and fills in the fields its parameters cover, so the rest,
 * such as timestamps and window ids, stays zero. The results are plain values, ready to pass to
 * handleEvent.
 */
#pragma once
// SDL events built by hand, as the window would hand them over (no window
// or video subsystem needed).
#include <SDL.h>

#include <cstring>

namespace bh::input::test {

inline SDL_Event keyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  return e;
}

inline SDL_Event mouseButton(Uint8 button, bool down, int x = 0, int y = 0, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  // SDL_TOUCH_MOUSEID here marks a click that SDL made from a touch.
  e.button.which = which;
  return e;
}

inline SDL_Event mouseMotion(int x, int y, int dx, int dy, Uint32 buttons = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.motion.state = buttons;
  return e;
}

inline SDL_Event wheel(float y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // The whole-number field drops the fraction, so 0.5 becomes 0 here and only preciseY keeps it.
  e.wheel.y = static_cast<Sint32>(y);
  e.wheel.preciseY = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

inline SDL_Event text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copies at most size - 1 bytes, so longer text is cut off; the zeroed event already holds the
  // final nul.
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  return e;
}

inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0,
                        SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.dx = dx;
  e.tfinger.dy = dy;
  return e;
}

inline SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

}  // namespace bh::input::test
