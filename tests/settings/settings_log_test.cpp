// SettingsLog: the class-wide ring of recent messages and its label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/ui/ui_builder.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_log.h"
#include "tests/settings/settings_fixture.h"

namespace bh {
namespace {

using Strings = std::vector<std::string>;

// The tests feed messages into the log, through SettingsController or directly, and check both the
// shared message list and the text drawn from it. The list belongs to the context and works
// without a SettingsLog component, while the label is only picked up when such a component is
// enabled. A label therefore has to exist before that moment to show anything.
class SettingsLogTest : public testing::StoreFixture {
 protected:
  ui::Text& label() {
    ui::Canvas& canvas = ui::createScreenCanvas(*ctx, "Canvas");
    return ui::createText(canvas.gameObject(), "SettingsLog", ui::fill(), "");
  }
};

TEST_F(SettingsLogTest, NineChangesLeaveTheLastEightMessages) {
  UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_key, true);
  UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_two_key, true);
  ui::Text& text = label();
  ctx->createObject("Log").addComponent<SettingsLog>();
  auto& settings = ctx->createObject("Settings").addComponent<SettingsController>();
  ctx->step();

  UPlayerPrefs::SetInt(*ctx, SettingsList::target_fps_key, 15);
  // Nine steps from 15 end at 150. The first message, for 30, is pushed out, which leaves the
  // eight from 45 to 150.
  for (int i = 0; i < 9; ++i) settings.ChangeTargetFps(15);  // 30, 45, ..., 150
  Strings expected;
  for (int fps = 45; fps <= 150; fps += 15) expected.push_back("target_fps = " + std::to_string(fps));
  EXPECT_EQ(SettingsLog::shared(*ctx).msgs, expected);
  std::string shown;
  // The label shows the oldest message first, with a newline after each one, including the last.
  for (const auto& m : expected) shown += m + "\n";
  EXPECT_EQ(text.text(), shown);
}

TEST_F(SettingsLogTest, TheRingHoldsUpToEightAndDropsTheOldestFirst) {
  for (int n = 1; n <= 12; ++n) {
    SettingsLog::AddLogMsg(*ctx, "m" + std::to_string(n));
    const auto& msgs = SettingsLog::shared(*ctx).msgs;
    // Eight messages are kept, so logLimit is 7. At n = 12 the list runs from m5 (12 - 7) to m12.
    // The check is an ASSERT because front() and back() are undefined on an empty vector.
    ASSERT_EQ(msgs.size(), static_cast<size_t>(std::min(n, SettingsLog::logLimit + 1)));
    EXPECT_EQ(msgs.back(), "m" + std::to_string(n));
    EXPECT_EQ(msgs.front(), "m" + std::to_string(std::max(1, n - SettingsLog::logLimit)));
  }
}

TEST_F(SettingsLogTest, TheLabelIsLookedUpWhenEnabledAndMessagesOutliveIt) {
  // Messages written while no label is known are kept and shown later.
  SettingsLog::AddLogMsg(*ctx, "early");
  auto& log = ctx->createObject("Log").addComponent<SettingsLog>();
  ctx->step();
  EXPECT_FALSE(SettingsLog::shared(*ctx).log);

  ui::Text& first = label();
  SettingsLog::AddLogMsg(*ctx, "second");
  EXPECT_EQ(first.text(), "") << "the label is only found when a SettingsLog is enabled";
  // Enabling again repeats the lookup and redraws at once, with the message that came before the
  // label existed.
  log.setEnabled(false);
  log.setEnabled(true);
  EXPECT_EQ(first.text(), "early\nsecond\n");

  // A scene change takes the label and the component; the messages stay and
  // the next scene's label shows them.
  ctx->scenes().registerScene(0, "Menu", [](engine::GameContext&) {});
  ctx->scenes().loadScene(0);
  ctx->step();
  // The shared label reference reads as empty once its object is gone. From here on `first` and
  // `log` refer to destroyed objects and must not be used.
  EXPECT_FALSE(SettingsLog::shared(*ctx).log);
  SettingsLog::AddLogMsg(*ctx, "third");  // nothing to draw into; no crash
  ui::Text& next = label();
  ctx->createObject("Log").addComponent<SettingsLog>();
  // No step is needed, since adding the component enables it immediately.
  EXPECT_EQ(next.text(), "early\nsecond\nthird\n");
}

}  // namespace
}  // namespace bh
