// SettingsController over a real encrypted store: the wrap rule, resets,
// toggles, the exact settings-log lines, the player colour and the first run.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/client_stores.h"
#include "core/uplayer_prefs.h"
#include "settings/button_layout_editor.h"
#include "settings/screen.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_log.h"
#include "tests/settings/settings_fixture.h"

namespace bh {
namespace {

using L = SettingsList;
using Op = void (SettingsController::*)(int);
using Strings = std::vector<std::string>;

// Runs the settings operations against a real store and checks the value read back, the number of
// save events and the recent log lines. Tests of single operations use controller(), which marks
// the three first-run stages as done before the component starts; tests of the first run call
// startController() with the flags they want already stored. Both routes share one subscription,
// so events counts what startup raises as well as later changes. Start values are mostly written
// straight into the store, because the operations read their starting point from there.
class SettingsControllerTest : public testing::StoreFixture {
 protected:
  // A settings object that has already run its first-run initialisation
  // (as every start after the first one does), with the event counted.
  SettingsController& controller() {
    // Created on first use and then reused. The three flags must be stored before
    // startController() steps the context; left unset, startup would store defaults, raise events
    // and log two reset lines, upsetting the counts the tests start from.
    if (!controller_) {
      UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_key, true);
      UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_two_key, true);
      UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_three_key, true);
      controller_ = &startController();
    }
    return *controller_;
  }
  SettingsController& startController() {
    auto& c = ctx->createObject("Settings").addComponent<SettingsController>();
    // Subscribes before the step because the first run raises its events during it: a fresh
    // install is expected to have counted 28 when this method returns.
    subscription_ = SettingsController::shared(*ctx).onSaveSettings.subscribe([this] { ++events; });
    ctx->step();
    return c;
  }
  Strings logged() const { return SettingsLog::shared(*ctx).msgs; }
  int getInt(std::string_view key) { return UPlayerPrefs::GetInt(*ctx, key); }
  bool getBool(std::string_view key) { return UPlayerPrefs::GetBool(*ctx, key); }

  // Runs on for the whole test, across restart() too, so checks compare with an earlier reading or
  // set it back to zero first.
  int events = 0;

 private:
  // Null until controller() is first called. It points into the current context and restart() does
  // not clear it, so a test that restarts must use startController().
  SettingsController* controller_ = nullptr;
  engine::Subscription subscription_;
};

struct StepCase {
  const char* what;
  Op op;
  std::string_view key;
  int stored;
  int step;
  int expected;
};

