/*
 * Checks the path from SDL events through the bindings to named actions. Events go into an
 * InputState, which answers whether an action went down, is held or went up; endFrame closes the
 * frame, so that down and up last for one frame while held stays until release. Further tests
 * cover actions with several sources, axes made of two actions, rebinding, and the text form of
 * sources.
 */
#include "platform/input/bindings.h"

#include <gtest/gtest.h>

#include "platform/input/input_state.h"
#include "tests/platform/input/sdl_events.h"

namespace bh::input {
namespace {

using namespace test;
namespace a = actions;

TEST(DesktopBindings, EveryGameKeyReachesItsAction) {
  struct Case {
    SDL_Event press;
    SDL_Event release;
    std::string_view action;
  };
  // Melee and submit appear twice because two sources lead to each; each source must work by
  // itself.
  const Case cases[] = {
      {keyEvent(SDL_SCANCODE_W, true), keyEvent(SDL_SCANCODE_W, false), a::kMoveForward},
      {keyEvent(SDL_SCANCODE_S, true), keyEvent(SDL_SCANCODE_S, false), a::kMoveBack},
      {keyEvent(SDL_SCANCODE_A, true), keyEvent(SDL_SCANCODE_A, false), a::kMoveLeft},
      {keyEvent(SDL_SCANCODE_D, true), keyEvent(SDL_SCANCODE_D, false), a::kMoveRight},
      {mouseButton(SDL_BUTTON_LEFT, true), mouseButton(SDL_BUTTON_LEFT, false), a::kFire},
      {mouseButton(SDL_BUTTON_RIGHT, true), mouseButton(SDL_BUTTON_RIGHT, false), a::kAim},
      {keyEvent(SDL_SCANCODE_R, true), keyEvent(SDL_SCANCODE_R, false), a::kReload},
      {keyEvent(SDL_SCANCODE_Q, true), keyEvent(SDL_SCANCODE_Q, false), a::kSwitchWeapon},
      {keyEvent(SDL_SCANCODE_V, true), keyEvent(SDL_SCANCODE_V, false), a::kMelee},
      {mouseButton(SDL_BUTTON_MIDDLE, true), mouseButton(SDL_BUTTON_MIDDLE, false), a::kMelee},
      {keyEvent(SDL_SCANCODE_E, true), keyEvent(SDL_SCANCODE_E, false), a::kInteract},
      {keyEvent(SDL_SCANCODE_F1, true), keyEvent(SDL_SCANCODE_F1, false), a::kTogglePointerLock},
      {keyEvent(SDL_SCANCODE_T, true), keyEvent(SDL_SCANCODE_T, false), a::kChat},
      {keyEvent(SDL_SCANCODE_ESCAPE, true), keyEvent(SDL_SCANCODE_ESCAPE, false), a::kCancel},
      {keyEvent(SDL_SCANCODE_RETURN, true), keyEvent(SDL_SCANCODE_RETURN, false), a::kSubmit},
      {keyEvent(SDL_SCANCODE_KP_ENTER, true), keyEvent(SDL_SCANCODE_KP_ENTER, false), a::kSubmit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // A new state for each case, so that no key from an earlier case is still held.
    InputState in;
    in.handleEvent(c.press);
    EXPECT_TRUE(in.actionDown(c.action));
    EXPECT_TRUE(in.actionHeld(c.action));
    in.endFrame();
    EXPECT_FALSE(in.actionDown(c.action));
    EXPECT_TRUE(in.actionHeld(c.action));
    in.handleEvent(c.release);
    EXPECT_TRUE(in.actionUp(c.action));
    EXPECT_FALSE(in.actionHeld(c.action));
    EXPECT_FALSE(in.actionDown(a::kReload) && c.action != a::kReload);
  }
}

TEST(DesktopBindings, WheelNotchSwitchesWeaponOnce) {
  InputState in;
  // A wheel notch has no release event, so the press must end by itself: down in this frame, and
  // neither down nor held after endFrame. Both directions lead to the same action.
  in.handleEvent(wheel(-1.0f));
  EXPECT_TRUE(in.actionDown(a::kSwitchWeapon));
  in.endFrame();
  EXPECT_FALSE(in.actionDown(a::kSwitchWeapon));
  EXPECT_FALSE(in.actionHeld(a::kSwitchWeapon));
  in.endFrame();
  in.handleEvent(wheel(1.0f));
  EXPECT_TRUE(in.actionDown(a::kSwitchWeapon));
}

// An action is held while at least one of its sources is. Down is reported when the first source
// is pressed and up when the last is released, so changing from V to the middle button gives one
// long press.
TEST(Actions, SecondSourceOfAHeldActionIsNoNewPress) {
  InputState in;
  in.handleEvent(keyEvent(SDL_SCANCODE_V, true));
  in.endFrame();
  in.handleEvent(mouseButton(SDL_BUTTON_MIDDLE, true));
  EXPECT_FALSE(in.actionDown(a::kMelee));  // melee was already held through V
  in.endFrame();
  in.handleEvent(keyEvent(SDL_SCANCODE_V, false));
  EXPECT_FALSE(in.actionUp(a::kMelee));    // still held through the middle button
  EXPECT_TRUE(in.actionHeld(a::kMelee));
  in.endFrame();
  in.handleEvent(mouseButton(SDL_BUTTON_MIDDLE, false));
  EXPECT_TRUE(in.actionUp(a::kMelee));
}

TEST(Actions, AxisFromOpposingKeys) {
  InputState in;
  // The first action counts as -1 and the second as +1, and the axis is their sum: forward alone
  // gives 1, both give 0, and back alone gives -1.
  EXPECT_EQ(in.actionAxis(a::kMoveBack, a::kMoveForward), 0.0f);
  in.handleEvent(keyEvent(SDL_SCANCODE_W, true));
  EXPECT_EQ(in.actionAxis(a::kMoveBack, a::kMoveForward), 1.0f);
  in.handleEvent(keyEvent(SDL_SCANCODE_S, true));
  EXPECT_EQ(in.actionAxis(a::kMoveBack, a::kMoveForward), 0.0f);
  in.endFrame();
  in.handleEvent(keyEvent(SDL_SCANCODE_W, false));
  EXPECT_EQ(in.actionAxis(a::kMoveBack, a::kMoveForward), -1.0f);
}

TEST(Actions, RebindingChangesWhichKeyActs) {
  InputState in;
  in.bindings().unbind(a::kReload, InputSource::key(Key::R));
  in.bindings().bind(a::kReload, InputSource::key(Key::G));
  in.bindings().bind(a::kReload, InputSource::key(Key::G));  // no duplicate
  // Only the key R was unbound, so the pad button stays and keeps its place in front, and G
  // follows once although it was bound twice.
  EXPECT_EQ(in.bindings().sourcesFor(a::kReload),
            (std::vector{InputSource::pad(PadButton::X), InputSource::key(Key::G)}));
  in.handleEvent(keyEvent(SDL_SCANCODE_R, true));
  EXPECT_FALSE(in.actionDown(a::kReload));
  in.handleEvent(keyEvent(SDL_SCANCODE_G, true));
  EXPECT_TRUE(in.actionDown(a::kReload));
  // A name without any binding simply reads as not pressed.
  EXPECT_FALSE(in.actionDown("NoSuchAction"));
}

// The text from describe must parse back to an equal source, so that a binding survives being
// written out and read again.
TEST(Sources, PrintAndParseBackForEveryDefaultBinding) {
  const Bindings defaults = Bindings::desktopDefaults();
  for (const Binding& b : defaults.all()) {
    const std::string text = describe(b.source);
    SCOPED_TRACE(text);
    auto back = parseSource(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, b.source);
  }
  // Malformed text gives no source: some entries lack the kind before the colon, some lack the
  // name after it, and others name something unknown.
  for (const char* bad : {"", "W", "Key:", "Key:NoSuchKey", "Mouse:Fourth", "Pad:Nope", "Pad:", "Wheel:Left"})
    EXPECT_FALSE(parseSource(bad)) << bad;
}

}  // namespace
}  // namespace bh::input
