#pragma once
// Keyboard, mouse and game-controller play, writing the same shared input
// state as the touch controls, through the bindings of the client's raw
// input (the player's, loaded from the settings): WASD or the left stick
// move, mouse motion or the right stick look, the left button or right
// trigger fires (held), the right button or left trigger asks to toggle
// aiming, R or X reloads, Q, the wheel or Y switch weapons, V, the middle
// button or the right shoulder club (held). The right stick has its own
// sensitivity, dead zone and response curve (settings), independent of the
// mouse sensitivity. It plays only while the pointer is locked: an
// unlocked pointer belongs to menus and windows, and unlocking lets go of
// fire and melee and stops the axes it moved.
//
// Beside a UIInputs the two add up: the stick and look pad are read first,
// then the keys and mouse are added on top (UIInputs hands over to
// applyAxes after reading its controls). Axes are written only while keys
// or mouse move them, and once more when they stop, so a touch stick or a
// bot keeps control otherwise.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace bh {

class DesktopInputs : public engine::Component {
 public:
  // Look input per pixel of mouse motion. The player turns by the look
  // input times its sensitivity (3.5 degrees per sensitivity step) each
  // fixed step; this gives about 0.05 degrees per pixel at the default
  // sensitivity.
  float lookScale = 0.003f;
  // Mouse up looks down (the "invert_look" setting does the same).
  bool invertLook = false;
  // The right stick at full deflection turns this many degrees per fixed
  // step at the default controller sensitivity (200 degrees a second).
  float padTurnPerStep = 4.f;

  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

  // Writes the movement and look axes from keys and mouse, on top of a
  // stick or look pad that was just read (true when it was).
  void applyAxes(bool stickRead, bool padRead);

 private:
  void releaseHeld();
  void readSettings();
  engine::Vec2 padLook() const;

  engine::Subscription settingsSub_;
  bool invertSetting_ = false;
  float padSensitivity_ = 1.f;  // controller sensitivity / mouse sensitivity, in look units
  float deadZone_ = 0.15f;
  float curve_ = 2.f;
  engine::Vec2 lastMove_{0.f, 0.f};
  engine::Vec2 lastLook_{0.f, 0.f};
  bool firing_ = false;
  bool meleeing_ = false;
};

}  // namespace bh
