/*
 * Turns keys, mouse buttons and pad buttons into the names used in settings and messages, and back
 * again, with a separate on-screen label for pad buttons. Three constant tables hold the pairs,
 * and both directions of a lookup scan the same table, so a name written out reads back as the
 * same value. The scans are linear and compare names exactly, upper and lower case included.
 * Nothing is stored, and the views returned point at string literals, so they stay valid for the
 * whole run.
 */
#include "platform/input/keys.h"

#include <array>
#include <utility>

namespace bh::input {

namespace {

using K = Key;
// Key::Unknown and scancodes without an enumerator have no row, so keyName() gives an empty view
// for them. Digits go by "1" to "0" and not by their enumerators, so keyFromName("Num1") finds
// nothing.
constexpr std::pair<Key, std::string_view> kNames[] = {
    {K::A, "A"}, {K::B, "B"}, {K::C, "C"}, {K::D, "D"}, {K::E, "E"}, {K::F, "F"}, {K::G, "G"},
    {K::H, "H"}, {K::I, "I"}, {K::J, "J"}, {K::K, "K"}, {K::L, "L"}, {K::M, "M"}, {K::N, "N"},
    {K::O, "O"}, {K::P, "P"}, {K::Q, "Q"}, {K::R, "R"}, {K::S, "S"}, {K::T, "T"}, {K::U, "U"},
    {K::V, "V"}, {K::W, "W"}, {K::X, "X"}, {K::Y, "Y"}, {K::Z, "Z"},
    {K::Num1, "1"}, {K::Num2, "2"}, {K::Num3, "3"}, {K::Num4, "4"}, {K::Num5, "5"},
    {K::Num6, "6"}, {K::Num7, "7"}, {K::Num8, "8"}, {K::Num9, "9"}, {K::Num0, "0"},
    {K::Return, "Return"}, {K::Escape, "Escape"}, {K::Backspace, "Backspace"}, {K::Tab, "Tab"},
    {K::Space, "Space"}, {K::Minus, "Minus"}, {K::Equals, "Equals"}, {K::LeftBracket, "LeftBracket"},
    {K::RightBracket, "RightBracket"}, {K::Backslash, "Backslash"}, {K::Semicolon, "Semicolon"},
    {K::Apostrophe, "Apostrophe"}, {K::Grave, "Grave"}, {K::Comma, "Comma"}, {K::Period, "Period"},
    {K::Slash, "Slash"}, {K::CapsLock, "CapsLock"},
    {K::F1, "F1"}, {K::F2, "F2"}, {K::F3, "F3"}, {K::F4, "F4"}, {K::F5, "F5"}, {K::F6, "F6"},
    {K::F7, "F7"}, {K::F8, "F8"}, {K::F9, "F9"}, {K::F10, "F10"}, {K::F11, "F11"}, {K::F12, "F12"},
    {K::PrintScreen, "PrintScreen"}, {K::ScrollLock, "ScrollLock"}, {K::Pause, "Pause"},
    {K::Insert, "Insert"}, {K::Home, "Home"}, {K::PageUp, "PageUp"}, {K::Delete, "Delete"},
    {K::End, "End"}, {K::PageDown, "PageDown"}, {K::Right, "Right"}, {K::Left, "Left"},
    {K::Down, "Down"}, {K::Up, "Up"}, {K::KeypadEnter, "KeypadEnter"},
    {K::LeftCtrl, "LeftCtrl"}, {K::LeftShift, "LeftShift"}, {K::LeftAlt, "LeftAlt"}, {K::LeftGui, "LeftGui"},
    {K::RightCtrl, "RightCtrl"}, {K::RightShift, "RightShift"}, {K::RightAlt, "RightAlt"},
    {K::RightGui, "RightGui"},
};

// Names repeat between the tables ("Left" is a key and a mouse button, "A" a key and a pad
// button), so a caller must know the kind of input before looking a name up.
constexpr std::pair<MouseButton, std::string_view> kButtons[] = {
    {MouseButton::Left, "Left"}, {MouseButton::Middle, "Middle"}, {MouseButton::Right, "Right"},
    {MouseButton::X1, "X1"},     {MouseButton::X2, "X2"},
};

// The name is what gets read back, the label is only shown: "LeftShoulder" parses, "LB" does not.
struct PadName {
  PadButton button;
  std::string_view name;
  std::string_view label;
};
using P = PadButton;
constexpr PadName kPad[] = {
    {P::A, "A", "A"}, {P::B, "B", "B"}, {P::X, "X", "X"}, {P::Y, "Y", "Y"},
    {P::Back, "Back", "BACK"}, {P::Guide, "Guide", "GUIDE"}, {P::Start, "Start", "START"},
    {P::LeftStick, "LeftStick", "L3"}, {P::RightStick, "RightStick", "R3"},
    {P::LeftShoulder, "LeftShoulder", "LB"}, {P::RightShoulder, "RightShoulder", "RB"},
    {P::DpadUp, "DpadUp", "D-PAD UP"}, {P::DpadDown, "DpadDown", "D-PAD DOWN"},
    {P::DpadLeft, "DpadLeft", "D-PAD LEFT"}, {P::DpadRight, "DpadRight", "D-PAD RIGHT"},
    {P::Misc1, "Misc1", "SHARE"}, {P::Paddle1, "Paddle1", "P1"}, {P::Paddle2, "Paddle2", "P2"},
    {P::Paddle3, "Paddle3", "P3"}, {P::Paddle4, "Paddle4", "P4"}, {P::Touchpad, "Touchpad", "TOUCHPAD"},
    {P::LeftTrigger, "LeftTrigger", "LT"}, {P::RightTrigger, "RightTrigger", "RT"},
    {P::LeftStickUp, "LeftStickUp", "L-STICK UP"}, {P::LeftStickDown, "LeftStickDown", "L-STICK DOWN"},
    {P::LeftStickLeft, "LeftStickLeft", "L-STICK LEFT"}, {P::LeftStickRight, "LeftStickRight", "L-STICK RIGHT"},
};
// Stops the build when an added pad button has no row here; a row entered twice in place of
// another would still pass.
static_assert(std::size(kPad) == kPadButtonCount);

}  // namespace

std::string_view padButtonName(PadButton button) {
  for (const PadName& p : kPad)
    if (p.button == button) return p.name;
  return {};
}

std::optional<PadButton> padButtonFromName(std::string_view name) {
  for (const PadName& p : kPad)
    if (p.name == name) return p.button;
  return std::nullopt;
}

std::string_view padButtonLabel(PadButton button) {
  for (const PadName& p : kPad)
    if (p.button == button) return p.label;
  return {};
}

std::string_view keyName(Key key) {
  for (const auto& [k, name] : kNames)
    if (k == key) return name;
  return {};
}

std::optional<Key> keyFromName(std::string_view name) {
  for (const auto& [k, n] : kNames)
    if (n == name) return k;
  // An empty name ends here too, because no row has one.
  return std::nullopt;
}

std::string_view mouseButtonName(MouseButton button) {
  for (const auto& [b, name] : kButtons)
    if (b == button) return name;
  return {};
}

std::optional<MouseButton> mouseButtonFromName(std::string_view name) {
  for (const auto& [b, n] : kButtons)
    if (n == name) return b;
  return std::nullopt;
}

}  // namespace bh::input
