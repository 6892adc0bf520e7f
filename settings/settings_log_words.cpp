/*
 * Turns a log code into the line a player reads. SettingChangeInWords splits the message into a
 * logged name and either a reset suffix or a value, looks the name up in kNames, and lets
 * valueInWords format the value by the kind stored there. A message that fails one of these steps
 * gives no line, which is how bookkeeping messages drop out of the label.
 */
#include "settings/settings_log_words.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "settings/settings_applier.h"
#include "settings/settings_ui_controller.h"

namespace bh {

namespace {

using UI = SettingsUIController;

enum class Shown { Number, OnOff, Texture, AntiAliasing, Shadows, Resolution };

struct Name {
  std::string_view logged;  // the name the controller logs
  std::string_view words;
  Shown shown;
};

// The logged name must match the message exactly, as find neither trims nor folds case. The words
// are also the key by which SettingsLog::PlayerText keeps one line per setting, so two entries
// need different words.
constexpr std::array<Name, 20> kNames{{
    {"sensitivity", "Sensitivity", Shown::Number},
    {"sensitivity_aiming", "Aiming sensitivity", Shown::Number},
    {"joystick_size", "Joystick size", Shown::Number},
    {"joystick_drag_length", "Joystick drag length", Shown::Number},
    {"joystick_static", "Static joystick", Shown::OnOff},
    {"field_of_view", "Field of view", Shown::Number},
    {"field_of_view_scaling", "Aiming zoom", Shown::OnOff},
    {"texture_quality", "Texture quality", Shown::Texture},
    {"target_fps", "Target FPS", Shown::Number},
    {"anisotropic_filtering", "Anisotropic filtering", Shown::OnOff},
    {"render_resolution", "Resolution", Shown::Resolution},
    {"msaa", "Anti-aliasing", Shown::AntiAliasing},
    {"realtime_shadows", "Realtime shadows", Shown::Shadows},
    {"fps_counter", "FPS counter", Shown::OnOff},
    {"local_time_ingame", "Local time", Shown::OnOff},
    {"player_indicators", "Player indicators", Shown::OnOff},
    {"invert_look", "Invert look", Shown::OnOff},
    {"controller_sensitivity", "Controller sensitivity", Shown::Number},
    {"controller_dead_zone", "Controller dead zone", Shown::Number},
    {"controller_response_curve", "Controller response curve", Shown::Number},
}};

const Name* find(std::string_view logged) {
  for (const Name& n : kNames)
    if (n.logged == logged) return &n;
  return nullptr;
}

std::optional<int> toInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing characters: "90" parses, while "90.5" stops at the point and
  // gives nothing, as do an empty text and a number too big for int.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> valueInWords(Shown shown, std::string_view value) {
  if (shown == Shown::OnOff) {
    if (value == "True") return UI::OnOff(true);
    if (value == "False") return UI::OnOff(false);
    return std::nullopt;
  }
  const std::optional<int> v = toInt(value);
  if (!v) return std::nullopt;
  switch (shown) {
    case Shown::Number: return std::to_string(*v);
    case Shown::Texture: return UI::TextureQualityName(*v);
    case Shown::AntiAliasing: return UI::AntiAliasingName(*v);
    case Shown::Shadows: return UI::ShadowsName(*v);
    case Shown::Resolution: {
      // The share of the screen's own size the game is drawn at.
      const auto size = SettingsApplier::renderResolutionFor(*v, {1000, 1000});
      if (!size) return std::nullopt;
      // With a screen 1000 wide, x counts tenths of a percent: 750 reads as "75%" and 667 as
      // "66.7%", since {:g} drops trailing zeros.
      return fmt::format("{:g}% of the screen", size->x / 10.0);
    }
    case Shown::OnOff: break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SettingChangeWords> SettingChangeInWords(std::string_view msg) {
  constexpr std::string_view kReset = "_reset";
  // Tested first because a reset carries no value: "sensitivity_reset" loses its last 6 characters
  // and is looked up as "sensitivity".
  if (msg.ends_with(kReset)) {
    const Name* name = find(msg.substr(0, msg.size() - kReset.size()));
    if (!name) return std::nullopt;
    return SettingChangeWords{std::string(name->words), std::string(name->words) + ": back to the default"};
  }
  constexpr std::string_view kIs = " = ";
  const std::size_t is = msg.find(kIs);
  if (is == std::string_view::npos) return std::nullopt;
  const Name* name = find(msg.substr(0, is));
  if (!name) return std::nullopt;
  // In "field_of_view = 90" the separator is found at 13, so the value starts at 16.
  const std::optional<std::string> value = valueInWords(name->shown, msg.substr(is + kIs.size()));
  if (!value) return std::nullopt;
  return SettingChangeWords{std::string(name->words), std::string(name->words) + ": " + *value};
}

}  // namespace bh
