/*
 * Turns input sources into text and back, and keeps the table that ties them to actions. describe
 * and parseSource share one "Kind:Name" form, while label writes separate wording for the screen.
 * The table is a flat list of action and source pairs searched from front to back, so bind order
 * is also the order sourcesFor returns. Edits that really change the list raise revision_, and
 * those that change nothing leave it alone.
 */
#include "platform/input/bindings.h"

#include <algorithm>

namespace bh::input {

// A code without a name falls back to its number, so two unnamed keys still print differently.
std::string describe(const InputSource& s) {
  switch (s.kind) {
    case InputSource::Kind::Key: {
      const std::string_view name = keyName(static_cast<Key>(s.code));
      return "Key:" + (name.empty() ? std::to_string(s.code) : std::string(name));
    }
    case InputSource::Kind::Mouse: {
      const std::string_view name = mouseButtonName(static_cast<MouseButton>(s.code));
      return "Mouse:" + (name.empty() ? std::to_string(s.code) : std::string(name));
    }
    case InputSource::Kind::WheelUp: return "Wheel:Up";
    case InputSource::Kind::WheelDown: return "Wheel:Down";
    case InputSource::Kind::Pad: {
      const std::string_view name = padButtonName(static_cast<PadButton>(s.code));
      return "Pad:" + (name.empty() ? std::to_string(s.code) : std::string(name));
    }
  }
  // Reached only when kind holds none of the listed values. The result has no colon, so
  // parseSource turns it down.
  return "?";
}

std::string label(const InputSource& s) {
  switch (s.kind) {
    case InputSource::Kind::Key: {
      const std::string_view name = keyName(static_cast<Key>(s.code));
      if (name.empty()) return "KEY " + std::to_string(s.code);
      std::string out(name);
      // Changes only a to z and leaves digits, signs and other bytes as they are, whatever the
      // locale.
      for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      return out;
    }
    case InputSource::Kind::Mouse: {
      // There is no default case: a button outside the five falls out of this switch to the
      // numbered text below, so code 8 gives "MOUSE 8".
      switch (static_cast<MouseButton>(s.code)) {
        case MouseButton::Left: return "LEFT MOUSE";
        case MouseButton::Right: return "RIGHT MOUSE";
        case MouseButton::Middle: return "MIDDLE MOUSE";
        case MouseButton::X1: return "MOUSE 4";
        case MouseButton::X2: return "MOUSE 5";
      }
      return "MOUSE " + std::to_string(s.code);
    }
    case InputSource::Kind::WheelUp: return "WHEEL UP";
    case InputSource::Kind::WheelDown: return "WHEEL DOWN";
    case InputSource::Kind::Pad: {
      const std::string_view name = padButtonLabel(static_cast<PadButton>(s.code));
      return name.empty() ? "PAD " + std::to_string(s.code) : std::string(name);
    }
  }
  return "?";
}

// Splits at the first colon, so "Key:R" becomes kind "Key" and name "R", and a later colon would
// stay in the name. The kind must match exactly, including case. A missing colon, an unknown kind
// or an unknown name all give nullopt.
std::optional<InputSource> parseSource(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = text.substr(0, colon), name = text.substr(colon + 1);
  if (kind == "Key") {
    if (auto k = keyFromName(name)) return InputSource::key(*k);
  } else if (kind == "Mouse") {
    if (auto b = mouseButtonFromName(name)) return InputSource::mouse(*b);
  } else if (kind == "Pad") {
    if (auto b = padButtonFromName(name)) return InputSource::pad(*b);
  } else if (kind == "Wheel") {
    if (name == "Up") return InputSource::wheelUp();
    if (name == "Down") return InputSource::wheelDown();
  }
  return std::nullopt;
}

// Keyboard and mouse sources are bound before the pad ones, so sourcesFor(kFire) lists the left
// button first and the right trigger second. Reordering these lines changes that order for
// callers.
Bindings Bindings::desktopDefaults() {
  using namespace actions;
  Bindings b;
  b.bind(kMoveForward, InputSource::key(Key::W));
  b.bind(kMoveBack, InputSource::key(Key::S));
  b.bind(kMoveLeft, InputSource::key(Key::A));
  b.bind(kMoveRight, InputSource::key(Key::D));
  b.bind(kFire, InputSource::mouse(MouseButton::Left));
  b.bind(kAim, InputSource::mouse(MouseButton::Right));
  b.bind(kReload, InputSource::key(Key::R));
  b.bind(kSwitchWeapon, InputSource::key(Key::Q));
  b.bind(kSwitchWeapon, InputSource::wheelUp());
  b.bind(kSwitchWeapon, InputSource::wheelDown());
  b.bind(kMelee, InputSource::key(Key::V));
  b.bind(kMelee, InputSource::mouse(MouseButton::Middle));
  b.bind(kInteract, InputSource::key(Key::E));
  b.bind(kRevive, InputSource::key(Key::F));
  b.bind(kTogglePointerLock, InputSource::key(Key::F1));
  b.bind(kChat, InputSource::key(Key::T));
  b.bind(kCancel, InputSource::key(Key::Escape));
  b.bind(kSubmit, InputSource::key(Key::Return));
  b.bind(kSubmit, InputSource::key(Key::KeypadEnter));

  using P = PadButton;
  b.bind(kFire, InputSource::pad(P::RightTrigger));
  b.bind(kAim, InputSource::pad(P::LeftTrigger));
  b.bind(kReload, InputSource::pad(P::X));
  b.bind(kSwitchWeapon, InputSource::pad(P::Y));
  b.bind(kMelee, InputSource::pad(P::RightShoulder));
  b.bind(kMelee, InputSource::pad(P::RightStick));
  b.bind(kInteract, InputSource::pad(P::A));
  b.bind(kRevive, InputSource::pad(P::LeftShoulder));
  b.bind(kCancel, InputSource::pad(P::Start));
  b.bind(kMenuUp, InputSource::pad(P::DpadUp));
  b.bind(kMenuUp, InputSource::pad(P::LeftStickUp));
  b.bind(kMenuDown, InputSource::pad(P::DpadDown));
  b.bind(kMenuDown, InputSource::pad(P::LeftStickDown));
  b.bind(kMenuLeft, InputSource::pad(P::DpadLeft));
  b.bind(kMenuLeft, InputSource::pad(P::LeftStickLeft));
  b.bind(kMenuRight, InputSource::pad(P::DpadRight));
  b.bind(kMenuRight, InputSource::pad(P::LeftStickRight));
  // A already serves kInteract. bind drops only an identical action and source pair, so both
  // entries stay.
  b.bind(kMenuAccept, InputSource::pad(P::A));
  b.bind(kMenuBack, InputSource::pad(P::B));
  return b;
}

std::vector<InputSource> Bindings::defaultsFor(std::string_view action) {
  // Built once, on the first call, and separate from every other table: a rebound action still
  // gets its original sources here.
  static const Bindings defaults = desktopDefaults();
  return defaults.sourcesFor(action);
}

void Bindings::bind(std::string_view action, InputSource source) {
  // A repeated pair returns before the revision grows, so a cached label is not rebuilt for
  // nothing.
  for (const Binding& b : bindings_)
    if (b.action == action && b.source == source) return;
  bindings_.push_back({std::string(action), source});
  ++revision_;
}

void Bindings::unbind(std::string_view action, InputSource source) {
  // erase_if returns how many entries went, so removing a pair that is not there leaves the
  // revision as it was.
  if (std::erase_if(bindings_, [&](const Binding& b) { return b.action == action && b.source == source; })) ++revision_;
}

void Bindings::unbindAll(std::string_view action) {
  if (std::erase_if(bindings_, [&](const Binding& b) { return b.action == action; })) ++revision_;
}

std::vector<InputSource> Bindings::sourcesFor(std::string_view action) const {
  std::vector<InputSource> out;
  for (const Binding& b : bindings_)
    if (b.action == action) out.push_back(b.source);
  return out;
}

}  // namespace bh::input
