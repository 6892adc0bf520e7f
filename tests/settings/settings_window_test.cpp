// The settings window from its real template on one client: opening and
// closing with the fade, the tabs, every kind of value row pressed through
// the interface's pointer events, resets, and the help text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bolthaven/version.h"
#include "core/uplayer_prefs.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/image.h"
#include "platform/render/render_world.h"
#include "settings/screen.h"
#include "settings/settings_applier.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_log.h"
#include "tests/settings/settings_window_fixture.h"

namespace bh {
namespace {

using S = SettingsList;

// Drives the window as a player would and reads the outcome back from stored preferences, label
// texts, the settings log and the open and close events gathered in `events`. Time moves only when
// a test steps or advances the context, so a fade can be examined part way. A tab press starts a
// cross-fade that drops further tab presses, so tests settle before choosing another tab. Where a
// test writes a preference directly, it then presses a control or raises onSaveSettings before
// reading the labels.
class SettingsWindowTest : public testing::SettingsWindowFixture {
 protected:
  // Subscribes before the window is instantiated, so an open or close event raised during its
  // creation would be recorded too and break the exact comparisons in the tests.
  SettingsWindowTest() {
    opened = MenuWindows::shared(ctx()).onEnableSettingsMenu.subscribe([this](bool open) { events.push_back(open); });
    instantiateWindow();
  }
  std::string helpText() { return label("Menu/Panel/Info/Text"); }
  // Both conditions matter: during a cross-fade the incoming page is already active but not yet
  // interactable, and that counts as not shown.
  bool pageShown(const std::string& page) {
    engine::GameObject& o = find("Menu/Panel/Pages/" + page);
    return o.activeSelf() && o.getComponent<ui::CanvasGroup>()->interactable();
  }
  // True for each opening and false for each closing, in order. Tests compare the whole vector, so
  // a repeated event fails as surely as a missing one.
  std::vector<bool> events;
  // Declared after `events`, so it is destroyed first: the callback behind it writes into that
  // vector.
  engine::Subscription opened;
};

TEST_F(SettingsWindowTest, HiddenUntilAskedThenFadesInOverItsTimeAndReportsOpen) {
  EXPECT_FALSE(find("Menu").activeSelf());
  EXPECT_FALSE(SettingsMenuController::OptionsMenuEnabled(ctx()));

  SettingsMenuController::EventEnableSettingsMenu(ctx(), true);
  // The event and the enabled flag come with the request itself, before a single frame has run;
  // only opacity and usability wait for the fade.
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_TRUE(SettingsMenuController::OptionsMenuEnabled(ctx()));
  EXPECT_TRUE(menu().busy);
  EXPECT_TRUE(find("Menu").activeSelf());

  // Opacity 5 a second: half way after 0.1 s, not yet usable.
  ctx().advance(0.1f);
  // 0.1 s at 5 a second gives 0.5. The tolerance of 0.1 allows for 0.02 s of fade either way.
  EXPECT_NEAR(group().alpha(), 0.5f, 0.1f);
  EXPECT_FALSE(group().interactable());
  // 0.22 s in total, just past the 0.2 s the fade needs. Unclamped, the opacity would be 1.1, so
  // the exact 1 below also checks that it stops there.
  ctx().advance(0.12f);
  EXPECT_FLOAT_EQ(group().alpha(), 1.f);
  EXPECT_TRUE(group().interactable());
  EXPECT_FALSE(menu().busy);

  // A second request while open changes nothing.
  MenuWindows::RequestSettings(ctx());
  // This request goes through MenuWindows rather than the controller's own call, and still must
  // not add a second true.
  EXPECT_EQ(events, std::vector<bool>{true});
}

// Two steps leave the window in its fade in, where Escape must be ignored; the same key after the
// fade has to work.
TEST_F(SettingsWindowTest, EscapeDuringTheFadeInDoesNothingOnceOpenItClosesWithOneCloseEvent) {
  MenuWindows::RequestSettings(ctx());
  ctx().step(2);
  pressEscape();
  EXPECT_TRUE(SettingsMenuController::OptionsMenuEnabled(ctx()));
  EXPECT_EQ(events, std::vector<bool>{true});

  // More than twice the 0.2 s fade, so the window is certainly idle when Escape comes again.
  ctx().advance(0.5f);
  pressEscape();
  EXPECT_FALSE(SettingsMenuController::OptionsMenuEnabled(ctx()));
  // The close event is raised as the fade out begins. The menu object stays active until the fade
  // has ended, which is why it is checked only after the next advance.
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_FALSE(group().interactable()) << "deaf from the first frame of the fade out";
  ctx().advance(0.5f);
  EXPECT_FALSE(find("Menu").activeSelf());
  EXPECT_EQ(events, (std::vector<bool>{true, false})) << "the close event is not followed by a reopening";
}

TEST_F(SettingsWindowTest, CloseButtonAndTheCloseRequestCloseIt) {
  open();
  mouse.click(find("Menu/Panel/Close"));
  EXPECT_FALSE(SettingsMenuController::OptionsMenuEnabled(ctx()));
  // Lets the fade out finish, so the second opening starts from a hidden window.
  ctx().advance(0.5f);
  EXPECT_FALSE(find("Menu").activeSelf());

  open();
  SettingsMenuController::EventEnableSettingsMenu(ctx(), false);
  EXPECT_FALSE(SettingsMenuController::OptionsMenuEnabled(ctx()));
  // No time passes after the second close, so its event must already be here.
  EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SettingsWindowTest, TabsCrossFadeWithOnePageUsableAndItsMarkersAndHelp) {
  open();
  EXPECT_TRUE(pageShown("Controls"));
  // settingsInfo holds texts for whole pages as well as for single rows: 0, 5 and 17 are what the
  // Controls, Video and Interface tabs show when pressed.
  EXPECT_EQ(helpText(), S::settingsInfo[0]);

  mouse.click(find("Menu/Panel/Tabs/Video"));
  EXPECT_TRUE(screen().busy);
  // The help text changes at the press, while the pages are still cross-fading.
  EXPECT_EQ(helpText(), S::settingsInfo[5]);
  // Pressing another tab while the pages cross-fade is dropped.
  mouse.click(find("Menu/Panel/Tabs/Audio"));
  settle();
  // Video rather than Audio: the second press was dropped, not queued for after the fade.
  EXPECT_TRUE(pageShown("Video"));
  for (const char* other : {"Controls", "Buttons", "Audio", "Interface"})
    EXPECT_FALSE(find(std::string("Menu/Panel/Pages/") + other).activeSelf()) << other;
  EXPECT_EQ(find("Menu/Panel/Tabs/Video/Text").getComponent<ui::Text>()->color(), screen().highlightColor);
  // The tab left behind must lose its highlight as well, or two tabs would look chosen.
  EXPECT_EQ(find("Menu/Panel/Tabs/Controls/Bar").getComponent<ui::Graphic>()->color(), screen().nonHighlightColor);

  // The buttons page has no help panel; the others bring it back with their text.
  mouse.click(find("Menu/Panel/Tabs/Buttons"));
  settle();
  EXPECT_TRUE(pageShown("Buttons"));
  EXPECT_FALSE(find("Menu/Panel/Info").activeSelf());
  mouse.click(find("Menu/Panel/Tabs/Interface"));
  settle();
  EXPECT_TRUE(find("Menu/Panel/Info").activeSelf());
  EXPECT_EQ(helpText(), S::settingsInfo[17]);

  // The cross-fade takes 0.1 s out and 0.1 s in (opacity 10 a second).
  mouse.click(find("Menu/Panel/Tabs/Audio"));
  // Half way through the 0.1 s fade out of the old page, so the new one is not active yet.
  ctx().advance(0.05f);
  EXPECT_FALSE(find("Menu/Panel/Pages/Audio").activeSelf());
  // 0.15 s in total: the old page has gone and Audio is half way in, active but not interactable.
  ctx().advance(0.1f);
  EXPECT_TRUE(find("Menu/Panel/Pages/Audio").activeSelf());
  EXPECT_FALSE(pageShown("Audio"));
  settle();
  EXPECT_TRUE(pageShown("Audio"));

  // Opening again starts on the controls page.
  SettingsMenuController::EventEnableSettingsMenu(ctx(), false);
  // The page is put back by the next opening, so the window has to be fully closed first.
  ctx().advance(0.5f);
  open();
  EXPECT_TRUE(pageShown("Controls"));
  EXPECT_FALSE(find("Menu/Panel/Pages/Audio").activeSelf());
}

// A row's right arrow, from a stored value: the controller's step with its
// wrap, and the label in the row's format.
struct ArrowCase {
  // Names both the tab to press and the page object that holds the row.
  const char* page;
  const char* row;
  std::string_view key;
  // Chooses the integer or the boolean preference call, for writing `from` and for reading the
  // result.
  enum Kind { Int, Bool } kind;
  // Written straight into the preferences before the press; for a Bool row 0 is false and anything
  // else true.
  int from;
  // The preference expected after one press, with a Bool read back as 0 or 1.
  int stored;
  const char* shown;
  const char* logged;  // the settings log's new line; null: the change is silent
  const char* words;   // that line as the help panel shows it to the player
};

// The arrow must step whatever is stored at the moment of the press, since each case puts its
// starting value there behind the window's back.
TEST_F(SettingsWindowTest, RightArrowStepsTheStoredValueAndTheLabelShowsItInItsFormat) {
  // Wrapping goes to the row's own lowest value, which need not be 0: sensitivity 10 goes to 1,
  // field of view 130 to 20, music volume 20 to -50. Steps differ too: target FPS moves by 15 (45
  // to 60), volumes by 5 (-5 to 0), the ammo counter by 10 (170 to 180).
  const ArrowCase cases[] = {
      {"Controls", "Sensitivity", S::sensitivity_key, ArrowCase::Int, 4, 5, "5", "sensitivity = 5", "Sensitivity: 5"},
      {"Controls", "Sensitivity", S::sensitivity_key, ArrowCase::Int, 10, 1, "1", "sensitivity = 1", "Sensitivity: 1"},
      {"Controls", "JoystickSize", S::joystick_size_key, ArrowCase::Int, 10, 0, "0", "joystick_size = 0", "Joystick size: 0"},
      {"Controls", "StaticJoystick", S::joystick_static_key, ArrowCase::Bool, 0, 1, "ENABLED", "joystick_static = True",
       "Static joystick: ENABLED"},
      {"Controls", "PlayerColor", S::player_color_key, ArrowCase::Int, 7, 0, "WHITE", nullptr, nullptr},
      {"Controls", "PlayerColor", S::player_color_key, ArrowCase::Int, 5, 6, "MAGENTA", nullptr, nullptr},
      {"Video", "FieldOfView", S::field_of_view_key, ArrowCase::Int, 130, 20, "20", "field_of_view = 20", "Field of view: 20"},
      {"Video", "AimingZoom", S::field_of_view_ads_scaling_key, ArrowCase::Bool, 1, 0, "DISABLED", "field_of_view_scaling = False",
       "Aiming zoom: DISABLED"},
      {"Video", "TextureQuality", S::tex_quality_key, ArrowCase::Int, 4, 1, "LOW", "texture_quality = 1", "Texture quality: LOW"},
      {"Video", "TargetFps", S::target_fps_key, ArrowCase::Int, 240, 15, "15", "target_fps = 15", "Target FPS: 15"},
      {"Video", "TargetFps", S::target_fps_key, ArrowCase::Int, 45, 60, "60", "target_fps = 60", "Target FPS: 60"},
      {"Video", "Anti-Aliasing", S::aa_key, ArrowCase::Int, 2, 3, "8x", "msaa = 3", "Anti-aliasing: 8x"},
      {"Video", "RealtimeShadows", S::realtime_shadows_key, ArrowCase::Int, 1, 2, "Medium", "realtime_shadows = 2",
       "Realtime shadows: Medium"},
      {"Audio", "Mute", S::mute_key, ArrowCase::Bool, 0, 1, "YES", nullptr, nullptr},
      {"Audio", "MasterVolume", S::master_volume_key, ArrowCase::Int, -5, 0, "+0dB", nullptr, nullptr},
      {"Audio", "MusicVolume", S::music_volume_key, ArrowCase::Int, 20, -50, "-50dB", nullptr, nullptr},
      {"Audio", "EffectsVolume", S::effects_volume_key, ArrowCase::Int, -20, -15, "-15dB", nullptr, nullptr},
      {"Interface", "FpsCounter", S::fps_counter_key, ArrowCase::Bool, 0, 1, "ENABLED", "fps_counter = True", "FPS counter: ENABLED"},
      {"Interface", "HudColor", S::hud_color_key, ArrowCase::Int, 8, 0, "White", nullptr, nullptr},
      {"Interface", "HudColor", S::hud_color_key, ArrowCase::Int, 2, 3, "Red", nullptr, nullptr},
      {"Interface", "AmmoCounterSize", S::ammo_count_size_key, ArrowCase::Int, 300, 0, "0 pts", nullptr, nullptr},
      {"Interface", "AmmoCounterSize", S::ammo_count_size_key, ArrowCase::Int, 170, 180, "180 pts", nullptr, nullptr},
  };
  open();
  int saves = 0;
  auto counter = SettingsController::shared(ctx()).onSaveSettings.subscribe([&] { ++saves; });
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " from " + std::to_string(c.from));
    // Neighbouring cases share a page, so this often presses the tab already shown, which must do
    // no harm.
    mouse.click(find(std::string("Menu/Panel/Tabs/") + c.page));
    settle();
    if (c.kind == ArrowCase::Int)
      UPlayerPrefs::SetInt(ctx(), c.key, c.from);
    else
      UPlayerPrefs::SetBool(ctx(), c.key, c.from != 0);
    // Taken after the tab press, so that only events caused by the arrow are counted.
    const int savesBefore = saves;
    // A copy, not a reference: a silent change is proved by comparing the log with what it held
    // before the press.
    const std::vector<std::string> logBefore = SettingsLog::shared(ctx()).msgs;
    const std::string row = std::string("Menu/Panel/Pages/") + c.page + "/" + c.row;
    mouse.click(find(row + "/Right"));
    settle();
    const int stored = c.kind == ArrowCase::Int ? UPlayerPrefs::GetInt(ctx(), c.key)
                                                : static_cast<int>(UPlayerPrefs::GetBool(ctx(), c.key));
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(label(row + "/Value"), c.shown);
    EXPECT_EQ(saves, savesBefore + 1) << "one settings event per press";
    // The change's line in the settings log, and in the player's words on the help panel.
    if (c.logged) {
      EXPECT_EQ(SettingsLog::shared(ctx()).msgs.back(), c.logged);
      // The trailing newline ties the words to the panel's last line, so an older change further
      // up cannot satisfy the check.
      EXPECT_TRUE(label("Menu/Panel/Info/SettingsLog").ends_with(std::string(c.words) + "\n"))
          << label("Menu/Panel/Info/SettingsLog");
    } else
      EXPECT_EQ(SettingsLog::shared(ctx()).msgs, logBefore);
  }
}

