#include "settings/joystick_settings.h"

#include "core/menu_windows.h"
#include "core/uplayer_prefs.h"
#include "platform/ui/touch_joystick.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh {

using S = SettingsList;

void JoystickSettings::onStart() {
  if (!joystick) joystick = engine::makeRef(getComponent<ui::TouchJoystick>());
  if (!joystick) log().warning("JoystickSettings could not find the stick on {}", gameObject().name());
  ApplyJoystickSettings();
}

void JoystickSettings::onEnable() {
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplyJoystickSettings(); });
  menuSub_ = MenuWindows::shared(context()).onEnableSettingsMenu.subscribe([this](bool open) { SettingsEnabled(open); });
  // A stick made while the menu is already open (a HUD of a match that
  // starts under it) waits for it to close as well.
  if (ui::TouchJoystick* stick = joystick.get()) stick->setUsable(!MenuWindows::shared(context()).settingsMenuOpen);
}

void JoystickSettings::onDisable() {
  settingsSub_.reset();
  menuSub_.reset();
}

void JoystickSettings::SettingsEnabled(bool enabled) {
  if (ui::TouchJoystick* stick = joystick.get()) stick->setUsable(!enabled);
}

void JoystickSettings::ApplyJoystickSettings() {
  ui::TouchJoystick* stick = joystick.get();
  if (!stick) return;
  engine::GameContext& ctx = context();
  const float size = static_cast<float>(UPlayerPrefs::GetInt(ctx, S::joystick_size_key));
  const float drag = static_cast<float>(UPlayerPrefs::GetInt(ctx, S::joystick_drag_length_key));
  const bool fixed = UPlayerPrefs::GetBool(ctx, S::joystick_static_key);

  // Fixed: it stays where it rests and shows; floating: it centres where
  // the finger lands and hides until then.
  stick->setSnapsToFinger(!fixed);
  stick->setHidesWhenNotTouched(!fixed);
  stick->setRestPosition({staticJoystickPos.x, staticJoystickPos.y});
  stick->setBaseVisible(true);
  stick->setKnobVisible(true);
  stick->setDragRadius(drag / 3.333333f);
  stick->setBaseScale(size / 5.f);
  stick->setKnobScale(size / 5.f);
}

}  // namespace bh
