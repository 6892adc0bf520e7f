#pragma once
// Fills the interface's input from the raw input state of a frame: the
// mouse as pointer -1 (unless it is locked for looking around), every finger
// by its touch id, the wheel, typed text and the editing keys with key
// repeat while held.
#include <functional>

#include "platform/ui/ui_input.h"

namespace bh::input {
class InputState;
}
namespace bh::engine {
class GameContext;
}

namespace bh::ui {

class InputAdapter {
 public:
  struct Options {
    bool includeMouse = true;      // false while the pointer is locked
    float repeatDelay = 0.5f;      // seconds before a held key repeats
    float repeatInterval = 0.05f;  // seconds between repeats
  };

  UiInputFrame read(const input::InputState& input, float unscaledDeltaTime);
  UiInputFrame read(const input::InputState& input, float unscaledDeltaTime, const Options& options);

 private:
  struct Held {
    float time = 0;
    float nextRepeat = 0;
  };
  Held held_[8];
  Held navHeld_[6];
};

// Feeds the context's interface from `input` every frame (the input state
// must outlive the context's frames); the mouse is left out while
// `pointerLocked` says so.
void connectInput(engine::GameContext& context, const input::InputState& input,
                  std::function<bool()> pointerLocked = {});

}  // namespace bh::ui
