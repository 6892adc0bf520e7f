/*
 * Feeds hand-built SDL events into an InputState and checks what it reports for keys, mouse, typed
 * text and touches. The tests share one cycle: handleEvent calls make up a frame, the queries read
 * that frame, and endFrame moves on to the next. Down and up flags, motion deltas, wheel and text
 * end at endFrame, while held state, pointer position and live touches carry over. SDL gives
 * finger coordinates as fractions of the window, so the tests that check finger positions supply a
 * window size first.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include "tests/platform/input/sdl_events.h"

namespace bh::input {
namespace {

using namespace test;

// Bundles the three answers for one key, so a single EXPECT_EQ checks them together and a failure
// prints all three through the operator below.
struct Flags {
  bool down, held, up;
  friend bool operator==(const Flags&, const Flags&) = default;
};
std::ostream& operator<<(std::ostream& o, const Flags& f) {
  return o << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}
Flags keyFlags(const InputState& s, Key k) { return {s.keyDown(k), s.keyHeld(k), s.keyUp(k)}; }

TEST(Keys, DownThenHeldThenUpEachForOneFrame) {
  InputState in;
  in.handleEvent(keyEvent(SDL_SCANCODE_R, true));
  EXPECT_EQ(keyFlags(in, Key::R), (Flags{true, true, false}));
  in.endFrame();
  EXPECT_EQ(keyFlags(in, Key::R), (Flags{false, true, false}));
  in.handleEvent(keyEvent(SDL_SCANCODE_R, true, /*repeat*/ true));  // auto-repeat is not a new press
  EXPECT_EQ(keyFlags(in, Key::R), (Flags{false, true, false}));
  in.endFrame();
  in.handleEvent(keyEvent(SDL_SCANCODE_R, false));
  EXPECT_EQ(keyFlags(in, Key::R), (Flags{false, false, true}));
  in.endFrame();
  EXPECT_EQ(keyFlags(in, Key::R), (Flags{false, false, false}));
  EXPECT_EQ(keyFlags(in, Key::T), (Flags{false, false, false}));
}

TEST(Keys, TapWithinOneFrameShowsDownThenUpNextFrame) {
  InputState in;
  in.handleEvent(keyEvent(SDL_SCANCODE_E, true));
  in.handleEvent(keyEvent(SDL_SCANCODE_E, false));
  // Both events fall in one frame, yet the release is held back: held stays true now, and up
  // appears only after endFrame. Without that delay, code that polls once per frame would see
  // press and release at once.
  EXPECT_EQ(keyFlags(in, Key::E), (Flags{true, true, false}));
  in.endFrame();
  EXPECT_EQ(keyFlags(in, Key::E), (Flags{false, false, true}));
  in.endFrame();
  EXPECT_EQ(keyFlags(in, Key::E), (Flags{false, false, false}));
}

TEST(Keys, FocusLossReleasesHeldKeysAndButtons) {
  InputState in;
  in.handleEvent(keyEvent(SDL_SCANCODE_W, true));
  in.handleEvent(mouseButton(SDL_BUTTON_LEFT, true));
  in.endFrame();
  // The real key-up and button-up may go to another window, so losing focus has to count as the
  // release. The presses came a frame earlier, so up shows at once instead of being delayed as for
  // a tap.
  in.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_EQ(keyFlags(in, Key::W), (Flags{false, false, true}));
  EXPECT_TRUE(in.mouseUp(MouseButton::Left));
  EXPECT_FALSE(in.mouseHeld(MouseButton::Left));
}

TEST(Mouse, ButtonsPointerMotionAndWheel) {
  InputState in;
  in.handleEvent(mouseMotion(100, 50, 4, -2));
  // Deltas add up within a frame while the position takes the latest event: 4 + 3 = 7 and -2 - 1 =
  // -3, ending at (103, 49).
  in.handleEvent(mouseMotion(103, 49, 3, -1));
  in.handleEvent(mouseButton(SDL_BUTTON_RIGHT, true, 103, 49));
  in.handleEvent(wheel(1.0f));
  // A flipped event counts with its sign reversed, so the frame's total is 1 - 2 = -1.
  in.handleEvent(wheel(2.0f, /*flipped*/ true));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(103, 49));
  EXPECT_EQ(in.pointerDelta(), glm::vec2(7, -3));
  EXPECT_TRUE(in.mouseDown(MouseButton::Right));
  EXPECT_FALSE(in.mouseHeld(MouseButton::Left));
  EXPECT_FLOAT_EQ(in.wheel().y, -1.0f);
  in.endFrame();
  EXPECT_EQ(in.pointerDelta(), glm::vec2(0, 0));
  EXPECT_EQ(in.wheel(), glm::vec2(0, 0));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(103, 49));  // position stays
  EXPECT_TRUE(in.mouseHeld(MouseButton::Right));
  EXPECT_FALSE(in.mouseDown(MouseButton::Right));
}

TEST(Text, TypedTextLastsOneFrame) {
  InputState in;
  in.handleEvent(text("Hi "));
  in.handleEvent(text("wörld"));
  EXPECT_EQ(in.textTyped(), "Hi wörld");
  in.endFrame();
  EXPECT_EQ(in.textTyped(), "");
}

