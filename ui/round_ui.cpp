/*
 * Keeps one HUD text in step with the current round and the stored HUD colour. Round and
 * visibility are polled in onUpdate and written only on a change, while the colour is read on a
 * settings save through a subscription that lives from onEnable to onDisable.
 */
#include "ui/round_ui.h"

#include <algorithm>
#include <string>

#include "core/list.h"
#include "core/robot_controller.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/ui/text.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "ui/ui_controller.h"

namespace bh {

void RoundUI::onEnable() {
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplySettings(); });
  // A save made while this was disabled was not heard, so the colour is read again here.
  ApplySettings();
}

void RoundUI::onDisable() { settingsSub_.reset(); }

void RoundUI::ApplySettings() {
  ui::Text* text = roundText.get();
  if (!text) return;
  const std::int32_t index = UPlayerPrefs::GetInt(context(), SettingsList::hud_color_key);
  text->setColor(List::HudColor(index));
}

void RoundUI::onUpdate() {
  ui::Text* text = roundText.get();
  if (!text) return;
  // Under the scoreboard while the options panel is open: out of the way.
  const bool shown = !UIController::OptionsEnabled(context());
  if (text->gameObject().activeSelf() != shown) text->gameObject().setActive(shown);
  const std::string value = "ROUND " + std::to_string(std::max(1, RobotController::CurrentRound(context())));
  if (text->text() != value) text->setText(value);
}

}  // namespace bh