// Passing either end lands on the opposite end, however far past it the sum goes. Field of view 20
// - 5 = 15 is under the minimum and gives 130; sensitivity 9 + 3 = 12 is over the maximum of 10
// and gives 1, not 2. A sum equal to the maximum, 9 + 1 = 10, stays.
TEST_F(SettingsControllerTest, SteppingWrapsToTheFarEndOfTheRange) {
  // Rows may share a key, as the sensitivity rows do, since each writes its own start value first.
  // The INT_MAX and INT_MIN rows need the sum formed without int overflow: 2147483647 + 1 must
  // count as over the top and give 1.
  const StepCase cases[] = {
      {"fps over the top", &SettingsController::ChangeTargetFps, L::target_fps_key, 240, 15, 15},
      {"fps inside", &SettingsController::ChangeTargetFps, L::target_fps_key, 60, 15, 75},
      {"fov under the bottom", &SettingsController::ChangeFieldOfView, L::field_of_view_key, 20, -5, 130},
      {"master below -50", &SettingsController::ChangeMasterVolume, L::master_volume_key, -45, -10, 20},
      {"music at -50 down", &SettingsController::ChangeMusicVolume, L::music_volume_key, -50, -1, 20},
      {"effects at 20 up", &SettingsController::ChangeEffectsVolume, L::effects_volume_key, 20, 1, -50},
      {"sensitivity overshoots to min, not max", &SettingsController::ChangeSensitivity, L::sensitivity_key, 9, 3, 1},
      {"sensitivity exactly max", &SettingsController::ChangeSensitivity, L::sensitivity_key, 9, 1, 10},
      {"aiming sensitivity down from 1", &SettingsController::ChangeSensitivityAiming, L::sensitivity_aiming_key, 1,
       -1, 10},
      {"joystick size down from 0", &SettingsController::ChangeJoystickSize, L::joystick_size_key, 0, -1, 10},
      {"drag length", &SettingsController::ChangeJoystickDragLength, L::joystick_drag_length_key, 10, 1, 1},
      {"texture quality", &SettingsController::ChangeTextureQuality, L::tex_quality_key, 4, 1, 1},
      {"resolution", &SettingsController::ChangeResolution, L::resolution_key, 0, -1, 4},
      {"anti-aliasing", &SettingsController::ChangeAA, L::aa_key, 3, 1, 0},
      {"shadows", &SettingsController::ChangeRealtimeShadows, L::realtime_shadows_key, 2, 2, 4},
      {"hud colour", &SettingsController::ChangeHUDColor, L::hud_color_key, 8, 1, 0},
      {"ammo counter size", &SettingsController::ChangeAmmoCountSize, L::ammo_count_size_key, 300, 10, 0},
      {"a step larger than the range", &SettingsController::ChangeAA, L::aa_key, 1, -1000, 3},
      {"out of range stored, stepped back in", &SettingsController::ChangeTargetFps, L::target_fps_key, 1000, -1, 15},
      {"largest int stored does not overflow", &SettingsController::ChangeSensitivity, L::sensitivity_key, INT_MAX, 1,
       1},
      {"smallest int stored does not overflow", &SettingsController::ChangeSensitivity, L::sensitivity_key, INT_MIN,
       -1, 10},
  };
  SettingsController& c = controller();
  for (const StepCase& k : cases) {
    UPlayerPrefs::SetInt(*ctx, k.key, k.stored);
    const int before = events;
    (c.*k.op)(k.step);
    EXPECT_EQ(getInt(k.key), k.expected) << k.what;
    EXPECT_EQ(events, before + 1) << k.what << ": one settings event per change";
  }
}

struct ResetCase {
  Op op;
  std::string_view key;
  int defaultValue;
};

TEST_F(SettingsControllerTest, StepZeroResetsToTheCatalogueDefault) {
  // The expected values are written out as numbers, while expectEveryDefault() compares with the
  // SettingsList constants, so changing one of these defaults means changing this table as well.
  const ResetCase ints[] = {
      {&SettingsController::ChangeSensitivity, L::sensitivity_key, 5},
      {&SettingsController::ChangeSensitivityAiming, L::sensitivity_aiming_key, 3},
      {&SettingsController::ChangeJoystickSize, L::joystick_size_key, 5},
      {&SettingsController::ChangeJoystickDragLength, L::joystick_drag_length_key, 5},
      {&SettingsController::ChangeFieldOfView, L::field_of_view_key, 70},
      {&SettingsController::ChangeTextureQuality, L::tex_quality_key, 4},
      {&SettingsController::ChangeTargetFps, L::target_fps_key, 60},
      {&SettingsController::ChangeResolution, L::resolution_key, 3},
      {&SettingsController::ChangeAA, L::aa_key, 0},
      {&SettingsController::ChangeRealtimeShadows, L::realtime_shadows_key, 0},
      {&SettingsController::ChangeHUDColor, L::hud_color_key, 0},
      {&SettingsController::ChangeAmmoCountSize, L::ammo_count_size_key, 180},
      {&SettingsController::ChangeMasterVolume, L::master_volume_key, 0},
      {&SettingsController::ChangeMusicVolume, L::music_volume_key, 0},
      {&SettingsController::ChangeEffectsVolume, L::effects_volume_key, 0},
  };
  const ResetCase bools[] = {
      {&SettingsController::ChangeStaticJoystick, L::joystick_static_key, false},
      {&SettingsController::ChangeFieldOfViewScaling, L::field_of_view_ads_scaling_key, true},
      {&SettingsController::ChangeAnisotropicFiltering, L::anisotropic_filtering_key, false},
      {&SettingsController::ChangeFpsCounter, L::fps_counter_key, false},
      {&SettingsController::ChangeLocalTime, L::local_time_key, false},
      {&SettingsController::ChangePlayerIndicators, L::player_indicators_key, true},
      {&SettingsController::ChangeMute, L::mute_key, false},
  };
  SettingsController& c = controller();
  for (const ResetCase& k : ints) {
    // 77 equals none of the defaults above, so a reset that did nothing would fail the comparison.
    UPlayerPrefs::SetInt(*ctx, k.key, 77);
    const int before = events;
    (c.*k.op)(0);
    EXPECT_EQ(getInt(k.key), k.defaultValue) << k.key;
    EXPECT_EQ(events, before + 1) << k.key;
  }
  for (const ResetCase& k : bools) {
    UPlayerPrefs::SetBool(*ctx, k.key, !k.defaultValue);
    const int before = events;
    (c.*k.op)(0);
    EXPECT_EQ(getBool(k.key), k.defaultValue != 0) << k.key;
    EXPECT_EQ(events, before + 1) << k.key;
  }
  // 22 resets leave two lines, in table order: the sensitivity rows come first in ints, and moving
  // them would change this list.
  EXPECT_EQ(logged(), (Strings{"sensitivity_reset", "sensitivity_aiming_reset"}))
      << "only the two sensitivities log their reset";
}

