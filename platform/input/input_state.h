#pragma once
// The raw input of one game context: keys, mouse buttons, wheel, pointer,
// typed text and touches, fed from SDL events and read by game code.
//
// Frames: events arriving during a frame change the state at once; after
// the frame's game logic, endFrame() ends the "this frame" facts. So "went
// down this frame" is true for exactly one frame, and a press released
// within the same frame still shows as down for one frame and up in the
// next, so no tap is lost.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/bindings.h"
#include "platform/input/keys.h"

union SDL_Event;

namespace bh::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  std::int64_t id = 0;               // stable while the finger is down
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};          // window pixels, origin top-left, y down
  glm::vec2 deltaPosition{0.0f};     // movement this frame, pixels
  glm::vec2 startPosition{0.0f};     // where the finger went down
};

// The kind of device the player used last (for prompts: "press E" or
// "press A").
enum class Device { KeyboardMouse, Gamepad, Touch };

enum class PadStick { Left, Right };

// The id of the touch the mouse stands in for (see setMouseActsAsTouch).
inline constexpr std::int64_t kMouseTouchId = -1;

class InputState {
 public:
  InputState();

  void handleEvent(const SDL_Event& event);
  // Ends the frame: clears this-frame flags, motion, wheel and text,
  // removes ended touches and applies releases deferred from this frame.
  void endFrame();

  // Keys.
  bool keyDown(Key key) const;   // went down this frame
  bool keyUp(Key key) const;     // went up this frame
  bool keyHeld(Key key) const;   // is down now
  // Mouse buttons.
  bool mouseDown(MouseButton b) const;
  bool mouseUp(MouseButton b) const;
  bool mouseHeld(MouseButton b) const;
  // Wheel movement this frame in notches (positive away from the user).
  glm::vec2 wheel() const { return wheel_; }
  // Pointer position in window pixels and its motion this frame (also
  // reported while the pointer is locked).
  glm::vec2 pointerPosition() const { return pointer_; }
  glm::vec2 pointerDelta() const { return pointerDelta_; }
  // UTF-8 text typed this frame.
  const std::string& textTyped() const { return text_; }

  // Touches in the order they began; ended ones stay for their last frame.
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* touch(std::int64_t id) const;
  // Without a touch screen, the left mouse button can act as one touch
  // (id kMouseTouchId) for interfaces that only read touches.
  void setMouseActsAsTouch(bool on);
  bool mouseActsAsTouch() const { return mouseAsTouch_; }

  // The window's size in pixels, used to place touches (SDL reports them
  // as fractions of the window). Size-change events update it too.
  void setWindowSize(int width, int height);
  glm::ivec2 windowSize() const { return {windowWidth_, windowHeight_}; }

  // Releases every key and button and cancels every touch (focus lost).
  void releaseAll();

  // Game controllers (SDL game-controller events; opening the devices is
  // Gamepads' job). Buttons of every connected pad count; a stick reads
  // -1..1 with up and right positive, no dead zone applied, from the pad
  // moved or pressed last. The triggers and the left stick's directions
  // also act as buttons (PadButton::LeftTrigger ..).
  bool padDown(PadButton b) const;
  bool padUp(PadButton b) const;
  bool padHeld(PadButton b) const;
  glm::vec2 stick(PadStick which) const;
  Device lastDevice() const { return lastDevice_; }
  // A source that went down this frame: a key, mouse button or wheel notch
  // (pad false) or a pad button (pad true); for binding a control by
  // pressing it.
  std::optional<InputSource> sourceDown(bool pad) const;

  // Named actions through the bindings table. An action is down in the
  // frame its first source goes down, held while any source is held, and
  // up in the frame its last held source is released. Unknown names are
  // never down.
  Bindings& bindings() { return bindings_; }
  const Bindings& bindings() const { return bindings_; }
  bool actionDown(std::string_view action) const;
  bool actionHeld(std::string_view action) const;
  bool actionUp(std::string_view action) const;
  // held(positive) − held(negative): −1, 0 or 1 (for WASD axes).
  float actionAxis(std::string_view negative, std::string_view positive) const;

  // For tests and tools that do not go through SDL.
  void pressKey(Key key) { press(keyIndex(key)); }
  void releaseKey(Key key) { release(keyIndex(key)); }

 private:
  struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
    bool releaseNextFrame = false;
  };
  // One array for every button-like input: keys, then mouse buttons, then
  // the two wheel directions as buttons that click once per notch frame.
  static constexpr int kMouseBase = kKeyCount;
  static constexpr int kWheelUpIndex = kMouseBase + kMouseButtonCount;
  static constexpr int kWheelDownIndex = kWheelUpIndex + 1;
  static constexpr int kPadBase = kWheelDownIndex + 1;
  static constexpr int kButtonCount = kPadBase + kPadButtonCount;
  static int padIndex(PadButton b) {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtonCount ? kPadBase + i : 0;
  }

  struct Pad {
    std::int32_t id = 0;                // SDL joystick instance id
    float axes[6] = {0, 0, 0, 0, 0, 0};  // SDL axis order, -1..1 (triggers 0..1)
    bool held[kPadButtonCount] = {};
  };
  Pad* findPad(std::int32_t id, bool create);
  void padButton(std::int32_t id, int button, bool down);
  void padAxis(std::int32_t id, int axis, float value);
  void padRemoved(std::int32_t id);

  static int keyIndex(Key key) { return static_cast<int>(key) < kKeyCount ? static_cast<int>(key) : 0; }
  static int mouseIndex(MouseButton b) {
    const int i = static_cast<int>(b);
    return i > 0 && i < kMouseButtonCount ? kMouseBase + i : kMouseBase;
  }
  int sourceIndex(const InputSource& s) const;
  void press(int index);
  void release(int index);
  const Button& button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }

  void fingerDown(std::int64_t id, glm::vec2 position);
  void fingerMotion(std::int64_t id, glm::vec2 position, glm::vec2 delta);
  void fingerUp(std::int64_t id, glm::vec2 position);
  Touch* findTouch(std::int64_t id);

  std::vector<Button> buttons_;
  glm::vec2 wheel_{0.0f};
  glm::vec2 pointer_{0.0f};
  glm::vec2 pointerDelta_{0.0f};
  std::string text_;
  std::vector<Touch> touches_;
  std::vector<std::int64_t> endNextFrame_;
  bool mouseAsTouch_ = false;
  int windowWidth_ = 1280;
  int windowHeight_ = 720;
  Bindings bindings_;
  std::vector<Pad> pads_;
  std::int32_t activePad_ = -1;
  Device lastDevice_ = Device::KeyboardMouse;
};

}  // namespace bh::input