// The help panel speaks to the player: the first run's defaults and the
// game's own bookkeeping stay off it, each changed setting shows once at its
// latest value in the row's words, and the version is at the bottom. The
// settings log itself keeps its codes.
TEST_F(SettingsWindowTest, TheHelpPanelShowsThePlayersChangesInTheirWordsAndTheVersion) {
  open();
  const std::string panel = "Menu/Panel/Info/SettingsLog";
  EXPECT_EQ(label(panel), "") << "the first run's resets are not the player's changes";
  EXPECT_EQ(label("Menu/Panel/Info/Version"), std::string("Bolthaven v") + kGameVersion);
  // These two codes stand for the game's own work and have no player wording, so the panel must
  // stay empty although the log grows.
  SettingsLog::AddLogMsg(ctx(), "applying_quality_settings");
  SettingsLog::AddLogMsg(ctx(), "button_transforms_updated");
  EXPECT_EQ(label(panel), "");

  UPlayerPrefs::SetInt(ctx(), S::sensitivity_key, 5);
  // Three presses take 5 to 6, 7 and 8, yet the panel keeps one line with the last value.
  for (int i = 0; i < 3; ++i) mouse.click(find("Menu/Panel/Pages/Controls/Sensitivity/Right"));
  EXPECT_EQ(label(panel), "RECENT CHANGES\nSensitivity: 8\n");
  mouse.click(find("Menu/Panel/Tabs/Video"));
  settle();
  // One step on from 2 gives 3, which the panel words as 75% of the screen.
  UPlayerPrefs::SetInt(ctx(), S::resolution_key, 2);
  mouse.click(find("Menu/Panel/Pages/Video/Resolution/Right"));
  mouse.click(find("Menu/Panel/Tabs/Controls"));
  settle();
  mouse.click(find("Menu/Panel/Pages/Controls/Sensitivity/Reset"));
  // Sensitivity changed first but now comes last: a new change replaces the setting's old line and
  // moves it to the end.
  EXPECT_EQ(label(panel), "RECENT CHANGES\nResolution: 75% of the screen\nSensitivity: back to the default\n");
  EXPECT_EQ(SettingsLog::shared(ctx()).msgs.back(), "sensitivity_reset");
}