// The logged name can differ from the operation's: ChangeAA writes msaa and ChangeResolution
// writes render_resolution. Bools appear as True and False with a capital.
TEST_F(SettingsControllerTest, EveryChangeLogsItsExactLine) {
  SettingsController& c = controller();
  // Start values are seeded because controller() skips the first run that would store defaults.
  // Local time and the static joystick are not seeded and read as false until written, so their
  // first toggle logs True.
  UPlayerPrefs::SetInt(*ctx, L::sensitivity_key, 5);
  UPlayerPrefs::SetInt(*ctx, L::aa_key, 0);
  UPlayerPrefs::SetBool(*ctx, L::field_of_view_ads_scaling_key, true);
  UPlayerPrefs::SetInt(*ctx, L::resolution_key, 3);

  // These seven calls fit in the eight messages the log keeps, so the whole list can be compared;
  // two more would push out the first line. The new value is logged, not the step: 5 - 2 gives 3.
  c.ChangeSensitivity(-2);
  c.ChangeAA(1);
  c.ChangeFieldOfViewScaling(1);
  c.ChangeLocalTime(1);
  c.ChangeResolution(1);
  c.ChangeStaticJoystick(-1);  // any non-zero step toggles
  c.ChangeStaticJoystick(1);
  EXPECT_EQ(logged(), (Strings{"sensitivity = 3", "msaa = 1", "field_of_view_scaling = False",
                               "local_time_ingame = True", "render_resolution = 4", "joystick_static = True",
                               "joystick_static = False"}));

  // The remaining logging operations, one line each under its own name.
  const std::pair<Op, const char*> named[] = {
      {&SettingsController::ChangeSensitivityAiming, "sensitivity_aiming = "},
      {&SettingsController::ChangeJoystickSize, "joystick_size = "},
      {&SettingsController::ChangeJoystickDragLength, "joystick_drag_length = "},
      {&SettingsController::ChangeFieldOfView, "field_of_view = "},
      {&SettingsController::ChangeTextureQuality, "texture_quality = "},
      {&SettingsController::ChangeTargetFps, "target_fps = "},
      {&SettingsController::ChangeAnisotropicFiltering, "anisotropic_filtering = "},
      {&SettingsController::ChangeRealtimeShadows, "realtime_shadows = "},
      {&SettingsController::ChangeFpsCounter, "fps_counter = "},
      {&SettingsController::ChangePlayerIndicators, "player_indicators = "},
  };
  // Only the newest line is looked at. With seven lines before them, these ten calls overflow the
  // log and older lines drop out, so its size tells nothing.
  for (const auto& [op, prefix] : named) {
    (c.*op)(1);
    EXPECT_EQ(logged().back().rfind(prefix, 0), 0u) << prefix << " got " << logged().back();
  }

  // These change silently.
  const Strings before = logged();
  const int eventsBefore = events;
  for (Op op : {&SettingsController::ChangeHUDColor, &SettingsController::ChangeAmmoCountSize,
                &SettingsController::ChangeMute, &SettingsController::ChangeMasterVolume,
                &SettingsController::ChangeMusicVolume, &SettingsController::ChangeEffectsVolume}) {
    (c.*op)(1);
  }
  // Comparing whole lists works even though the log is full: a new line would push out the oldest
  // and change the content, though not the size.
  EXPECT_EQ(logged(), before);
  EXPECT_EQ(events, eventsBefore + 6);
}

