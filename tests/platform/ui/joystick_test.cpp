#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace bh::ui {
namespace {

using testing::UiFixture;

// A stick over the left half and a look pad over the right half, as the
// match HUD lays them out, with a button over the pad.
class Joysticks : public UiFixture {
 protected:
  Joysticks()
      : stick(createJoystick(root(), "Stick", region({0, 0}, {0.5f, 1}))),
        pad(createJoystick(root(), "Pad", region({0.5f, 0}, {1, 1}), TouchJoystick::Kind::LookPad)),
        fire(createButton(root(), "Fire", at({-150, 150}, {150, 150}, kBottomRight), "FIRE")) {
    stick.setDragRadius(1.5f);  // 108 canvas units (pixels at 1280 x 720)
  }

  // Two fingers in one frame.
  void fingers(PointerInput a, PointerInput b) {
    UiInputFrame f;
    f.pointers = {a, b};
    send(f);
  }

  TouchJoystick& stick;
  TouchJoystick& pad;
  Button& fire;
};

TEST_F(Joysticks, FloatingStickAndLookPadWithTwoFingers) {
  stick.setSnapsToFinger(true);
  stick.setHidesWhenNotTouched(true);
  ctx.step();
  EXPECT_FALSE(stick.base()->gameObject().activeSelf());

  // Finger 1 lands on the stick's half, finger 2 on the pad's half.
  fingers({1, {300, 400}, true, true, false}, {2, {900, 300}, true, true, false});
  EXPECT_TRUE(stick.touched());
  EXPECT_TRUE(pad.touched());
  EXPECT_TRUE(stick.base()->gameObject().activeSelf());
  EXPECT_EQ(stick.axes(), glm::vec2(0, 0));
  // The base sits under the finger.
  auto base = stick.base()->screenCorners();
  glm::vec2 baseCentre = (base[0] + base[2]) * 0.5f;
  EXPECT_NEAR(baseCentre.x, 300, 1e-3);
  EXPECT_NEAR(baseCentre.y, 400, 1e-3);

  // Stick: 54 px right (half the radius) and 216 px up (past it, clamped);
  // pad: 36 px left, 18 px down this frame.
  fingers({1, {354, 400}, true, false, false}, {2, {864, 318}, true, false, false});
  EXPECT_NEAR(stick.axis("Horizontal"), 0.5f, 1e-4);
  EXPECT_NEAR(stick.axis("Vertical"), 0, 1e-4);
  EXPECT_NEAR(pad.axis("Horizontal"), -0.5f, 1e-4);  // in stick units of 72 px
  EXPECT_NEAR(pad.axis("Vertical"), -0.25f, 1e-4);
  fingers({1, {300, 184}, true, false, false}, {2, {864, 318}, true, false, false});
  EXPECT_NEAR(stick.axis("Vertical"), 1, 1e-4);
  EXPECT_NEAR(stick.axis("Horizontal"), 0, 1e-4);
  EXPECT_EQ(pad.axes(), glm::vec2(0, 0));  // held still this frame
  // The knob stopped at the radius.
  auto knob = stick.knob()->screenCorners();
  EXPECT_NEAR((knob[0].y + knob[2].y) * 0.5f, 400 - 108, 1e-3);

  // Lifting the stick's finger leaves the pad working.
  fingers({1, {300, 184}, false, false, true}, {2, {900, 318}, true, false, false});
  EXPECT_FALSE(stick.touched());
  EXPECT_EQ(stick.axes(), glm::vec2(0, 0));
  EXPECT_FALSE(stick.base()->gameObject().activeSelf());
  EXPECT_NEAR(pad.axis("Horizontal"), 0.5f, 1e-4);
}

TEST_F(Joysticks, FixedStickMeasuresFromItsRestPlace) {
  stick.setSnapsToFinger(false);
  stick.setHidesWhenNotTouched(false);
  stick.setRestPosition({0, -2.5f});  // 180 px below the middle of its half: (320, 540)
  ctx.step();
  EXPECT_TRUE(stick.base()->gameObject().activeSelf());
  auto base = stick.base()->screenCorners();
  EXPECT_NEAR((base[0].x + base[2].x) * 0.5f, 320, 1e-3);
  EXPECT_NEAR((base[0].y + base[2].y) * 0.5f, 540, 1e-3);

  // A finger anywhere on the half drives it from the rest place; a second
  // finger on the stick's half is not taken from the first.
  fingers({1, {320 - 54, 540}, true, true, false}, {2, {200, 200}, true, true, false});
  EXPECT_NEAR(stick.axis("Horizontal"), -0.5f, 1e-4);
  fingers({1, {320 - 54, 540}, true, false, false}, {2, {400, 100}, true, false, false});
  EXPECT_NEAR(stick.axis("Horizontal"), -0.5f, 1e-4);
  EXPECT_NEAR(stick.axis("Vertical"), 0, 1e-4);
  fingers({1, {320 - 54, 540}, false, false, true}, {2, {400, 100}, false, false, true});
  EXPECT_TRUE(stick.base()->gameObject().activeSelf());
}

TEST_F(Joysticks, ButtonsOverThePadTakeTheirFingerAndUnusableSticksIgnoreFingers) {
  int shots = 0;
  fire.onClick.addListener([&] { ++shots; });
  glm::vec2 onFire = centreOf(fire.gameObject());
  fingers({1, onFire, true, true, false}, {2, {300, 400}, true, true, false});
  EXPECT_FALSE(pad.touched());
  EXPECT_TRUE(stick.touched());
  fingers({1, onFire, false, false, true}, {2, {300, 400}, true, false, false});
  EXPECT_EQ(shots, 1);

  // Made unusable mid-drag (the settings menu opened): it lets go at once.
  stick.setUsable(false);
  EXPECT_FALSE(stick.touched());
  fingers({2, {300, 400}, false, false, true}, {3, {350, 400}, true, true, false});
  EXPECT_FALSE(stick.touched());
  EXPECT_EQ(stick.axes(), glm::vec2(0, 0));
}

TEST_F(Joysticks, ScaleAndVisibilityOfBaseAndKnob) {
  stick.setHidesWhenNotTouched(false);
  stick.setBaseScale(2);
  stick.setKnobScale(0);  // size 0 makes it invisible
  ctx.step();
  EXPECT_TRUE(stick.base()->gameObject().activeSelf());
  EXPECT_FALSE(stick.knob()->gameObject().activeSelf());
  auto base = stick.base()->screenCorners();
  EXPECT_NEAR(base[2].x - base[0].x, 360, 1e-3);
}

}  // namespace
}  // namespace bh::ui
