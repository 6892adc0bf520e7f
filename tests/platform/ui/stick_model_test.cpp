/*
 * Drives a StickModel with touches given as a finger id and a point, then reads back its axes,
 * knob and visibility. A press claims the stick for one finger, that finger's moves set the
 * deflection, and a release ends it. The look pad instead adds up movement until beginFrame clears
 * it.
 */
#include "platform/ui/stick_model.h"

#include <gtest/gtest.h>

namespace bh::ui {
namespace {

TEST(StickModel, FloatingStickCentresUnderTheFingerAndHidesWhenLetGo) {
  StickModel stick;
  stick.setSnapsToFinger(true);
  stick.setHidesWhenNotTouched(true);
  stick.setDragRadius(1.5f);
  stick.setRestPosition({0, 0});
  EXPECT_FALSE(stick.visible());

  ASSERT_TRUE(stick.press(3, {4, 2}));
  EXPECT_TRUE(stick.visible());
  EXPECT_EQ(stick.basePosition(), glm::vec2(4, 2));
  EXPECT_EQ(stick.axes(), glm::vec2(0, 0));  // landing is no deflection

  stick.move(3, {4.75f, 2});  // half the radius to the right
  EXPECT_FLOAT_EQ(stick.axis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(stick.axis("Vertical"), 0);
  stick.move(3, {4, -10});  // far down: the knob stops at the radius
  EXPECT_FLOAT_EQ(stick.axis("Vertical"), -1);
  EXPECT_FLOAT_EQ(stick.knobPosition().y, 2 - 1.5f);

  stick.release(3);
  EXPECT_FALSE(stick.visible());
  EXPECT_EQ(stick.axes(), glm::vec2(0, 0));
  EXPECT_EQ(stick.basePosition(), glm::vec2(0, 0));
}

TEST(StickModel, FixedStickMeasuresFromItsRestPositionAndStaysVisible) {
  StickModel stick;
  stick.setSnapsToFinger(false);
  stick.setHidesWhenNotTouched(false);
  stick.setDragRadius(2);
  stick.setRestPosition({0, -2.5f});
  EXPECT_TRUE(stick.visible());
  // The base stays put here, so landing 1 unit right of it with a radius of 2 already deflects the
  // stick by 1 / 2.
  ASSERT_TRUE(stick.press(0, {1, -2.5f}));
  EXPECT_EQ(stick.basePosition(), glm::vec2(0, -2.5f));
  EXPECT_FLOAT_EQ(stick.axis("Horizontal"), 0.5f);
  // Diagonal beyond the radius: the vector is clamped to the radius, so
  // neither axis reaches 1.
  stick.move(0, {10, 7.5f});
  // The offset from the base is (10, 10), about 14.14 long; cut to the radius 2 it is about
  // (1.414, 1.414), and divided by 2 that gives 0.7071.
  glm::vec2 a = stick.axes();
  EXPECT_NEAR(a.x, 0.7071f, 1e-3);
  EXPECT_NEAR(a.y, 0.7071f, 1e-3);
  stick.release(0);
  EXPECT_TRUE(stick.visible());
  EXPECT_EQ(stick.knobPosition(), glm::vec2(0, -2.5f));
}

TEST(StickModel, OneFingerAtATimeAndOnlyThatFingerMovesIt) {
  StickModel stick;
  stick.setDragRadius(1);
  ASSERT_TRUE(stick.press(1, {0, 0}));
  // Finger 1 still holds the stick, so finger 2 is refused, and its later move and release must
  // not disturb that hold.
  EXPECT_FALSE(stick.press(2, {5, 5}));
  stick.move(2, {5, 6});
  EXPECT_EQ(stick.axes(), glm::vec2(0, 0));
  stick.release(2);
  EXPECT_TRUE(stick.touched());
  stick.move(1, {0, 1});
  EXPECT_FLOAT_EQ(stick.axis("Vertical"), 1);
  EXPECT_FLOAT_EQ(stick.axis("Mouse X"), 0);
}

TEST(StickModel, UnusableStickLetsGoAndIgnoresFingers) {
  StickModel stick;
  ASSERT_TRUE(stick.press(1, {0, 0}));
  stick.move(1, {1, 0});
  // Turning the stick off in mid-drag must end the touch, or the last deflection would stay on.
  stick.setUsable(false);
  EXPECT_FALSE(stick.touched());
  EXPECT_EQ(stick.axes(), glm::vec2(0, 0));
  EXPECT_FALSE(stick.press(1, {0, 0}));
  stick.setUsable(true);
  EXPECT_TRUE(stick.press(1, {0, 0}));
}

TEST(StickModel, LookPadReportsMovementPerFrame) {
  StickModel pad(StickModel::Kind::LookPad);
  ASSERT_TRUE(pad.press(7, {1, 1}));
  EXPECT_EQ(pad.axes(), glm::vec2(0, 0));
  pad.move(7, {1.5f, 1});
  pad.move(7, {2, 0.5f});
  EXPECT_FLOAT_EQ(pad.axis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(pad.axis("Vertical"), -0.5f);
  // Clears the sum (1, -0.5) but keeps the last point (2, 0.5), so the next move to x = 5 reads 3.
  pad.beginFrame();
  EXPECT_EQ(pad.axes(), glm::vec2(0, 0));  // a finger held still reads zero
  pad.move(7, {5, 0.5f});
  EXPECT_FLOAT_EQ(pad.axis("Horizontal"), 3);  // not clamped
}

}  // namespace
}  // namespace bh::ui