// The colour is an index into eight entries, and here the overshoot carries on round instead of
// stopping at the far end: 3 + 10 = 13 gives 5, and 2 - 17 = -15 gives 1. A bare C++ % would yield
// -7 for -15, which is no valid index.
TEST_F(SettingsControllerTest, PlayerColourWrapsModuloTheColourTable) {
  struct Case {
    int stored, towards, expected;
  };
  // INT_MAX + 1 is 2 to the power 31, a multiple of eight, hence 0, but int cannot hold that sum.
  // Stored values outside the table are folded too: 12 + 1 = 13 gives 5.
  const Case cases[] = {{0, -1, 7}, {7, 1, 0}, {3, 10, 5}, {2, -17, 1}, {5, 0, 5}, {12, 1, 5}, {-3, 0, 5},
                        {INT_MAX, 1, 0}, {0, INT_MIN, 0}};
  SettingsController& c = controller();
  for (const Case& k : cases) {
    UPlayerPrefs::SetInt(*ctx, L::player_color_key, k.stored);
    const int before = events;
    c.ChangePlayerColor(k.towards);
    EXPECT_EQ(getInt(L::player_color_key), k.expected) << k.stored << " + " << k.towards;
    EXPECT_EQ(events, before + 1);
  }
  c.SetPlayerColor(6);
  EXPECT_EQ(getInt(L::player_color_key), 6);
  // Relies on controller() having skipped the first run, which logs two resets.
  EXPECT_TRUE(logged().empty()) << "colour changes write no log line";
}

TEST_F(SettingsControllerTest, SaveNewSettingsRaisesTheEventForEverySubscriber) {
  SettingsController& c = controller();
  int second = 0;
  auto sub = SettingsController::shared(*ctx).onSaveSettings.subscribe([&] { ++second; });
  c.SaveNewSettings();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(second, 1);
  // Consumers re-read the store inside the event: the new value is there.
  int seen = -1;
  // The value of seen tells the outcomes apart: -1 if the event never arrives, 70 if it is raised
  // before the write, 75 only if the new value is stored first.
  auto reader = SettingsController::shared(*ctx).onSaveSettings.subscribe(
      [&] { seen = UPlayerPrefs::GetInt(*ctx, L::field_of_view_key); });
  UPlayerPrefs::SetInt(*ctx, L::field_of_view_key, 70);
  c.ChangeFieldOfView(5);
  EXPECT_EQ(seen, 75);
}

