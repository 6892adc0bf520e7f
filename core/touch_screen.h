#pragma once
// Whether this client has a touch screen, so the on-screen controls (the
// match's touch buttons, the chat's keyboard) show: learnt from the first
// real finger on it (the mouse standing in for a touch does not count) and
// kept for the run. A client that knows it has one says so with `present`.
namespace bh::engine {
class GameContext;
}

namespace bh {

struct TouchScreen {
  bool present = false;

  static TouchScreen& of(engine::GameContext& context);
  // `present`, after looking at this frame's touches.
  static bool Known(engine::GameContext& context);
};

}  // namespace bh
