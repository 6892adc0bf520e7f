/*
 * Applies player setting changes to the preferences store and tells the rest of the client about
 * them. The Change operations pass a catalogue range and default to two shared helpers, which
 * write the value, log it where a name is given, and raise one event held per game context.
 * Listeners get no payload and have to read the store themselves, so a write must come before its
 * event. On start the component looks for a layout editor on its own object, then fills in
 * defaults for an installation whose first-run flags are unset.
 */
#include "settings/settings_controller.h"

#include <string>

#include "core/client_stores.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "settings/button_layout.h"
#include "settings/button_layout_editor.h"
#include "settings/screen.h"
#include "settings/settings_list.h"
#include "settings/settings_log.h"

namespace bh {

namespace {

using L = SettingsList;

// Spells the value as a word, since std::to_string on a bool would log 1 or 0.
std::string boolText(bool value) { return value ? "True" : "False"; }

}  // namespace

// The event lives in the context and not in a component, so listeners can subscribe without
// holding a controller.
SettingsController::Shared& SettingsController::shared(engine::GameContext& context) {
  return context.state<Shared>();
}

// An empty reference gives null here as well, because dynamic_cast of a null pointer is null;
// callers must test the result.
ButtonLayoutEditor* SettingsController::buttonLayoutEditor() const {
  return dynamic_cast<ButtonLayoutEditor*>(buttonSettings.get());
}

std::int32_t SettingsController::WrapStep(std::int32_t value, std::int64_t step, std::int32_t min,
                                          std::int32_t max) {
  // The sum is made in 64 bits so that a value near the int32 limits cannot overflow before the
  // range checks.
  const std::int64_t v = static_cast<std::int64_t>(value) + step;
  // The overshoot is dropped, not carried over: in the range 1 to 10, 9 + 3 gives 1, not 2. A
  // stored value already outside the range also lands on an end at the next step.
  if (v > max) return min;
  if (v < min) return max;
  return static_cast<std::int32_t>(v);
}

std::int32_t SettingsController::WrapIndex(std::int32_t current, std::int64_t towards, std::int32_t count) {
  // An empty table would otherwise mean a modulo by zero.
  if (count <= 0) return 0;
  const std::int64_t n = count;
  // C++ remainders keep the sign of the dividend, hence the added n: with 8 entries, 0 stepped by
  // -1 gives -1, then 7. Reducing towards first keeps the sum small for any 64-bit step.
  return static_cast<std::int32_t>(((static_cast<std::int64_t>(current) + towards % n) % n + n) % n);
}

void SettingsController::StoreDefaultButtonLayout(engine::GameContext& context) {
  ButtonLayout::storeDefaults(context);
}

// ---- the change operations ----------------------------------------------

void SettingsController::stepInt(std::string_view key, std::int32_t min, std::int32_t max,
                                 std::int32_t defaultValue, int i, std::string_view logName,
                                 std::string_view resetLog) {
  engine::GameContext& ctx = context();
  if (i == 0) {
    UPlayerPrefs::SetInt(ctx, key, defaultValue);
    // The text is logged as given, without a value; with an empty resetLog a reset leaves no log
    // line.
    if (!resetLog.empty()) SettingsLog::AddLogMsg(ctx, std::string(resetLog));
  } else {
    // The step starts from the stored value, so repeated calls build on each other.
    UPlayerPrefs::SetInt(ctx, key, WrapStep(UPlayerPrefs::GetInt(ctx, key), i, min, max));
    if (!logName.empty())
      SettingsLog::AddLogMsg(ctx, std::string(logName) + " = " + std::to_string(UPlayerPrefs::GetInt(ctx, key)));
  }
  SaveNewSettings();
}

// Only zero or non-zero matters in i: 1, -1 and 2 each flip the value once. A reset is not logged.
void SettingsController::toggleBool(std::string_view key, bool defaultValue, int i, std::string_view logName) {
  engine::GameContext& ctx = context();
  if (i == 0) {
    UPlayerPrefs::SetBool(ctx, key, defaultValue);
  } else {
    UPlayerPrefs::SetBool(ctx, key, !UPlayerPrefs::GetBool(ctx, key));
    if (!logName.empty())
      SettingsLog::AddLogMsg(ctx, std::string(logName) + " = " + boolText(UPlayerPrefs::GetBool(ctx, key)));
  }
  SaveNewSettings();
}

// Together with the aiming variant this is the only operation that passes a reset text, so putting
// it back to default is logged too.
void SettingsController::ChangeSensitivity(int i) {
  stepInt(L::sensitivity_key, L::sensitivity_min, L::sensitivity_max, L::sensitivity_default, i, "sensitivity",
          "sensitivity_reset");
}
void SettingsController::ChangeSensitivityAiming(int i) {
  stepInt(L::sensitivity_aiming_key, L::sensitivity_aiming_min, L::sensitivity_aiming_max,
          L::sensitivity_aiming_default, i, "sensitivity_aiming", "sensitivity_aiming_reset");
}
void SettingsController::ChangeJoystickSize(int i) {
  stepInt(L::joystick_size_key, L::joystick_size_min, L::joystick_size_max, L::joystick_size_default, i,
          "joystick_size");
}
void SettingsController::ChangeJoystickDragLength(int i) {
  stepInt(L::joystick_drag_length_key, L::joystick_drag_length_min, L::joystick_drag_length_max,
          L::joystick_drag_length_default, i, "joystick_drag_length");
}
void SettingsController::ChangeFieldOfView(int i) {
  stepInt(L::field_of_view_key, L::field_of_view_min, L::field_of_view_max, L::field_of_view_default, i,
          "field_of_view");
}
void SettingsController::ChangeTextureQuality(int i) {
  stepInt(L::tex_quality_key, L::texture_quality_min, L::texture_quality_max, L::texture_quality_default, i,
          "texture_quality");
}
void SettingsController::ChangeTargetFps(int i) {
  stepInt(L::target_fps_key, L::target_fps_min, L::target_fps_max, L::target_fps_default, i, "target_fps");
}
void SettingsController::ChangeResolution(int i) {
  stepInt(L::resolution_key, L::resolution_min, L::resolution_max, L::resolution_default, i, "render_resolution");
}
// The log name is free text and need not equal the storage key: this one logs as msaa.
void SettingsController::ChangeAA(int i) { stepInt(L::aa_key, L::aa_min, L::aa_max, L::aa_default, i, "msaa"); }
void SettingsController::ChangeRealtimeShadows(int i) {
  stepInt(L::realtime_shadows_key, L::realtime_shadows_min, L::realtime_shadows_max, L::realtime_shadows_default, i,
          "realtime_shadows");
}
// The empty log name keeps both steps and resets out of the settings log.
void SettingsController::ChangeHUDColor(int i) {
  stepInt(L::hud_color_key, L::hud_color_min, L::hud_color_max, L::hud_color_default, i, {});
}
void SettingsController::ChangeAmmoCountSize(int i) {
  stepInt(L::ammo_count_size_key, L::ammo_count_size_min, L::ammo_count_size_max, L::ammo_count_size_default, i, {});
}
// Wrapping applies to volumes too: 18 stepped by 5 passes the maximum of 20 and lands on -50, the
// quiet end.
void SettingsController::ChangeMasterVolume(int i) {
  stepInt(L::master_volume_key, L::master_volume_min, L::master_volume_max, L::master_volume_default, i, {});
}
void SettingsController::ChangeMusicVolume(int i) {
  stepInt(L::music_volume_key, L::music_volume_min, L::music_volume_max, L::music_volume_default, i, {});
}
void SettingsController::ChangeEffectsVolume(int i) {
  stepInt(L::effects_volume_key, L::effects_volume_min, L::effects_volume_max, L::effects_volume_default, i, {});
}

void SettingsController::ChangeStaticJoystick(int i) {
  toggleBool(L::joystick_static_key, L::joystick_static_default, i, "joystick_static");
}
void SettingsController::ChangeFieldOfViewScaling(int i) {
  toggleBool(L::field_of_view_ads_scaling_key, L::field_of_view_ads_scaling_default, i, "field_of_view_scaling");
}
void SettingsController::ChangeAnisotropicFiltering(int i) {
  toggleBool(L::anisotropic_filtering_key, L::anisotropic_filtering_default, i, "anisotropic_filtering");
}
void SettingsController::ChangeFpsCounter(int i) {
  toggleBool(L::fps_counter_key, L::fps_counter_default, i, "fps_counter");
}
void SettingsController::ChangeLocalTime(int i) {
  toggleBool(L::local_time_key, L::local_time_default, i, "local_time_ingame");
}
void SettingsController::ChangePlayerIndicators(int i) {
  toggleBool(L::player_indicators_key, L::player_indicators_default, i, "player_indicators");
}
void SettingsController::ChangeMute(int i) { toggleBool(L::mute_key, L::mute_default, i, {}); }

// Zero is no reset here, unlike in the other operations: it keeps a valid index and still raises
// the event. From 7, a step of 1 wraps to 0.
void SettingsController::ChangePlayerColor(int towards) {
  const auto count = static_cast<std::int32_t>(L::button_colors.size());
  SetPlayerColor(WrapIndex(GetInt(L::player_color_key), towards, count));
}

// The id is stored as given, so a direct caller must keep it within the colour tables, 0 to 7.
void SettingsController::SetPlayerColor(int id) {
  SetInt(L::player_color_key, id);
  SaveNewSettings();
}

void SettingsController::SaveNewSettings() {
  Shared& s = shared(context());
  if (s.onSaveSettings.hasSubscribers()) s.onSaveSettings.raise();
}

// ---- pass-throughs --------------------------------------------------------

std::int32_t SettingsController::GetInt(std::string_view key) const { return UPlayerPrefs::GetInt(context(), key); }
// The setters only write; a caller that wants listeners to notice must follow with
// SaveNewSettings.
void SettingsController::SetInt(std::string_view key, std::int32_t value) {
  UPlayerPrefs::SetInt(context(), key, value);
}
bool SettingsController::GetBool(std::string_view key) const { return UPlayerPrefs::GetBool(context(), key); }
void SettingsController::SetBool(std::string_view key, bool value) { UPlayerPrefs::SetBool(context(), key, value); }
float SettingsController::GetFloat(std::string_view key) const { return UPlayerPrefs::GetFloat(context(), key); }
void SettingsController::SetFloat(std::string_view key, float value) {
  UPlayerPrefs::SetFloat(context(), key, value);
}

// ---- first run ------------------------------------------------------------

void SettingsController::onStart() {
  // Cleared first so that a start which finds no editor does not keep an earlier reference.
  buttonSettings = {};
  for (const auto& c : gameObject().components()) {
    if (dynamic_cast<ButtonLayoutEditor*>(c.get()) && !c->destroyed()) {
      buttonSettings = engine::makeRef(c.get());
      break;
    }
  }
  // Must follow the search above, because resetting the button layout depends on whether an editor
  // was found.
  runFirstRunInitialisation();
}

void SettingsController::runFirstRunInitialisation() {
  // Read before the passes below set the flags; afterwards both would be true and the log would
  // not be started.
  const bool firstRun = !GetBool(not_first_time_key) || !GetBool(not_first_time_two_key);
  if (!GetBool(not_first_time_key)) {
    SetBool(not_first_time_key, true);
    // Comes before the first Change call, since each of those raises the event and a listener may
    // derive the render resolution from the native size.
    rememberNativeScreenSize();

    ChangeSensitivity(0);
    ChangeSensitivityAiming(0);
    ChangeJoystickSize(0);
    ChangeJoystickDragLength(0);
    ChangeStaticJoystick(0);
    ChangeFieldOfView(0);
    ChangeFieldOfViewScaling(0);
    ChangeTextureQuality(0);
    ChangeTargetFps(0);
    ChangeAnisotropicFiltering(0);
    ChangeResolution(0);
    ChangeAA(0);
    ChangeRealtimeShadows(0);
    ChangeFpsCounter(0);
    ChangeLocalTime(0);
    ChangePlayerIndicators(0);

    resetButtonLayout();
    // SetInt raises nothing, so each of these direct writes is paired with a SaveNewSettings;
    // SetPlayerColor raises the event itself.
    SetInt(L::button_color_key, L::button_color_default);
    SaveNewSettings();
    SetInt(L::button_frame_key, L::button_frame_default);
    SaveNewSettings();
    SetPlayerColor(first_run_player_color);
    SetInt(L::button_opacity_key, L::button_opacity_default);
    SaveNewSettings();
    SetBool(L::show_button_text_key, L::show_button_text_default);
    SaveNewSettings();
  }
  // A separate flag lets an installation that already passed the first block receive just these
  // two defaults and keep its other settings.
  if (!GetBool(not_first_time_two_key)) {
    SetBool(not_first_time_two_key, true);
    ChangeHUDColor(0);
    ChangeAmmoCountSize(0);
  }
  // The defaults just written are the game's, not changes the player made.
  if (firstRun) SettingsLog::StartPlayerLog(context());
}

void SettingsController::rememberNativeScreenSize() {
  store::PlainPrefs* plain = clientStores(context()).plainPrefs();
  if (!plain) {
    log().error("SettingsController: the plain preferences store is not open; the native screen size is not kept");
    return;
  }
  // A non-zero width means the size was kept before, and it is not overwritten by a later screen
  // size. Zero can stand for "not stored" because Screen never goes below one pixel.
  if (plain->getInt(screen_width_original_key).value_or(0) != 0) return;
  const Screen& screen = Screen::of(context());
  plain->setInt(screen_width_original_key, screen.width());
  plain->setInt(screen_height_original_key, screen.height());
}

// With an editor present the reset is left wholly to it; otherwise the defaults go straight to the
// store and the event is raised here.
void SettingsController::resetButtonLayout() {
  if (ButtonLayoutEditor* editor = buttonLayoutEditor()) {
    editor->ResetButtonTransforms();
    return;
  }
  StoreDefaultButtonLayout(context());
  SaveNewSettings();
}

}  // namespace bh
