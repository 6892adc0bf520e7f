/*
 * Feeds key presses and synthetic SDL events into an InputState and checks the UiInputFrame that
 * InputAdapter derives from it. Each simulated frame follows the same order: events first, then
 * read, then endFrame, which ends the one-frame pressed and released states. The adapter is kept
 * across frames because key repeat depends on the time accumulated through the dt passed to read.
 */
#include "platform/ui/input_adapter.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input/input_state.h"

namespace bh::ui {
namespace {

constexpr float kDt = 1.0f / 60;

SDL_Event mouseButton(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL finger coordinates are fractions of the window from 0 to 1, unlike the pixel coordinates of
// the mouse events above.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Counts occurrences instead of testing for presence, so a key reported twice in one frame would
// show up in the totals.
int count(const UiInputFrame& f, EditKey k) {
  int n = 0;
  for (EditKey key : f.keys) n += key == k;
  return n;
}

TEST(InputAdapter, HeldEditingKeysRepeatAfterADelay) {
  input::InputState in;
  InputAdapter adapter;
  in.pressKey(input::Key::Backspace);
  int total = count(adapter.read(in, kDt), EditKey::Backspace);
  in.endFrame();
  EXPECT_EQ(total, 1);
  // Held for one second in all: repeats start at 0.5 s, then every 0.05 s.
  for (int frame = 1; frame < 60; ++frame) {
    total += count(adapter.read(in, kDt), EditKey::Backspace);
    in.endFrame();
  }
  // The press gives 1 and the repeats from 0.5 s to 0.95 s give 10, so 11 is expected; the margin
  // of one either way absorbs rounding in the summed frame times.
  EXPECT_GE(total, 10);
  EXPECT_LE(total, 12);
  in.releaseKey(input::Key::Backspace);
  in.endFrame();
  EXPECT_EQ(count(adapter.read(in, kDt), EditKey::Backspace), 0);
  // Return never repeats: one submit per press.
  in.pressKey(input::Key::Return);
  int submits = 0;
  // 90 frames are 1.5 s, well past the 0.5 s after which Backspace starts repeating.
  for (int frame = 0; frame < 90; ++frame) {
    submits += count(adapter.read(in, kDt), EditKey::Submit);
    in.endFrame();
  }
  EXPECT_EQ(submits, 1);
}

TEST(InputAdapter, MouseIsPointerMinusOneAndFingersKeepTheirIds) {
  input::InputState in;
  // The size is needed to turn finger fractions into pixels: (0.1, 0.5) becomes (100, 250) below.
  in.setWindowSize(1000, 500);
  InputAdapter adapter;
  in.handleEvent(mouseButton(true, 100, 200));
  UiInputFrame f = adapter.read(in, kDt);
  ASSERT_EQ(f.pointers.size(), 1u);
  EXPECT_EQ(f.pointers[0].id, kMousePointerId);
  EXPECT_EQ(f.pointers[0].position, glm::vec2(100, 200));
  EXPECT_TRUE(f.pointers[0].pressed);
  EXPECT_TRUE(f.pointers[0].held);
  in.endFrame();
  in.handleEvent(mouseButton(false, 100, 200));
  f = adapter.read(in, kDt);
  EXPECT_TRUE(f.pointers[0].released);
  EXPECT_FALSE(f.pointers[0].held);
  in.endFrame();

  // Two fingers: each by its id; the mouse (which a touch screen also
  // moves) is left out while they touch.
  in.handleEvent(finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f));
  in.handleEvent(finger(SDL_FINGERDOWN, 9, 0.9f, 0.5f));
  f = adapter.read(in, kDt);
  ASSERT_EQ(f.pointers.size(), 2u);
  EXPECT_EQ(f.pointers[0].id, 7);
  EXPECT_EQ(f.pointers[0].position, glm::vec2(100, 250));
  EXPECT_TRUE(f.pointers[0].pressed);
  EXPECT_EQ(f.pointers[1].id, 9);
  in.endFrame();
  in.handleEvent(finger(SDL_FINGERUP, 7, 0.1f, 0.5f));
  f = adapter.read(in, kDt);
  // A lifted finger stays in the list for the frame of its release, so that the interface can see
  // the release.
  ASSERT_EQ(f.pointers.size(), 2u);
  EXPECT_TRUE(f.pointers[0].released);
  EXPECT_FALSE(f.pointers[1].released);
  EXPECT_TRUE(f.pointers[1].held);

  // A locked pointer is not a pointer.
  InputAdapter::Options locked;
  locked.includeMouse = false;
  // The first endFrame retires finger 7, and the second retires finger 9 after its release,
  // leaving the mouse as the only pointer that could still be reported.
  in.endFrame();
  in.handleEvent(finger(SDL_FINGERUP, 9, 0.9f, 0.5f));
  in.endFrame();
  EXPECT_TRUE(adapter.read(in, kDt, locked).pointers.empty());
}

}  // namespace
}  // namespace bh::ui