TEST_F(SettingsWindowTest, LeftArrowWrapsDownAndResetRestoresTheDefault) {
  open();
  UPlayerPrefs::SetInt(ctx(), S::sensitivity_aiming_key, 1);
  mouse.click(find("Menu/Panel/Pages/Controls/AimingSensitivity/Left"));
  // The lowest value steps down to the highest, the mirror of the right arrow's wrap from 10 to 1.
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx(), S::sensitivity_aiming_key), 10);
  EXPECT_EQ(label("Menu/Panel/Pages/Controls/AimingSensitivity/Value"), "10");

  mouse.click(find("Menu/Panel/Pages/Controls/AimingSensitivity/Reset"));
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx(), S::sensitivity_aiming_key), S::sensitivity_aiming_default);
  EXPECT_EQ(label("Menu/Panel/Pages/Controls/AimingSensitivity/Value"), "3");
  EXPECT_EQ(SettingsLog::shared(ctx()).msgs.back(), "sensitivity_aiming_reset");

  // The player colour has no catalogue default: its reset is the first run's colour.
  UPlayerPrefs::SetInt(ctx(), S::player_color_key, 2);
  mouse.click(find("Menu/Panel/Pages/Controls/PlayerColor/Reset"));
  // Starts from 2 so that the reset has something to change; the expected colour comes from the
  // controller's constant, not from SettingsList.
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx(), S::player_color_key), SettingsController::first_run_player_color);
  EXPECT_EQ(label("Menu/Panel/Pages/Controls/PlayerColor/Value"), "CYAN");

  mouse.click(find("Menu/Panel/Tabs/Audio"));
  settle();
  // A value well away from the default, so a reset that did nothing would show.
  UPlayerPrefs::SetInt(ctx(), S::master_volume_key, -35);
  mouse.click(find("Menu/Panel/Pages/Audio/MasterVolume/Reset"));
  settle();
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx(), S::master_volume_key), 0);
  EXPECT_EQ(label("Menu/Panel/Pages/Audio/MasterVolume/Value"), "+0dB");
}

