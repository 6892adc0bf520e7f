/*
 * Turns one frame of raw input into the UiInputFrame the interface consumes: pointers, wheel,
 * typed text, editing keys and menu steps. connectInput installs a source that checks the pointer
 * lock, then calls read with the context's unscaled delta time. Key repeat depends on timers kept
 * in the adapter between calls, so the same adapter must serve successive frames and be read once
 * per frame; a second read would advance the timers twice.
 */
#include "platform/ui/input_adapter.h"

#include <array>
#include <memory>
#include <utility>

#include "platform/engine/context.h"
#include "platform/input/bindings.h"
#include "platform/input/input_state.h"
#include "platform/ui/ui_system.h"

namespace bh::ui {
namespace {

struct KeyMap {
  EditKey edit;
  std::array<input::Key, 2> keys;
};

// Both keys of an entry are OR-ed, so an action with a single key simply lists it twice. The
// position here also indexes held_, whose size must match.
const std::array<KeyMap, 8> kKeys{{
    {EditKey::Backspace, {input::Key::Backspace, input::Key::Backspace}},
    {EditKey::Delete, {input::Key::Delete, input::Key::Delete}},
    {EditKey::Left, {input::Key::Left, input::Key::Left}},
    {EditKey::Right, {input::Key::Right, input::Key::Right}},
    {EditKey::Home, {input::Key::Home, input::Key::Home}},
    {EditKey::End, {input::Key::End, input::Key::End}},
    {EditKey::Submit, {input::Key::Return, input::Key::KeypadEnter}},
    {EditKey::Cancel, {input::Key::Escape, input::Key::Escape}},
}};

bool repeats(EditKey k) { return k != EditKey::Submit && k != EditKey::Cancel; }

struct NavMap {
  NavKey nav;
  std::string_view action;
};
// Positions index navHeld_, so its size must grow with this table.
const std::array<NavMap, 6> kNav{{
    {NavKey::Up, input::actions::kMenuUp},
    {NavKey::Down, input::actions::kMenuDown},
    {NavKey::Left, input::actions::kMenuLeft},
    {NavKey::Right, input::actions::kMenuRight},
    {NavKey::Accept, input::actions::kMenuAccept},
    {NavKey::Back, input::actions::kMenuBack},
}};
bool repeats(NavKey k) { return k != NavKey::Accept && k != NavKey::Back; }
// Holding a direction steps on, a little slower than typing repeats.
constexpr float kNavRepeatDelay = 0.4f, kNavRepeatInterval = 0.15f;

}  // namespace

UiInputFrame InputAdapter::read(const input::InputState& input, float dt) { return read(input, dt, Options{}); }

UiInputFrame InputAdapter::read(const input::InputState& input, float dt, const Options& options) {
  UiInputFrame f;
  f.unscaledDeltaTime = dt;
  bool fingers = false;
  for (const input::Touch& t : input.touches()) {
    if (t.id == input::kMouseTouchId) continue;  // the mouse is reported as the mouse
    fingers = true;
    PointerInput p;
    p.id = t.id;
    p.position = t.position;
    p.pressed = t.phase == input::TouchPhase::Began;
    p.released = t.phase == input::TouchPhase::Ended || t.phase == input::TouchPhase::Cancelled;
    p.held = !p.released || p.pressed;
    f.pointers.push_back(p);
  }
  // A touch screen also moves the mouse; while fingers are down the mouse
  // stands for one of them and is left out.
  if (options.includeMouse && !fingers) {
    PointerInput m;
    m.id = kMousePointerId;
    m.position = input.pointerPosition();
    m.pressed = input.mouseDown(input::MouseButton::Left);
    m.released = input.mouseUp(input::MouseButton::Left);
    // A press counts as held in its own frame even if mouseHeld already reports the button up.
    m.held = input.mouseHeld(input::MouseButton::Left) || m.pressed;
    f.pointers.push_back(m);
    // The wheel is read only along with the mouse pointer, so it stays at its default while
    // fingers are down or the pointer is locked.
    f.scroll = input.wheel();
  }
  f.text = input.textTyped();
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const KeyMap& k = kKeys[i];
    bool down = input.keyDown(k.keys[0]) || input.keyDown(k.keys[1]);
    bool holding = input.keyHeld(k.keys[0]) || input.keyHeld(k.keys[1]);
    Held& h = held_[i];
    // A fresh press of either key acts at once and restarts the delay, even while the other key is
    // still held.
    if (down) {
      f.keys.push_back(k.edit);
      h.time = 0;
      h.nextRepeat = options.repeatDelay;
    } else if (holding && repeats(k.edit)) {
      h.time += dt;
      // One long frame can owe several repeats. With the defaults, going from 0.48 to 0.58 seconds
      // passes 0.50 and 0.55, giving two repeats, and the next is due at 0.60. An interval of zero
      // or less turns repeating off; without that test the loop would never end.
      while (h.time >= h.nextRepeat && options.repeatInterval > 0) {
        f.keys.push_back(k.edit);
        h.nextRepeat += options.repeatInterval;
      }
    } else {
      h = Held{};
    }
  }
  // Navigation belongs to menus: not while the pointer is locked for play.
  for (std::size_t i = 0; i < kNav.size() && options.includeMouse; ++i) {
    const NavMap& n = kNav[i];
    Held& h = navHeld_[i];
    if (input.actionDown(n.action)) {
      f.nav.push_back(n.nav);
      h.time = 0;
      h.nextRepeat = kNavRepeatDelay;
    } else if (input.actionHeld(n.action) && repeats(n.nav)) {
      h.time += dt;
      while (h.time >= h.nextRepeat) {
        f.nav.push_back(n.nav);
        h.nextRepeat += kNavRepeatInterval;
      }
    } else {
      h = Held{};
    }
  }
  return f;
}

void connectInput(engine::GameContext& context, const input::InputState& input, std::function<bool()> pointerLocked) {
  // The source shares ownership of the adapter, so the repeat timers live as long as the source
  // does, and copies of it use the same timers.
  auto adapter = std::make_shared<InputAdapter>();
  engine::GameContext* ctx = &context;
  UiSystem::of(context).setInputSource([adapter, ctx, &input, locked = std::move(pointerLocked)] {
    InputAdapter::Options o;
    // An empty pointerLocked counts as not locked.
    o.includeMouse = !(locked && locked());
    return adapter->read(input, ctx->clock().unscaledDeltaTime, o);
  });
}

}  // namespace bh::ui