TEST(Touches, TwoFingersAtOnceFollowTheirPhases) {
  InputState in;
  in.setWindowSize(1000, 500);
  in.handleEvent(finger(SDL_FINGERDOWN, 7, 0.1f, 0.2f));
  in.handleEvent(finger(SDL_FINGERDOWN, 9, 0.8f, 0.6f));
  ASSERT_EQ(in.touches().size(), 2u);
  EXPECT_EQ(in.touches()[0].id, 7);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  // 0.8 of 1000 and 0.6 of 500 pixels give (800, 300).
  EXPECT_EQ(in.touches()[1].position, glm::vec2(800, 300));

  in.endFrame();
  // 0.02 of 1000 pixels is a delta of 20, compared with a tolerance because of float rounding.
  // Finger 9 gets no event in this frame, so its Began must have turned into Stationary.
  in.handleEvent(finger(SDL_FINGERMOTION, 7, 0.12f, 0.2f, 0.02f, 0.0f));
  ASSERT_TRUE(in.touch(7) && in.touch(9));
  EXPECT_EQ(in.touch(7)->phase, TouchPhase::Moved);
  EXPECT_NEAR(in.touch(7)->deltaPosition.x, 20.0f, 1e-3f);
  EXPECT_EQ(in.touch(7)->startPosition, glm::vec2(100, 100));
  EXPECT_EQ(in.touch(9)->phase, TouchPhase::Stationary);

  in.endFrame();
  in.handleEvent(finger(SDL_FINGERUP, 9, 0.8f, 0.6f));
  EXPECT_EQ(in.touch(7)->phase, TouchPhase::Stationary);
  EXPECT_EQ(in.touch(7)->deltaPosition, glm::vec2(0, 0));
  // An ended touch stays readable for the frame in which it ended; the next endFrame removes it,
  // after which touch(9) gives null.
  EXPECT_EQ(in.touch(9)->phase, TouchPhase::Ended);
  in.endFrame();
  EXPECT_EQ(in.touch(9), nullptr);
  EXPECT_EQ(in.touches().size(), 1u);
}

TEST(Touches, QuickTapBeginsThenEndsNextFrame) {
  InputState in;
  in.handleEvent(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  in.handleEvent(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
  ASSERT_TRUE(in.touch(3));
  // As with a key tapped within one frame, the end is held back so that Began is seen first.
  EXPECT_EQ(in.touch(3)->phase, TouchPhase::Began);
  in.endFrame();
  ASSERT_TRUE(in.touch(3));
  EXPECT_EQ(in.touch(3)->phase, TouchPhase::Ended);
  in.endFrame();
  EXPECT_TRUE(in.touches().empty());
}

TEST(Touches, FocusLossCancelsAndStrayEventsAreIgnored) {
  InputState in;
  in.handleEvent(finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f, 0.1f, 0.1f));  // no such finger
  in.handleEvent(finger(SDL_FINGERUP, 5, 0.1f, 0.1f));
  EXPECT_TRUE(in.touches().empty());
  in.handleEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  in.endFrame();
  in.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Focus loss reports Cancelled rather than Ended, so a reader can tell a broken-off touch from a
  // finished one. It too lasts one frame.
  EXPECT_EQ(in.touch(1)->phase, TouchPhase::Cancelled);
  in.endFrame();
  EXPECT_TRUE(in.touches().empty());
}

TEST(Touches, MouseActsAsOneTouchWhenAsked) {
  InputState in;
  in.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 10, 20));
  EXPECT_TRUE(in.touches().empty());  // off by default
  in.handleEvent(mouseButton(SDL_BUTTON_LEFT, false, 10, 20));
  // The first endFrame brings out the delayed release and the second clears it, so nothing of this
  // click is left when the mode is switched on.
  in.endFrame();
  in.endFrame();

  in.setMouseActsAsTouch(true);
  in.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 10, 20));
  ASSERT_TRUE(in.touch(kMouseTouchId));
  EXPECT_EQ(in.touch(kMouseTouchId)->phase, TouchPhase::Began);
  in.endFrame();
  in.handleEvent(mouseMotion(15, 22, 5, 2, SDL_BUTTON_LMASK));
  EXPECT_EQ(in.touch(kMouseTouchId)->phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(kMouseTouchId)->position, glm::vec2(15, 22));
  // SDL's own touch copies of mouse events would count twice; they are skipped.
  in.handleEvent(finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, 0, 0, SDL_MOUSE_TOUCHID));
  EXPECT_EQ(in.touches().size(), 1u);
  in.endFrame();
  in.handleEvent(mouseButton(SDL_BUTTON_LEFT, false, 15, 22));
  EXPECT_EQ(in.touch(kMouseTouchId)->phase, TouchPhase::Ended);
  // Mouse events that SDL made from a real touch do not become a second touch.
  in.endFrame();
  in.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 1, 1, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(in.touches().empty());
}

TEST(Touches, WindowResizeRescalesPositions) {
  InputState in;
  // The size event alone supplies 400 x 200 here, without setWindowSize, so (0.5, 0.25) lands at
  // (200, 50).
  in.handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 200));
  in.handleEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f));
  EXPECT_EQ(in.touch(1)->position, glm::vec2(200, 50));
}

}  // namespace
}  // namespace bh::input
