#pragma once
// What the interface reads of the input in one frame: pointers (the mouse
// and every finger), the wheel, typed text and the editing keys. Filled from
// bh::input::InputState by fromInputState() (input_adapter.h), or directly
// by tests.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace bh::ui {

// The mouse's pointer id; fingers use their touch ids (never negative).
inline constexpr std::int64_t kMousePointerId = -1;
// The pointer id of presses made by navigation (a game controller's A).
inline constexpr std::int64_t kNavigationPointerId = -2;

struct PointerInput {
  std::int64_t id = kMousePointerId;
  glm::vec2 position{0, 0};  // window pixels, origin top-left, y down
  bool held = false;         // down now (or released this frame)
  bool pressed = false;      // went down this frame
  bool released = false;     // went up this frame
  // A mouse pointer is there even when no button is held (hover); a finger
  // only while it touches.
  bool hovering() const { return id == kMousePointerId || held || pressed || released; }
};

enum class EditKey : std::uint8_t { Backspace, Delete, Left, Right, Home, End, Submit, Cancel };

// Moving the focus between controls without a pointer (a game controller's
// d-pad or stick), pressing the focused control, going back.
enum class NavKey : std::uint8_t { Up, Down, Left, Right, Accept, Back };

struct UiInputFrame {
  std::vector<PointerInput> pointers;
  glm::vec2 scroll{0, 0};  // wheel notches this frame, positive away from the user
  std::string text;        // UTF-8 typed this frame
  std::vector<EditKey> keys;  // in the order they went down (repeats included)
  std::vector<NavKey> nav;    // likewise
  float unscaledDeltaTime = 0;  // seconds, for caret blinking and key repeat

  // Convenience for tests: one pointer's state.
  static UiInputFrame pointer(std::int64_t id, glm::vec2 position, bool held, bool pressed, bool released) {
    UiInputFrame f;
    f.pointers.push_back({id, position, held, pressed, released});
    return f;
  }
  bool hasKey(EditKey k) const {
    for (EditKey key : keys) {
      if (key == k) return true;
    }
    return false;
  }
};

}  // namespace bh::ui