TEST_F(SettingsWindowTest, HelpTextFollowsTheRowPressed) {
  open();
  // Presses the row itself, not an arrow: that alone must bring up its help.
  mouse.click(find("Menu/Panel/Pages/Controls/JoystickDragLength"));
  EXPECT_EQ(helpText(), S::settingsInfo[3]);
  mouse.click(find("Menu/Panel/Pages/Controls/PlayerColor/Left"));
  // A press on an arrow inside a row selects that row's help as well.
  EXPECT_EQ(helpText(), S::settingsInfo[22]);

  mouse.click(find("Menu/Panel/Tabs/Video"));
  settle();
  // Changing tab replaces the last row's text with the page's own.
  EXPECT_EQ(helpText(), S::settingsInfo[5]);
  mouse.click(find("Menu/Panel/Pages/Video/Resolution/Right"));
  EXPECT_EQ(helpText(), S::settingsInfo[10]);
}

TEST_F(SettingsWindowTest, ButtonsPageShowsTheStoredStyleOnThePreview) {
  open();
  UPlayerPrefs::SetBool(ctx(), S::show_button_text_key, false);
  UPlayerPrefs::SetInt(ctx(), S::button_color_key, 2);
  UPlayerPrefs::SetInt(ctx(), S::button_opacity_key, 20);
  UPlayerPrefs::SetInt(ctx(), S::button_frame_key, 3);
  // Writing preferences directly does not announce a change; raising the save event makes the
  // window read them again.
  SettingsController::shared(ctx()).onSaveSettings.raise();
  mouse.click(find("Menu/Panel/Tabs/Buttons"));
  settle();

  const std::string page = "Menu/Panel/Pages/Buttons/";
  EXPECT_EQ(label(page + "ButtonText/Value"), "DISABLED");
  // Frames are stored from 0 and shown from 1, so the stored 3 reads 4.
  EXPECT_EQ(label(page + "ButtonFrame/Value"), "4");
  EXPECT_EQ(label(page + "ButtonColor/Value"), "RED");
  EXPECT_EQ(label(page + "ButtonOpacity/Value"), "20%");
  // No preview button touched yet, so none is selected for sizing.
  EXPECT_EQ(label(page + "ButtonWidth/Value"), "-");
  EXPECT_EQ(label(page + "ButtonHeight/Value"), "-");

  engine::GameObject& shoot = find(page + "Preview/Shoot");
  // Stored colour 2 is red, and 20 percent becomes an alpha of 0.2.
  EXPECT_EQ(shoot.getComponent<ui::Image>()->color(), (ui::Color{1, 0, 0, 0.2f}));
  EXPECT_FALSE(find(page + "Preview/Shoot/Label").activeSelf());
  // Captions are opaque from 25 % up.
  UPlayerPrefs::SetBool(ctx(), S::show_button_text_key, true);
  SettingsController::shared(ctx()).onSaveSettings.raise();
  EXPECT_TRUE(find(page + "Preview/Melee/Label").activeSelf());
  // The caption has four times the button's opacity: 20 percent gives 0.8, and 25 percent would
  // reach 1.
  EXPECT_FLOAT_EQ(find(page + "Preview/Melee/Label").getComponent<ui::Text>()->color().a, 0.8f);
}