// The defaults a finished first run has stored, as (key, value) reads.
void expectEveryDefault(engine::GameContext& ctx) {
  using P = UPlayerPrefs;
  // The sixteen reads down to player_indicators cover the settings behind the 16 resets in the
  // fresh-install event count. The volumes and mute are not read here.
  EXPECT_EQ(P::GetInt(ctx, L::sensitivity_key), L::sensitivity_default);
  EXPECT_EQ(P::GetInt(ctx, L::sensitivity_aiming_key), L::sensitivity_aiming_default);
  EXPECT_EQ(P::GetInt(ctx, L::joystick_size_key), L::joystick_size_default);
  EXPECT_EQ(P::GetInt(ctx, L::joystick_drag_length_key), L::joystick_drag_length_default);
  EXPECT_EQ(P::GetBool(ctx, L::joystick_static_key), L::joystick_static_default);
  EXPECT_EQ(P::GetInt(ctx, L::field_of_view_key), L::field_of_view_default);
  EXPECT_EQ(P::GetBool(ctx, L::field_of_view_ads_scaling_key), L::field_of_view_ads_scaling_default);
  EXPECT_EQ(P::GetInt(ctx, L::tex_quality_key), L::texture_quality_default);
  EXPECT_EQ(P::GetInt(ctx, L::target_fps_key), L::target_fps_default);
  EXPECT_EQ(P::GetBool(ctx, L::anisotropic_filtering_key), L::anisotropic_filtering_default);
  EXPECT_EQ(P::GetInt(ctx, L::resolution_key), L::resolution_default);
  EXPECT_EQ(P::GetInt(ctx, L::aa_key), L::aa_default);
  EXPECT_EQ(P::GetInt(ctx, L::realtime_shadows_key), L::realtime_shadows_default);
  EXPECT_EQ(P::GetBool(ctx, L::fps_counter_key), L::fps_counter_default);
  EXPECT_EQ(P::GetBool(ctx, L::local_time_key), L::local_time_default);
  EXPECT_EQ(P::GetBool(ctx, L::player_indicators_key), L::player_indicators_default);
  EXPECT_EQ(P::GetInt(ctx, L::button_color_key), L::button_color_default);
  EXPECT_EQ(P::GetInt(ctx, L::button_frame_key), L::button_frame_default);
  EXPECT_EQ(P::GetInt(ctx, L::button_opacity_key), L::button_opacity_default);
  EXPECT_EQ(P::GetBool(ctx, L::show_button_text_key), L::show_button_text_default);
  EXPECT_EQ(P::GetInt(ctx, L::hud_color_key), L::hud_color_default);
  EXPECT_EQ(P::GetInt(ctx, L::ammo_count_size_key), L::ammo_count_size_default);
  EXPECT_EQ(P::GetInt(ctx, L::player_color_key), 5);
  // The layout, as floats (the store keeps the type).
  EXPECT_EQ(P::GetFloat(ctx, L::shoot_button_pos_x_key), 280.f);
  EXPECT_EQ(P::GetFloat(ctx, L::shoot_button_pos_y_key), -92.5f);
  EXPECT_EQ(P::GetFloat(ctx, L::shoot_button_width_key), 350.f);
  EXPECT_EQ(P::GetFloat(ctx, L::shoot_button_height_key), 215.f);
  EXPECT_EQ(P::GetFloat(ctx, L::reload_button_pos_x_key), 550.f);
  EXPECT_EQ(P::GetFloat(ctx, L::reload_button_pos_y_key), -45.f);
  EXPECT_EQ(P::GetFloat(ctx, L::aim_button_pos_y_key), -150.f);
  EXPECT_EQ(P::GetFloat(ctx, L::switch_button_pos_y_key), 60.f);
  EXPECT_EQ(P::GetFloat(ctx, L::melee_button_pos_x_key), 280.f);
  EXPECT_EQ(P::GetFloat(ctx, L::melee_button_pos_y_key), 65.f);
  EXPECT_EQ(P::GetFloat(ctx, L::melee_button_width_key), 350.f);
  EXPECT_EQ(P::GetFloat(ctx, L::melee_button_height_key), 90.f);
  for (auto key : {L::reload_button_width_key, L::aim_button_width_key, L::switch_button_width_key})
    EXPECT_EQ(P::GetFloat(ctx, key), 180.f) << key;
  for (auto key : {L::reload_button_height_key, L::aim_button_height_key, L::switch_button_height_key})
    EXPECT_EQ(P::GetFloat(ctx, key), 100.f) << key;
  // The flags live in the same store as the settings they guard, so losing that store brings back
  // the first run together with the settings it has to refill.
  EXPECT_TRUE(P::GetBool(ctx, SettingsController::not_first_time_key));
  EXPECT_TRUE(P::GetBool(ctx, SettingsController::not_first_time_two_key));
  EXPECT_FALSE(P::GetBool(ctx, L::invert_look_key));
  EXPECT_EQ(P::GetInt(ctx, L::controller_sensitivity_key), L::controller_sensitivity_default);
  EXPECT_EQ(P::GetInt(ctx, L::controller_dead_zone_key), L::controller_dead_zone_default);
  EXPECT_EQ(P::GetInt(ctx, L::controller_curve_key), L::controller_curve_default);
  EXPECT_TRUE(P::GetBool(ctx, SettingsController::not_first_time_three_key));
}

