/*
 * Turns SDL events into per-frame input facts: buttons, pointer, wheel, text, touches and pad
 * axes. Keys, mouse buttons, wheel directions and pad buttons share one table, changed through
 * press and release, and action queries look up their bound sources in it. Events come first, then
 * the game's reads, then endFrame, which clears the facts of that frame. A press or touch that
 * begins and ends within one frame has its end put off to the next, so the game sees both.
 */
#include "platform/input/input_state.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace bh::input {

// handleEvent casts scancodes straight to Key with no lookup table, so a mismatch here would
// report the wrong keys. A few values and the total count are checked.
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A && static_cast<int>(Key::F1) == SDL_SCANCODE_F1 &&
              static_cast<int>(Key::Escape) == SDL_SCANCODE_ESCAPE &&
              static_cast<int>(Key::KeypadEnter) == SDL_SCANCODE_KP_ENTER &&
              static_cast<int>(Key::RightGui) == SDL_SCANCODE_RGUI && kKeyCount == SDL_NUM_SCANCODES,
              "keys are SDL scancodes");
static_assert(static_cast<int>(MouseButton::Left) == SDL_BUTTON_LEFT &&
              static_cast<int>(MouseButton::Middle) == SDL_BUTTON_MIDDLE &&
              static_cast<int>(MouseButton::Right) == SDL_BUTTON_RIGHT &&
              static_cast<int>(MouseButton::X2) == SDL_BUTTON_X2);

// Raw SDL button numbers index the held flags and the button table directly. The triggers and
// stick directions are driven by padAxis, and padButton turns away numbers from kPadSdlButtonCount
// up.
static_assert(static_cast<int>(PadButton::A) == SDL_CONTROLLER_BUTTON_A &&
              static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
              static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
              static_cast<int>(PadButton::Touchpad) == SDL_CONTROLLER_BUTTON_TOUCHPAD &&
              kPadSdlButtonCount == SDL_CONTROLLER_BUTTON_MAX,
              "pad buttons are SDL game-controller buttons");

namespace {
// Analog inputs become buttons past `press` and let go below `release`, so
// a value resting near one threshold does not flicker.
constexpr float kTriggerPress = 0.5f, kTriggerRelease = 0.3f;
constexpr float kStickPress = 0.6f, kStickRelease = 0.4f;
// Past this a stick or trigger counts as the player using the pad.
constexpr float kPadActivity = 0.35f;
}  // namespace

InputState::InputState() : buttons_(kButtonCount), bindings_(Bindings::desktopDefaults()) {}

