#pragma once
// The desktop bindings: one table from physical inputs to named actions, so
// the game asks for "Reload" rather than for R, and the table can become a
// setting later (sources print and parse as "Key:R", "Mouse:Left", "Wheel:Up").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/keys.h"

namespace bh::input {

struct InputSource {
  enum class Kind { Key, Mouse, WheelUp, WheelDown, Pad };
  Kind kind = Kind::Key;
  std::uint16_t code = 0;  // the Key, MouseButton or PadButton value

  static InputSource key(Key k) { return {Kind::Key, static_cast<std::uint16_t>(k)}; }
  static InputSource mouse(MouseButton b) { return {Kind::Mouse, static_cast<std::uint16_t>(b)}; }
  static InputSource wheelUp() { return {Kind::WheelUp, 0}; }
  static InputSource wheelDown() { return {Kind::WheelDown, 0}; }
  static InputSource pad(PadButton b) { return {Kind::Pad, static_cast<std::uint16_t>(b)}; }
  bool isPad() const { return kind == Kind::Pad; }
  friend bool operator==(const InputSource&, const InputSource&) = default;
};

std::string describe(const InputSource& source);
std::optional<InputSource> parseSource(std::string_view text);
// What the player reads: "E", "LEFT MOUSE", "WHEEL UP", "RT".
std::string label(const InputSource& source);

// Action names of the game's desktop controls.
namespace actions {
inline constexpr std::string_view kMoveForward = "MoveForward";
inline constexpr std::string_view kMoveBack = "MoveBack";
inline constexpr std::string_view kMoveLeft = "MoveLeft";
inline constexpr std::string_view kMoveRight = "MoveRight";
inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kAim = "Aim";
inline constexpr std::string_view kReload = "Reload";
inline constexpr std::string_view kSwitchWeapon = "SwitchWeapon";
inline constexpr std::string_view kMelee = "Melee";
inline constexpr std::string_view kInteract = "Interact";            // E: virtual click at the screen centre
inline constexpr std::string_view kRevive = "Revive";                // F, held
inline constexpr std::string_view kTogglePointerLock = "TogglePointerLock";  // F1
inline constexpr std::string_view kChat = "Chat";                    // T
inline constexpr std::string_view kCancel = "Cancel";                // Escape
inline constexpr std::string_view kSubmit = "Submit";                // Return, keypad Enter
// Moving the focus between the buttons of menus and windows with a pad
// (d-pad or left stick), pressing the focused one, going back.
inline constexpr std::string_view kMenuUp = "MenuUp";
inline constexpr std::string_view kMenuDown = "MenuDown";
inline constexpr std::string_view kMenuLeft = "MenuLeft";
inline constexpr std::string_view kMenuRight = "MenuRight";
inline constexpr std::string_view kMenuAccept = "MenuAccept";
inline constexpr std::string_view kMenuBack = "MenuBack";
}  // namespace actions

struct Binding {
  std::string action;
  InputSource source;
};

class Bindings {
 public:
  // WASD move, left button fire, right button aim, R reload, Q or the wheel
  // switch, V or the middle button melee, E interact, F1 pointer lock,
  // T chat, Escape cancel, Return or keypad Enter submit. The mouse's
  // motion is the look input and needs no binding. A game controller:
  // right trigger fires, left trigger aims, X reloads, Y switches, right
  // shoulder or right stick click melee, A uses (held for upgrades), left
  // shoulder revives (held), Start is cancel; in menus the d-pad or left
  // stick moves the focus, A presses, B goes back. The sticks move and
  // look as axes (InputState::stick).
  static Bindings desktopDefaults();
  // The defaults of one action (empty for an unknown one).
  static std::vector<InputSource> defaultsFor(std::string_view action);

  // Adds a source to an action (an action may have several; the same
  // source may serve several actions). Binding a pair twice keeps one.
  void bind(std::string_view action, InputSource source);
  void unbind(std::string_view action, InputSource source);
  void unbindAll(std::string_view action);

  std::vector<InputSource> sourcesFor(std::string_view action) const;
  const std::vector<Binding>& all() const { return bindings_; }
  // Takes the other table's bindings (its own revision still grows).
  void assign(const Bindings& other) {
    bindings_ = other.bindings_;
    ++revision_;
  }
  // Grows with every change (readers that cache a label compare it).
  std::uint64_t revision() const { return revision_; }

 private:
  std::vector<Binding> bindings_;
  std::uint64_t revision_ = 0;
};

}  // namespace bh::input
