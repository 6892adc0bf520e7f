#pragma once
// Keyboard and mouse play, writing the same shared input state as the touch
// controls, through the desktop bindings of the client's raw input: WASD
// move, mouse motion looks, the left button fires (held), the right button
// asks to toggle aiming, R reloads, Q or the wheel switch weapons, V or the
// middle button club (held). It plays only while the pointer is locked: an
// unlocked pointer belongs to menus and windows, and unlocking lets go of
// fire and melee and stops the axes it moved.
//
// Beside a UIInputs the two add up: the stick and look pad are read first,
// then the keys and mouse are added on top (UIInputs hands over to
// applyAxes after reading its controls). Axes are written only while keys
// or mouse move them, and once more when they stop, so a touch stick or a
// bot keeps control otherwise.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh {

class DesktopInputs : public engine::Component {
 public:
  // Look input per pixel of mouse motion. The player turns by the look
  // input times its sensitivity (3.5 degrees per sensitivity step) each
  // fixed step; this gives about 0.05 degrees per pixel at the default
  // sensitivity.
  float lookScale = 0.003f;
  // Mouse up looks down.
  bool invertLook = false;

  void onUpdate() override;
  void onDisable() override;

  // Writes the movement and look axes from keys and mouse, on top of a
  // stick or look pad that was just read (true when it was).
  void applyAxes(bool stickRead, bool padRead);

 private:
  void releaseHeld();

  engine::Vec2 lastMove_{0.f, 0.f};
  engine::Vec2 lastLook_{0.f, 0.f};
  bool firing_ = false;
  bool meleeing_ = false;
};

}  // namespace bh