TEST_F(SettingsControllerTest, AFreshInstallStoresEveryDefaultOnceAndALaterRunChangesNothing) {
  Screen::of(*ctx).setSize(2400, 1080);
  startController();
  expectEveryDefault(*ctx);
  // Belongs to the stores of the present context, so it must not be used after restart(); the
  // later checks fetch it again.
  store::PlainPrefs& plain = *clientStores(*ctx).plainPrefs();
  EXPECT_EQ(plain.getInt(SettingsController::screen_width_original_key), 2400);
  EXPECT_EQ(plain.getInt(SettingsController::screen_height_original_key), 1080);
  // 16 resets, the layout, colour, frame, player colour, opacity, text, then
  // HUD colour and ammo size, then the four desktop control settings.
  EXPECT_EQ(events, 16 + 6 + 2 + 4);
  EXPECT_EQ(logged(), (Strings{"sensitivity_reset", "sensitivity_aiming_reset"}));
  // Native size stays in the plain store only.
  EXPECT_EQ(UPlayerPrefs::GetInt(*ctx, SettingsController::screen_width_original_key), 0);

  // The player tunes a few things; the next start of the game keeps them,
  // and keeps the native size even on another window size.
  UPlayerPrefs::SetInt(*ctx, L::sensitivity_key, 9);
  UPlayerPrefs::SetInt(*ctx, L::player_color_key, 2);
  UPlayerPrefs::SetInt(*ctx, L::hud_color_key, 4);
  UPlayerPrefs::SetFloat(*ctx, L::shoot_button_pos_x_key, 12.5f);
  // Destroys the context and reopens the stores from the same folder, so the values read below
  // have come back from disk.
  restart();
  events = 0;
  Screen::of(*ctx).setSize(800, 600);
  startController();
  // No events means none of the three stages ran again, as all their flags came back true.
  EXPECT_EQ(events, 0);
  EXPECT_EQ(getInt(L::sensitivity_key), 9);
  EXPECT_EQ(getInt(L::player_color_key), 2);
  EXPECT_EQ(getInt(L::hud_color_key), 4);
  EXPECT_EQ(UPlayerPrefs::GetFloat(*ctx, L::shoot_button_pos_x_key), 12.5f);
  EXPECT_EQ(clientStores(*ctx).plainPrefs()->getInt(SettingsController::screen_width_original_key), 2400);
  EXPECT_EQ(clientStores(*ctx).plainPrefs()->getInt(SettingsController::screen_height_original_key), 1080);
}

TEST_F(SettingsControllerTest, HeadlessFirstRunKeepsTheDefaultScreenSize) {
  // No size is set beforehand, so what gets recorded is the size Screen reports by default.
  startController();
  EXPECT_EQ(clientStores(*ctx).plainPrefs()->getInt(SettingsController::screen_width_original_key), 1280);
  EXPECT_EQ(clientStores(*ctx).plainPrefs()->getInt(SettingsController::screen_height_original_key), 720);
}

// The native size is written only when the plain store has none, whatever the flags say. Here the
// flags are missing, so the settings are refilled while 1920 by 1200 stays.
TEST_F(SettingsControllerTest, AKnownNativeSizeIsNotOverwrittenByTheFirstRun) {
  // The encrypted store was lost (or the game reinstalled) but the plain one kept the size.
  clientStores(*ctx).plainPrefs()->setInt(SettingsController::screen_width_original_key, 1920);
  clientStores(*ctx).plainPrefs()->setInt(SettingsController::screen_height_original_key, 1200);
  Screen::of(*ctx).setSize(640, 360);
  startController();
  EXPECT_EQ(clientStores(*ctx).plainPrefs()->getInt(SettingsController::screen_width_original_key), 1920);
  EXPECT_EQ(clientStores(*ctx).plainPrefs()->getInt(SettingsController::screen_height_original_key), 1200);
  expectEveryDefault(*ctx);
}