TEST_F(SettingsWindowTest, ResolutionLabelShowsTheRenderSizeATenthOfASecondAfterTheChange) {
  // A device with a 2400 x 1080 screen, the renderer the applier sets.
  std::unique_ptr<render::Renderer> renderer = render::createNullRenderer({2400, 1080});
  // The label is worked out from the render size, so the renderer and the screen are given the
  // same dimensions.
  render::RenderWorld::of(ctx()).setRenderer(renderer.get());
  Screen::of(ctx()).setSize(2400, 1080);
  ctx().createObject("Applier").addComponent<SettingsApplier>();
  open();  // the first run keeps the native size; the default step 3 is 3/4 of it
  mouse.click(find("Menu/Panel/Tabs/Video"));
  settle();
  // Three quarters of 2400 x 1080.
  EXPECT_EQ(label("Menu/Panel/Pages/Video/Resolution/Value"), "1800 x 810");

  mouse.click(find("Menu/Panel/Pages/Video/Resolution/Left"));
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx(), S::resolution_key), 2);
  // The preference has changed but the label still shows the old size; it catches up only after
  // the delay.
  EXPECT_EQ(label("Menu/Panel/Pages/Video/Resolution/Value"), "1800 x 810");
  ctx().advance(0.12f);
  // Step 2 is half the screen, 1200 x 540, read just after the tenth of a second has passed.
  EXPECT_EQ(label("Menu/Panel/Pages/Video/Resolution/Value"), "1200 x 540");
  // The render world was given a plain pointer to a renderer this test owns. It must be cleared
  // before the local owner goes out of scope, because the fixture and its context live longer.
  render::RenderWorld::of(ctx()).setRenderer(nullptr);
}