void InputState::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // Repeats must not press: after releaseAll has let a key go, a repeat would count as a fresh
      // press. They still mark the keyboard as the device in use.
      if (!e.key.repeat) press(keyIndex(static_cast<Key>(e.key.keysym.scancode)));
      lastDevice_ = Device::KeyboardMouse;
      break;
    case SDL_KEYUP:
      release(keyIndex(static_cast<Key>(e.key.keysym.scancode)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool isDown = e.type == SDL_MOUSEBUTTONDOWN;
      const auto b = static_cast<MouseButton>(e.button.button);
      pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      if (e.button.which != SDL_TOUCH_MOUSEID) lastDevice_ = Device::KeyboardMouse;
      if (isDown)
        press(mouseIndex(b));
      else
        release(mouseIndex(b));
      if (mouseAsTouch_ && b == MouseButton::Left && e.button.which != SDL_TOUCH_MOUSEID) {
        if (isDown)
          fingerDown(kMouseTouchId, pointer_);
        else
          fingerUp(kMouseTouchId, pointer_);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      const glm::vec2 delta{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
      pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      pointerDelta_ += delta;
      // An event without movement does not take the device away from a pad or touch.
      if (e.motion.which != SDL_TOUCH_MOUSEID && delta != glm::vec2{0, 0}) lastDevice_ = Device::KeyboardMouse;
      if (mouseAsTouch_ && e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
        fingerMotion(kMouseTouchId, pointer_, delta);
      break;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports its values reversed, and the sign turns them back.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      const glm::vec2 notches{e.wheel.preciseX * flip, e.wheel.preciseY * flip};
      wheel_ += notches;
      // Any movement counts as a whole press, however small: 0.25 of a notch adds 0.25 to wheel_
      // but presses once. The release is put off by release(), so the press lasts until endFrame.
      // Several notches in one frame still make a single press.
      if (notches.y > 0) {
        press(kWheelUpIndex);
        release(kWheelUpIndex);
      } else if (notches.y < 0) {
        press(kWheelDownIndex);
        release(kWheelDownIndex);
      }
      break;
    }
    case SDL_TEXTINPUT:
      text_ += e.text.text;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (mouseAsTouch_ && e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // our own stand-in covers it
      // SDL gives finger positions as fractions of the window, so x 0.5 in a window 1280 wide
      // becomes 640.
      const glm::vec2 size{static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)};
      const glm::vec2 position = glm::vec2(e.tfinger.x, e.tfinger.y) * size;
      const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      lastDevice_ = Device::Touch;
      if (e.type == SDL_FINGERDOWN)
        fingerDown(id, position);
      else if (e.type == SDL_FINGERMOTION)
        fingerMotion(id, position, glm::vec2(e.tfinger.dx, e.tfinger.dy) * size);
      else
        fingerUp(id, position);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // Stick halves are not symmetric (-32768..32767); triggers 0..32767.
      const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      padAxis(e.caxis.which, e.caxis.axis, v);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      padRemoved(e.cdevice.which);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setWindowSize(e.window.data1, e.window.data2);
      // Key and button releases may go to another window once focus is lost, and the inputs would
      // stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
      break;
    default:
      break;
  }
}

void InputState::endFrame() {
  // Clears the edges first, then carries out the put-off releases, so their up lasts through the
  // coming frame. A key tapped within frame 1 reads down and held in frame 1, and up in frame 2.
  for (Button& b : buttons_) {
    b.down = false;
    b.up = false;
    if (b.releaseNextFrame) {
      b.releaseNextFrame = false;
      b.held = false;
      b.up = true;
    }
  }
  wheel_ = {0, 0};
  pointerDelta_ = {0, 0};
  text_.clear();

  // Finished touches have been visible for their frame and go first. Running this after the loop
  // over endNextFrame_ would remove touches that have only just been marked Ended.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  for (std::int64_t id : endNextFrame_)
    if (Touch* t = findTouch(id)) t->phase = TouchPhase::Ended;
  endNextFrame_.clear();
}

bool InputState::keyDown(Key key) const { return button(keyIndex(key)).down; }
bool InputState::keyUp(Key key) const { return button(keyIndex(key)).up; }
bool InputState::keyHeld(Key key) const { return button(keyIndex(key)).held; }
bool InputState::mouseDown(MouseButton b) const { return button(mouseIndex(b)).down; }
bool InputState::mouseUp(MouseButton b) const { return button(mouseIndex(b)).up; }
bool InputState::mouseHeld(MouseButton b) const { return button(mouseIndex(b)).held; }
bool InputState::padDown(PadButton b) const { return button(padIndex(b)).down; }
bool InputState::padUp(PadButton b) const { return button(padIndex(b)).up; }
bool InputState::padHeld(PadButton b) const { return button(padIndex(b)).held; }

std::optional<InputSource> InputState::sourceDown(bool pad) const {
  if (pad) {
    for (int b = 0; b < kPadButtonCount; ++b)
      if (button(kPadBase + b).down) return InputSource::pad(static_cast<PadButton>(b));
    return std::nullopt;
  }
  // Starts at 1 because index 0 is the unknown key, which press ignores. With several inputs down
  // at once, keys win over mouse buttons and those over the wheel.
  for (int k = 1; k < kKeyCount; ++k)
    if (button(k).down) return InputSource::key(static_cast<Key>(k));
  for (int m = 1; m < kMouseButtonCount; ++m)
    if (button(kMouseBase + m).down) return InputSource::mouse(static_cast<MouseButton>(m));
  if (button(kWheelUpIndex).down) return InputSource::wheelUp();
  if (button(kWheelDownIndex).down) return InputSource::wheelDown();
  return std::nullopt;
}

// Reads only the pad used last, and gives zero when there is none. The y axis follows each x axis
// in SDL's numbering, hence x + 1.
glm::vec2 InputState::stick(PadStick which) const {
  for (const Pad& p : pads_) {
    if (p.id != activePad_) continue;
    const int x = which == PadStick::Left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX;
    return {p.axes[x], -p.axes[x + 1]};  // SDL's y grows downwards
  }
  return {0, 0};
}

InputState::Pad* InputState::findPad(std::int32_t id, bool create) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  if (!create) return nullptr;
  // Growing the vector may move the pads, so a Pad pointer from an earlier call must not be used
  // after this.
  pads_.push_back(Pad{});
  pads_.back().id = id;
  return &pads_.back();
}

void InputState::padButton(std::int32_t id, int b, bool down) {
  if (b < 0 || b >= kPadSdlButtonCount) return;
  Pad* pad = findPad(id, true);
  // Drops repeated states, and also the late button-up of a pad whose flags releaseAll has
  // cleared.
  if (pad->held[b] == down) return;
  pad->held[b] = down;
  if (down) {
    activePad_ = id;
    lastDevice_ = Device::Gamepad;
    press(kPadBase + b);
    return;
  }
  // Another pad may still hold the same button.
  for (const Pad& p : pads_)
    if (p.held[b]) return;
  release(kPadBase + b);
}

// Stores the value, then checks every analog button against the pad's stored axes. Between the two
// thresholds nothing changes: a trigger presses at 0.55, stays held at 0.4 and lets go at 0.25.
void InputState::padAxis(std::int32_t id, int axis, float value) {
  if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
  Pad* pad = findPad(id, true);
  pad->axes[axis] = value;
  if (std::abs(value) > kPadActivity) {
    activePad_ = id;
    lastDevice_ = Device::Gamepad;
  }
  // The analog inputs that also act as buttons, with hysteresis.
  auto follow = [&](PadButton b, float v, float on, float off) {
    const int i = static_cast<int>(b);
    if (!pad->held[i] && v > on) {
      pad->held[i] = true;
      press(padIndex(b));
    } else if (pad->held[i] && v < off) {
      pad->held[i] = false;
      // The shared button stays held while another pad holds it. This return leaves only the
      // lambda, so the remaining checks still run.
      for (const Pad& p : pads_)
        if (p.held[i]) return;
      release(padIndex(b));
    }
  };
  follow(PadButton::LeftTrigger, pad->axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT], kTriggerPress, kTriggerRelease);
  follow(PadButton::RightTrigger, pad->axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], kTriggerPress, kTriggerRelease);
  const float lx = pad->axes[SDL_CONTROLLER_AXIS_LEFTX], ly = pad->axes[SDL_CONTROLLER_AXIS_LEFTY];
  // One axis feeds two opposite buttons through its sign. A jump of lx from -0.7 to 0.8 releases
  // left and presses right in the same event.
  follow(PadButton::LeftStickUp, -ly, kStickPress, kStickRelease);
  follow(PadButton::LeftStickDown, ly, kStickPress, kStickRelease);
  follow(PadButton::LeftStickLeft, -lx, kStickPress, kStickRelease);
  follow(PadButton::LeftStickRight, lx, kStickPress, kStickRelease);
}

