#pragma once
// Physical keys (by position, not by layout: WASD stays WASD on AZERTY) and
// mouse buttons. Key values are USB HID usage ids, the same numbers SDL
// uses for its scancodes, so any key SDL reports can be stored.
#include <cstdint>
#include <optional>
#include <string_view>

namespace bh::input {

enum class Key : std::uint16_t {
  Unknown = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num1 = 30, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, Num0,
  Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44,
  Minus = 45, Equals = 46, LeftBracket = 47, RightBracket = 48, Backslash = 49,
  Semicolon = 51, Apostrophe = 52, Grave = 53, Comma = 54, Period = 55, Slash = 56, CapsLock = 57,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PrintScreen = 70, ScrollLock = 71, Pause = 72, Insert = 73, Home = 74, PageUp = 75,
  Delete = 76, End = 77, PageDown = 78, Right = 79, Left = 80, Down = 81, Up = 82,
  KeypadEnter = 88,
  LeftCtrl = 224, LeftShift = 225, LeftAlt = 226, LeftGui = 227,
  RightCtrl = 228, RightShift = 229, RightAlt = 230, RightGui = 231,
};
inline constexpr int kKeyCount = 512;

enum class MouseButton : std::uint8_t { Left = 1, Middle = 2, Right = 3, X1 = 4, X2 = 5 };
inline constexpr int kMouseButtonCount = 6;  // index 0 unused

// Game-controller buttons in SDL's game-controller layout (an Xbox pad's
// names: A is the bottom face button on any pad the mapping database
// knows), then the two triggers and the left stick's four directions as
// buttons, so they can be bound like keys.
enum class PadButton : std::uint8_t {
  A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
  LeftTrigger, RightTrigger, LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight,
};
inline constexpr int kPadButtonCount = 27;
inline constexpr int kPadSdlButtonCount = 21;  // A .. Touchpad come from SDL as buttons

// Names for settings and messages ("W", "F1", "Escape"); nullopt/empty for
// keys without a name here.
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);
std::string_view mouseButtonName(MouseButton button);
std::optional<MouseButton> mouseButtonFromName(std::string_view name);
std::string_view padButtonName(PadButton button);   // "A", "RightTrigger", "DpadUp"
std::optional<PadButton> padButtonFromName(std::string_view name);
// What a prompt shows for a pad button: "A", "RT", "LB", "R3", "D-PAD UP".
std::string_view padButtonLabel(PadButton button);

}  // namespace bh::input