TEST_F(SettingsWindowTest, LabelsOfOutOfRangeStoredValues) {
  struct Case {
    // Strings rather than views, so each case keeps its own copy of the name it was given.
    std::string got, want;
  };
  // Values beyond a list still get a usable name: quality 0 reads ULTRA, anti-aliasing 5 reads 8x,
  // colour -1 reads YELLOW, HUD colour 12 reads White. Decibels print the number as it is, even
  // off the row's step of 5, with a plus sign for zero and above.
  const Case cases[] = {
      {SettingsUIController::TextureQualityName(0), "ULTRA"},
      {SettingsUIController::AntiAliasingName(5), "8x"},
      {SettingsUIController::ShadowsName(9), "Ultra"},
      {SettingsUIController::ColorName(-1), "YELLOW"},
      {SettingsUIController::HudColorName(12), "White"},
      {SettingsUIController::Decibels(-12), "-12dB"},
      {SettingsUIController::Decibels(0), "+0dB"},
      {SettingsUIController::Decibels(20), "+20dB"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(SettingsWindowTest, DestroyedWhileOpenItReportsClosed) {
  open();
  // Without this, the check after the destruction would pass even if the window had never opened.
  ASSERT_TRUE(MenuWindows::AnyOpen(ctx()));
  ctx().destroy(window());
  ctx().step();
  EXPECT_FALSE(MenuWindows::AnyOpen(ctx())) << "a scene change must not leave the next scene's pointer free";
  // Destroying the window has to raise the same single close event as Escape or the close button,
  // so listeners need no special case for it.
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace bh
