// SettingsLog: the class-wide ring of recent messages and its label.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/ui/ui_builder.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_log.h"
#include "settings/settings_log_words.h"
#include "tests/settings/settings_fixture.h"

namespace bh {
namespace {

using Strings = std::vector<std::string>;

// Checks the list of recent messages, the label that shows them and the wording used in between.
// Messages are kept per context, apart from any component, and can be added without one; a
// SettingsLog component finds the label when it is enabled and fills it from the kept messages.
// Tests therefore call label() before adding or re-enabling the component, unless a missing label
// is the point. The last test needs no context, as it calls the wording function directly.
class SettingsLogTest : public testing::StoreFixture {
 protected:
  ui::Text& label() {
    ui::Canvas& canvas = ui::createScreenCanvas(*ctx, "Canvas");
    return ui::createText(canvas.gameObject(), "SettingsLog", ui::fill(), "");
  }
};

TEST_F(SettingsLogTest, NineChangesLeaveTheLastEightMessages) {
  // These flags keep the first run's two resets out of the log; the third stage still runs in the
  // step, as its flag is unset.
  UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_key, true);
  UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_two_key, true);
  ui::Text& text = label();
  ctx->createObject("Log").addComponent<SettingsLog>();
  auto& settings = ctx->createObject("Settings").addComponent<SettingsController>();
  ctx->step();

  UPlayerPrefs::SetInt(*ctx, SettingsList::target_fps_key, 15);
  for (int i = 0; i < 9; ++i) settings.ChangeTargetFps(15);  // 30, 45, ..., 150
  Strings expected;
  // The ninth change pushes out the first message, "target_fps = 30", leaving 45 to 150 in steps
  // of 15: eight lines.
  for (int fps = 45; fps <= 150; fps += 15) expected.push_back("target_fps = " + std::to_string(fps));
  EXPECT_EQ(SettingsLog::shared(*ctx).msgs, expected);
  // The label names the setting once, at its latest value.
  EXPECT_EQ(text.text(), "RECENT CHANGES\nTarget FPS: 150\n");
}

TEST_F(SettingsLogTest, TheRingHoldsUpToEightAndDropsTheOldestFirst) {
  for (int n = 1; n <= 12; ++n) {
    SettingsLog::AddLogMsg(*ctx, "m" + std::to_string(n));
    const auto& msgs = SettingsLog::shared(*ctx).msgs;
    // Asserted because back() and front() need a non-empty list. The constant is one below the
    // capacity: at n = 12 the eight kept messages run from m5 (12 - 7) to m12.
    ASSERT_EQ(msgs.size(), static_cast<size_t>(std::min(n, SettingsLog::logLimit + 1)));
    EXPECT_EQ(msgs.back(), "m" + std::to_string(n));
    EXPECT_EQ(msgs.front(), "m" + std::to_string(std::max(1, n - SettingsLog::logLimit)));
  }
}

TEST_F(SettingsLogTest, TheLabelIsLookedUpWhenEnabledAndMessagesOutliveIt) {
  // Messages written while no label is known are kept and shown later.
  SettingsLog::AddLogMsg(*ctx, "fps_counter = True");
  auto& log = ctx->createObject("Log").addComponent<SettingsLog>();
  ctx->step();
  EXPECT_FALSE(SettingsLog::shared(*ctx).log);

  ui::Text& first = label();
  SettingsLog::AddLogMsg(*ctx, "msaa = 1");
  EXPECT_EQ(first.text(), "") << "the label is only found when a SettingsLog is enabled";
  log.setEnabled(false);
  // Enabling repeats the lookup, and the label then shows both messages, including the one written
  // before it existed.
  log.setEnabled(true);
  EXPECT_EQ(first.text(), "RECENT CHANGES\nFPS counter: ENABLED\nAnti-aliasing: 2x\n");

  // A scene change takes the label and the component; the messages stay and
  // the next scene's label shows them.
  ctx->scenes().registerScene(0, "Menu", [](engine::GameContext&) {});
  ctx->scenes().loadScene(0);
  ctx->step();
  // The pointer must be cleared along with the label, or the next message would be drawn into a
  // destroyed object.
  EXPECT_FALSE(SettingsLog::shared(*ctx).log);
  SettingsLog::AddLogMsg(*ctx, "fps_counter = False");  // nothing to draw into; no crash
  ui::Text& next = label();
  ctx->createObject("Log").addComponent<SettingsLog>();
  // Filled without a step, so adding the component is enough. Of the two fps_counter messages only
  // the later one is shown, and in its later place, below anti-aliasing.
  EXPECT_EQ(next.text(), "RECENT CHANGES\nAnti-aliasing: 2x\nFPS counter: DISABLED\n");
}

TEST_F(SettingsLogTest, AFirstRunsDefaultsStayOffTheLabelButInTheLog) {
  ui::Text& text = label();
  ctx->createObject("Log").addComponent<SettingsLog>();
  auto& settings = ctx->createObject("Settings").addComponent<SettingsController>();
  ctx->step();
  EXPECT_EQ(SettingsLog::shared(*ctx).msgs.front(), "sensitivity_reset");
  EXPECT_EQ(text.text(), "");
  // One step up from the default 5. Drawing it must still leave out the resets logged at startup,
  // although they remain in the list.
  settings.ChangeSensitivity(1);
  EXPECT_EQ(text.text(), "RECENT CHANGES\nSensitivity: 6\n");
}

// The player's words for each kind of line the game logs; none for the
// game's bookkeeping or anything malformed.
TEST(SettingChangeInWordsTest, EachKindOfLineInThePlayersWords) {
  // A null second entry means no words are expected: for an unknown name, an index past the last
  // choice, a number with trailing characters such as 9x, or a bool other than True or False.
  const std::pair<const char*, const char*> cases[] = {
      {"sensitivity = 7", "Sensitivity: 7"},
      {"sensitivity_reset", "Sensitivity: back to the default"},
      {"sensitivity_aiming_reset", "Aiming sensitivity: back to the default"},
      {"joystick_drag_length = 3", "Joystick drag length: 3"},
      {"local_time_ingame = True", "Local time: ENABLED"},
      {"player_indicators = False", "Player indicators: DISABLED"},
      {"texture_quality = 0", "Texture quality: ULTRA"},
      {"msaa = 0", "Anti-aliasing: DISABLED"},
      {"realtime_shadows = 4", "Realtime shadows: Ultra"},
      {"render_resolution = 0", "Resolution: 12.5% of the screen"},
      {"render_resolution = 4", "Resolution: 100% of the screen"},
      {"render_resolution = 9", nullptr},
      {"field_of_view = -5", "Field of view: -5"},
      {"field_of_view = 9x", nullptr},
      {"fps_counter = yes", nullptr},
      {"applying_quality_settings", nullptr},
      {"button_transforms_updated", nullptr},
      {"unknown = 3", nullptr},
      {"", nullptr},
  };
  for (const auto& [msg, words] : cases) {
    SCOPED_TRACE(msg);
    const auto got = SettingChangeInWords(msg);
    if (!words) {
      EXPECT_FALSE(got.has_value()) << got->text;
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->text, words);
    }
  }
}

}  // namespace
}  // namespace bh
