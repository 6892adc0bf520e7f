/*
 * Writes the time into a HUD text on a repeating timer, while the text's visibility follows a
 * saved setting. Both the timer and the settings subscription last from onEnable to onDisable.
 */
#include "ui/clock_ui.h"

#include <ctime>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/ui/text.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "ui/ui_controller.h"

namespace bh {

ClockUI::LocalTime ClockUI::DeviceLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min};
}

std::string ClockUI::Format(LocalTime time) {
  return std::to_string(time.hour) + ":" + (time.minute < 10 ? "0" : "") + std::to_string(time.minute);
}

void ClockUI::onEnable() {
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplySetting(); });
  ApplySetting();
  // The timer first fires after a full interval, so the text is filled once by hand.
  ShowTime();
  refresh_ = invokeRepeating([this] { ShowTime(); }, refreshSeconds, refreshSeconds);
}

void ClockUI::onDisable() {
  settingsSub_.reset();
  cancelInvoke(refresh_);
}

void ClockUI::ShowTime() {
  if (ui::Text* text = clockText.get(); text && localTime) text->setText(Format(localTime()));
}

void ClockUI::ApplySetting() {
  ui::Text* text = clockText.get();
  if (!text) return;
  const bool on = UPlayerPrefs::GetBool(context(), SettingsList::local_time_key);
  // The options panel is looked at when this runs, on enabling and on each save; the refresh timer
  // does not check it.
  text->gameObject().setActive(on && !UIController::OptionsEnabled(context()));
}

}  // namespace bh
