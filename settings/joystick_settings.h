#pragma once
// Applies the stick settings to the movement stick it sits on: fixed or
// floating ("joystick_static"), its drag radius ("joystick_drag_length" /
// 3.333333, in stick units) and the scale of its base and knob
// ("joystick_size" / 5). Re-applied on every settings event; the stick is
// unusable while the settings menu is open.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class TouchJoystick;
}

namespace bh {

class JoystickSettings : public engine::Component {
 public:
  // The movement stick on the same object, found when first active.
  engine::Ref<ui::TouchJoystick> joystick;
  // Where base and knob rest while the stick is fixed (stick units, local).
  engine::Vec3 staticJoystickPos{0.f, -2.5f, 0.f};

  void onStart() override;
  void onEnable() override;
  void onDisable() override;

  // The stick can be used only while the settings menu is closed.
  void SettingsEnabled(bool enabled);
  void ApplyJoystickSettings();

 private:
  engine::Subscription settingsSub_, menuSub_;
};

}  // namespace bh
