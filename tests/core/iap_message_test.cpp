// The popup box: messages one at a time in the order they came, each
// zooming in, staying and fading, on a canvas shown only meanwhile; a text
// still waiting is not queued twice; OK ends a message early.
#include "core/iap_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_system.h"

namespace bh {
namespace {

// The stretch of frames one message was on screen.
struct Shown {
  std::string text;
  double from = 0, to = 0;
  float firstScale = 0;
};

class IAPMessageTest : public ::testing::Test {
 protected:
  IAPMessageTest() {
    context.log().setEcho(false);
    box = &context.createObject("Popup").addComponent<IAPMessage>();
  }
  // Frames until the queue is worked off; what was shown, and whether the
  // canvas was up exactly while a message was.
  std::vector<Shown> record(double maxSeconds = 20) {
    std::vector<Shown> shown;
    for (int i = 0; i < maxSeconds * 60; ++i) {
      context.step();
      const bool up = box->iapCanvas->activeSelf();
      canvasMatchesBusy = canvasMatchesBusy && up == box->busy();
      if (box->busy()) {
        const bool fresh = shown.empty() || shown.back().text != box->shownText() || shown.back().to < context.clock().time - 0.02;
        if (fresh) shown.push_back({box->shownText(), context.clock().time, 0, box->shownScale().x});
        shown.back().to = context.clock().time;
        EXPECT_EQ(box->messageText->text(), box->shownText());
        EXPECT_FLOAT_EQ(box->messageCanvasGroup->alpha(), box->shownAlpha());
      }
      if (!box->sending() && !box->busy()) break;
    }
    return shown;
  }

  engine::GameContext context{"popup"};
  engine::CapturedLog log{context.log()};
  IAPMessage* box = nullptr;
  bool canvasMatchesBusy = true;
};

TEST_F(IAPMessageTest, MessagesShowOneAtATimeInOrderAndAWaitingTextIsNotQueuedTwice) {
  ASSERT_EQ(IAPMessage::current(context), box);
  EXPECT_FALSE(box->iapCanvas->activeSelf()) << "hidden until a message comes";
  IAPMessage::Show(context, "Level up!\nYou reached level 1");
  IAPMessage::Show(context, "Level up!\nYou reached level 2");
  IAPMessage::Show(context, "Level up!\nYou reached level 2");  // still waiting: dropped
  IAPMessage::Show(context, "119 coins have been added to your balance!");
  context.step();
  ASSERT_EQ(box->shownText(), "Level up!\nYou reached level 1");
  IAPMessage::Show(context, "Level up!\nYou reached level 1");  // on screen, not waiting: queued again

  const std::vector<Shown> shown = record();
  std::vector<std::string> texts;
  for (const Shown& s : shown) texts.push_back(s.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Level up!\nYou reached level 1", "Level up!\nYou reached level 2",
                                             "119 coins have been added to your balance!",
                                             "Level up!\nYou reached level 1"}));
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.text);
    // Zoom (a few frames), 2 s fully visible, 0.2 s of fade (the first was
    // on screen a frame before the recording).
    EXPECT_GT(s.to - s.from, 2.1);
    EXPECT_LT(s.to - s.from, 2.6);
    if (&s != &shown.front()) {
      EXPECT_GT(s.firstScale, 1.5f) << "it zooms in from the start size";
    }
  }
  EXPECT_TRUE(canvasMatchesBusy);
  EXPECT_FALSE(box->iapCanvas->activeSelf());
  EXPECT_EQ(log.count("Popup: Level up!\nYou reached level 1"), 2u);
  EXPECT_EQ(log.count("Popup: 119 coins have been added to your balance!"), 1u);
}

TEST_F(IAPMessageTest, OkEndsTheMessageOnScreenAndTheNextFollows) {
  IAPMessage::Show(context, "first");
  IAPMessage::Show(context, "second");
  context.advance(0.5f);
  ASSERT_EQ(box->shownText(), "first");
  ASSERT_NE(box->okButton, nullptr);
  box->okButton->press();
  context.advance(0.4f);  // the fade takes 0.2 s
  EXPECT_EQ(box->shownText(), "second");
  EXPECT_FLOAT_EQ(box->shownAlpha(), 1.f);
}

// A pointer's click through the interface's hit test, as the window gives it.
void clickAt(engine::GameContext& context, glm::vec2 px) {
  ui::UiSystem& ui = ui::UiSystem::of(context);
  ui.processInput(ui::UiInputFrame::pointer(ui::kMousePointerId, px, true, true, false));
  context.step();
  ui.processInput(ui::UiInputFrame::pointer(ui::kMousePointerId, px, false, false, true));
  context.step();
}

TEST_F(IAPMessageTest, TheClickOnOkClosesTheBoxAndNeverReachesTheButtonBeneath) {
  // A screen under the popup whose one button covers the whole window.
  ui::UiSystem::of(context).setScreenSize({1280, 720});
  ui::Canvas& screen = ui::createScreenCanvas(context, "Screen");
  int pressedBeneath = 0;
  ui::Button& beneath = ui::createButton(screen.gameObject(), "Beneath", ui::fill(), "", {0.2f, 0.2f, 0.2f, 1.f}, 20);
  beneath.onClick.addListener(beneath, [&] { ++pressedBeneath; });
  clickAt(context, {640, 360});
  ASSERT_EQ(pressedBeneath, 1) << "the screen beneath takes clicks while no popup is up";

  IAPMessage::Show(context, "You need the Niner");
  context.advance(0.8f);  // zoomed in
  ASSERT_TRUE(box->busy());
  // OK's centre in window pixels, from its laid-out rectangle.
  ui::UiSystem::of(context).layout();
  const auto corners = box->okButton->getComponent<ui::RectTransform>()->screenCorners();
  const glm::vec2 okPixel = (corners[0] + corners[2]) * 0.5f;
  // A click on the box's panel beside OK neither closes it nor passes through.
  clickAt(context, okPixel + glm::vec2{-250, 0});
  EXPECT_TRUE(box->busy());
  clickAt(context, okPixel);
  context.advance(0.4f);
  EXPECT_FALSE(box->busy()) << "OK closes the box";
  EXPECT_EQ(pressedBeneath, 1) << "a click on the popup reached the button beneath it";
}

TEST(IAPMessageWithoutBoxTest, AMessageWithoutABoxIsLogged) {
  engine::GameContext context("bare");
  context.log().setEcho(false);
  engine::CapturedLog log(context.log());
  IAPMessage::Show(context, "Insufficient funds.");
  EXPECT_TRUE(log.contains("Popup (no message box in this scene): Insufficient funds."));
}

}  // namespace
}  // namespace bh