// Each stage has its own flag. With only the first one set, the first stage is skipped and the
// other two run, giving 2 + 4 events. The second does not spare what is stored: HUD colour 6 and
// ammo size 40 become 0 and 180.
TEST_F(SettingsControllerTest, AnOlderInstallGetsOnlyTheSecondInitialisation) {
  UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_key, true);
  UPlayerPrefs::SetInt(*ctx, L::sensitivity_key, 9);
  UPlayerPrefs::SetInt(*ctx, L::player_color_key, 1);
  UPlayerPrefs::SetInt(*ctx, L::hud_color_key, 6);
  UPlayerPrefs::SetInt(*ctx, L::ammo_count_size_key, 40);
  startController();
  EXPECT_EQ(getInt(L::hud_color_key), 0);
  EXPECT_EQ(getInt(L::ammo_count_size_key), 180);
  EXPECT_TRUE(getBool(SettingsController::not_first_time_two_key));
  // ... and the third: the desktop controls' settings appear with their defaults.
  EXPECT_EQ(getInt(L::controller_dead_zone_key), L::controller_dead_zone_default);
  EXPECT_EQ(getInt(L::controller_curve_key), L::controller_curve_default);
  EXPECT_EQ(events, 2 + 4);
  EXPECT_EQ(getInt(L::sensitivity_key), 9);
  EXPECT_EQ(getInt(L::player_color_key), 1);
  EXPECT_EQ(UPlayerPrefs::GetFloat(*ctx, L::shoot_button_width_key), 0.f) << "the layout is not touched";
  // Recording the native size belongs to the first stage, so it is absent here; the plain store
  // reports that as an empty optional, not as 0.
  EXPECT_FALSE(clientStores(*ctx).plainPrefs()->getInt(SettingsController::screen_width_original_key).has_value());
}

// A touch-layout editor that only records that it was asked to reset.
class RecordingLayoutEditor : public engine::Component, public ButtonLayoutEditor {
 public:
  // Stores the default layout as well as counting, so the first run ends with the same layout
  // values as it does without an editor.
  void ResetButtonTransforms() override {
    ++resets;
    SettingsController::StoreDefaultButtonLayout(context());
  }
  int resets = 0;
};

TEST_F(SettingsControllerTest, TheLayoutEditorBesideTheControllerResetsTheButtonsOnTheFirstRun) {
  // Both components sit on one object, where the controller finds its editor, and both are added
  // before the step that performs the first run.
  engine::GameObject& o = ctx->createObject("Settings");
  auto& editor = o.addComponent<RecordingLayoutEditor>();
  auto& c = o.addComponent<SettingsController>();
  ctx->step();
  EXPECT_EQ(c.buttonLayoutEditor(), &editor);
  EXPECT_EQ(editor.resets, 1);
  EXPECT_EQ(UPlayerPrefs::GetFloat(*ctx, L::melee_button_height_key), 90.f);
}

TEST_F(SettingsControllerTest, WithoutAStoreNothingIsKeptAndTheGameCarriesOn) {
  // openClientStores() is not called for this context, unlike the fixture's own, so writes are
  // dropped and reads give 0, during the first run in step() as well.
  engine::GameContext bare("no-store");
  bare.log().setEcho(false);
  auto& c = bare.createObject("Settings").addComponent<SettingsController>();
  bare.step();
  c.ChangeSensitivity(1);
  EXPECT_EQ(UPlayerPrefs::GetInt(bare, L::sensitivity_key), 0);
  // The line reports what reads back from the store, 0, not the 0 + 1 = 1 that was to be saved.
  EXPECT_EQ(SettingsLog::shared(bare).msgs.back(), "sensitivity = 0");
}

}  // namespace
}  // namespace bh
