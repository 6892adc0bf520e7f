// The announcement queue: one message at a time, each growing from its
// start size, holding, then fading; shown through a text and a fade group.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/hud_message.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace bh {
namespace {

// What the HUD showed after one step; the scale is the x component only.
struct Frame {
  double time;
  std::string text;
  float scale, alpha;
  bool busy;
};

class HUDMessageTest : public ::testing::Test {
 protected:
  HUDMessageTest() { context.log().setEcho(false); }
  // Frames until the queue is worked off and the last message faded.
  std::vector<Frame> record(HUDMessage& hud, double maxSeconds = 10) {
    // The first entry is taken before any step, so it shows the state the caller left behind.
    std::vector<Frame> frames{{context.clock().time, hud.shownText(), hud.shownScale().x, hud.shownAlpha(), hud.busy()}};
    for (int i = 0; i < maxSeconds * 60; ++i) {
      context.step();
      // Pushed before the check below, so the idle frame that ends the recording is in it too. The
      // queue test reads the frame after the last run to see alpha 0.
      frames.push_back({context.clock().time, hud.shownText(), hud.shownScale().x, hud.shownAlpha(), hud.busy()});
      if (!hud.sending() && !hud.busy()) break;
    }
    return frames;
  }

  engine::GameContext context{"hud"};
  // Declared after the context because it captures that context's log, and so destroyed before it.
  engine::CapturedLog log{context.log()};
};

TEST_F(HUDMessageTest, ThreeMessagesInOneFrameAppearOneAfterAnother) {
  HUDMessage& hud = context.createObject("HUD").addComponent<HUDMessage>();
  EXPECT_EQ(HUDMessage::current(context), &hud);
  // All three are sent before a frame has run, so two of them have to wait in the queue.
  for (const char* m : {"Round finished!", "New round started!", "Special Round: Fast Robots!"})
    HUDMessage::Show(context, m);
  const std::vector<Frame> frames = record(hud);

  // Each message's run of frames, in order, never two at once.
  struct Run {
    // The first and last frame are indices into the recording, both inclusive.
    std::string text;
    size_t first = 0, last = 0;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (!frames[i].busy) continue;
    // A run starts at the first busy frame, at a change of text, or after an idle frame. The last
    // case would split one text shown twice in a row.
    if (runs.empty() || runs.back().text != frames[i].text || (i > 0 && !frames[i - 1].busy)) runs.push_back({frames[i].text, i, i});
    runs.back().last = i;
  }
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Round finished!");
  EXPECT_EQ(runs[1].text, "New round started!");
  EXPECT_EQ(runs[2].text, "Special Round: Fast Robots!");
  for (const Run& r : runs) {
    SCOPED_TRACE(r.text);
    const Frame& start = frames[r.first];
    EXPECT_FLOAT_EQ(start.scale, 5.f);
    EXPECT_FLOAT_EQ(start.alpha, 1.f);
    // Shrinks to its end size, holds 0.8 s at full alpha, then fades out.
    size_t settled = r.first;
    // The scale nears 1 gradually, so within 0.01 counts as settled; on the way from 5 it may
    // never grow.
    while (std::abs(frames[settled].scale - 1.f) > 0.01f) {
      ASSERT_LE(frames[settled + 1].scale, frames[settled].scale);
      ++settled;
    }
    size_t fading = settled;
    while (frames[fading].alpha == 1.f) ++fading;
    // The hold is measured from sampled frames, so either end can be off by one: two frames of
    // tolerance.
    EXPECT_NEAR(frames[fading].time - frames[settled].time, 0.8, 2.0 / 60);
    // Guards the index below: even the last message needs a recorded frame after it.
    ASSERT_LT(r.last + 1, frames.size());
    EXPECT_FLOAT_EQ(frames[r.last + 1].alpha, 0.f) << "faded out before the next one";
    // From 1 down to 0 at 10 per second is 0.1 s, or 6 frames; the bound of 0.15 s is 9.
    EXPECT_LT(frames[r.last + 1].time - frames[fading].time, 0.15) << "alpha drops by 10 per second";
  }
  // Whatever is on screen, it is logged once per announcement.
  EXPECT_EQ(log.count("HUD message: New round started!"), 1u);
}

TEST_F(HUDMessageTest, TheTextAndTheFadeGroupShowTheMessage) {
  engine::GameObject& root = context.createObject("HUD");
  auto& group = root.addComponent<ui::CanvasGroup>();
  engine::GameObject& label = context.createObject("Message", &root.transform());
  auto& text = label.addComponent<ui::Text>();
  HUDMessage& hud = root.addComponent<HUDMessage>();
  hud.messageText = &text;
  hud.messageGroup = &group;
  hud.AddHUDMessage("Game Over!");
  context.step();
  EXPECT_EQ(text.text(), "Game Over!");
  EXPECT_FLOAT_EQ(group.alpha(), 1.f);
  // The zoom is applied to the label's own transform, not the HUD root, and one frame in it is
  // still well above its end size.
  EXPECT_GT(label.transform().localScale().x, 1.5f);
  record(hud);
  EXPECT_FLOAT_EQ(group.alpha(), 0.f);
  // Slightly wider than the 0.01 that counts as settled in the queue test, since the scale need
  // not land exactly on 1.
  EXPECT_NEAR(label.transform().localScale().x, 1.f, 0.011f);
}

TEST_F(HUDMessageTest, WithoutAHudOnlyTheLogLineRemains) {
  HUDMessage::Show(context, "Restarting round");
  EXPECT_EQ(HUDMessage::current(context), nullptr);
  EXPECT_TRUE(log.contains("HUD message: Restarting round"));
}

TEST_F(HUDMessageTest, AHiddenHudPicksTheQueueUpAgainWhenShown) {
  HUDMessage& hud = context.createObject("HUD").addComponent<HUDMessage>();
  hud.AddHUDMessage("one");
  hud.AddHUDMessage("two");
  // Enough frames for "one" to leave the queue and be on screen, with "two" still waiting.
  context.step(3);
  hud.gameObject().setActive(false);
  // Queued while the object is inactive: the text has to be kept although nothing is shown.
  hud.AddHUDMessage("three");
  context.step(3);
  hud.gameObject().setActive(true);
  std::vector<std::string> shown;
  for (const Frame& f : record(hud))
    if (f.busy && (shown.empty() || shown.back() != f.text)) shown.push_back(f.text);
  // Hiding ends "one" for good, and it is not resumed. Since the recording samples before its
  // first step, a busy state left over from before the hide would show up here.
  EXPECT_EQ(shown, (std::vector<std::string>{"two", "three"}));
}

}  // namespace
}  // namespace bh
