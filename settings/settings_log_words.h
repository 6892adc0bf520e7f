#pragma once
// The settings log in the player's words: its lines are short codes meant
// for the log ("field_of_view = 90", "sensitivity_reset",
// "applying_quality_settings"); the window shows a player what changed,
// named as the rows name the settings and valued as the rows show them.
#include <optional>
#include <string>
#include <string_view>

namespace bh {

struct SettingChangeWords {
  std::string setting;  // the setting as the player knows it ("Field of view")
  std::string text;     // the whole line ("Field of view: 90")
};

// The player's line for one log message, or none for the game's own
// bookkeeping (quality applied, layout refreshed) and anything unknown.
std::optional<SettingChangeWords> SettingChangeInWords(std::string_view msg);

}  // namespace bh