void InputState::padRemoved(std::int32_t id) {
  Pad* pad = findPad(id, false);
  if (!pad) return;
  // Let go of everything it held, then forget it (its sticks read zero).
  for (int b = 0; b < kPadButtonCount; ++b) {
    if (!pad->held[b]) continue;
    // Cleared before the search below, or this pad would count as another holder.
    pad->held[b] = false;
    bool other = false;
    for (const Pad& p : pads_)
      if (p.held[b]) other = true;
    if (!other) release(kPadBase + b);
  }
  std::erase_if(pads_, [&](const Pad& p) { return p.id == id; });
  // The first remaining pad takes over. With -1 no pad matches, and stick() returns zero.
  if (activePad_ == id) activePad_ = pads_.empty() ? -1 : pads_.front().id;
}

const Touch* InputState::touch(std::int64_t id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void InputState::setMouseActsAsTouch(bool on) {
  if (mouseAsTouch_ && !on) {
    if (Touch* t = findTouch(kMouseTouchId)) t->phase = TouchPhase::Cancelled;
  }
  mouseAsTouch_ = on;
}

void InputState::setWindowSize(int width, int height) {
  // Keeps both sides at least 1, so finger positions are never scaled by zero or a negative size.
  windowWidth_ = std::max(1, width);
  windowHeight_ = std::max(1, height);
}

void InputState::releaseAll() {
  // Pad buttons let go too; one still held counts again from its next press.
  for (Pad& p : pads_)
    for (bool& h : p.held) h = false;
  // Goes through release(), so a press from this same frame stays visible and ends at endFrame.
  for (int i = 0; i < kButtonCount; ++i)
    if (buttons_[static_cast<std::size_t>(i)].held) release(i);
  for (Touch& t : touches_)
    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Cancelled;
  endNextFrame_.clear();
}

int InputState::sourceIndex(const InputSource& s) const {
  switch (s.kind) {
    case InputSource::Kind::Key: return keyIndex(static_cast<Key>(s.code));
    case InputSource::Kind::Mouse: return mouseIndex(static_cast<MouseButton>(s.code));
    case InputSource::Kind::WheelUp: return kWheelUpIndex;
    case InputSource::Kind::WheelDown: return kWheelDownIndex;
    case InputSource::Kind::Pad: return padIndex(static_cast<PadButton>(s.code));
  }
  // Slot 0 is never pressed, so a source of unknown kind reads as not held.
  return 0;
}

// True only when the action goes from unheld to held. With fire held on the mouse, pulling the
// right trigger does not fire it again, but two sources pressed in the same frame count as one
// press.
bool InputState::actionDown(std::string_view action) const {
  bool anyDown = false;
  for (const Binding& b : bindings_.all()) {
    if (b.action != action) continue;
    const Button& s = button(sourceIndex(b.source));
    if (s.held && !s.down) return false;  // already held through another source
    anyDown = anyDown || s.down;
  }
  return anyDown;
}

bool InputState::actionHeld(std::string_view action) const {
  for (const Binding& b : bindings_.all())
    if (b.action == action && button(sourceIndex(b.source)).held) return true;
  return false;
}

// The mirror of actionDown: letting go of one source reports nothing while another still holds the
// action.
bool InputState::actionUp(std::string_view action) const {
  bool anyUp = false;
  for (const Binding& b : bindings_.all()) {
    if (b.action != action) continue;
    const Button& s = button(sourceIndex(b.source));
    if (s.held) return false;
    anyUp = anyUp || s.up;
  }
  return anyUp;
}

float InputState::actionAxis(std::string_view negative, std::string_view positive) const {
  // Both directions held cancel out to 0.
  return (actionHeld(positive) ? 1.0f : 0.0f) - (actionHeld(negative) ? 1.0f : 0.0f);
}

void InputState::press(int index) {
  if (index == 0) return;  // unknown key
  Button& b = buttons_[static_cast<std::size_t>(index)];
  // Down, up, down within one frame becomes one press that goes on being held, because down is
  // already set.
  if (b.releaseNextFrame) {  // pressed again before a deferred release
    b.releaseNextFrame = false;
    return;
  }
  if (b.held) return;
  b.held = true;
  b.down = true;
}

void InputState::release(int index) {
  if (index == 0) return;
  Button& b = buttons_[static_cast<std::size_t>(index)];
  if (!b.held) return;
  // Clearing held now would hide a quick tap from actionHeld, so endFrame finishes the release.
  if (b.down) {
    b.releaseNextFrame = true;  // keep the press visible for this frame
    return;
  }
  b.held = false;
  b.up = true;
}

Touch* InputState::findTouch(std::int64_t id) {
  for (Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void InputState::fingerDown(std::int64_t id, glm::vec2 position) {
  // After a tap and a new touch with the same id in one frame, the old pending end would otherwise
  // finish the new touch at endFrame.
  std::erase(endNextFrame_, id);
  std::erase_if(touches_, [&](const Touch& t) { return t.id == id; });  // a lost up event
  touches_.push_back(Touch{id, TouchPhase::Began, position, {0, 0}, position});
}

void InputState::fingerMotion(std::int64_t id, glm::vec2 position, glm::vec2 delta) {
  Touch* t = findTouch(id);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return;
  t->position = position;
  // Several motions in one frame add up: 3 and then 4 give 7. A touch that began this frame stays
  // Began although its position moves.
  t->deltaPosition += delta;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::fingerUp(std::int64_t id, glm::vec2 position) {
  Touch* t = findTouch(id);
  // A second up, or one after a cancel, changes nothing.
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return;
  t->position = position;
  if (t->phase == TouchPhase::Began)
    endNextFrame_.push_back(id);  // let the touch be seen as begun first
  else
    t->phase = TouchPhase::Ended;
}

}  // namespace bh::input
