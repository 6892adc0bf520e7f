// Game controllers end to end through SDL: a virtual pad that SDL treats as
// a plugged-in controller, its events polled as the window polls them and
// handed to Gamepads and InputState.
#include <gtest/gtest.h>

#include "platform/input/bindings.h"
#include "platform/input/gamepads.h"
#include "platform/input/input_state.h"
#include "platform/input/stick_shape.h"
#include "tests/platform/input/sdl_events.h"
#include "tests/support/virtual_pad.h"

namespace bh::input {
namespace {

namespace a = actions;

// The tests share one path: the virtual pad queues events in SDL, frame() passes them to pads and
// then to in, and the checks read in. A change made on the pad has no effect on in until the next
// frame() call.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL may ignore controller input while the program lacks keyboard focus. With this hint the
    // result does not depend on which window is in front when the tests run.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::string why;
    ASSERT_TRUE(pads.start({}, &why)) << why;
  }
  // One frame: everything SDL has queued, then the frame ends after `check`.
  template <class Check>
  void frame(Check check) {
    SDL_Event e;
    // The queue is drained completely, so whatever the pad did before the call belongs to this one
    // frame.
    while (SDL_PollEvent(&e)) {
      pads.handleEvent(e);
      in.handleEvent(e);
    }
    // The check has to come before endFrame(), because actionDown and actionUp hold for one frame
    // and would already be over afterwards.
    check();
    in.endFrame();
  }
  void frame() {
    frame([] {});
  }

  Gamepads pads;
  InputState in;
};

TEST_F(GamepadTest, APluggedInPadIsOpenedAndItsButtonsReachTheirActions) {
  bh::test::VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << pad.error();
  // The pad's arrival is itself an event, so one frame must pass before connected() can list it.
  frame();
  ASSERT_EQ(pads.connected().size(), 1u) << "hot-plug opens the pad";
  EXPECT_EQ(pads.connected().front().id, pad.id());

  struct Case {
    SDL_GameControllerButton button;
    std::string_view action;
  };
  // The mapping is many to many: A drives both interact and menu accept, and melee has two
  // buttons. Each case releases its button before the next starts, so a shared action begins from
  // rest again.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, a::kInteract},       {SDL_CONTROLLER_BUTTON_A, a::kMenuAccept},
      {SDL_CONTROLLER_BUTTON_B, a::kMenuBack},       {SDL_CONTROLLER_BUTTON_X, a::kReload},
      {SDL_CONTROLLER_BUTTON_Y, a::kSwitchWeapon},   {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, a::kMelee},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, a::kMelee}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, a::kRevive},
      {SDL_CONTROLLER_BUTTON_START, a::kCancel},     {SDL_CONTROLLER_BUTTON_DPAD_UP, a::kMenuUp},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, a::kMenuRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action));
    pad.button(c.button, true);
    frame([&] { EXPECT_TRUE(in.actionDown(c.action)); });
    // No event arrives in this second frame. The press must be over while the hold goes on without
    // being refreshed.
    frame([&] {
      EXPECT_FALSE(in.actionDown(c.action)) << "one press, one frame";
      EXPECT_TRUE(in.actionHeld(c.action));
    });
    pad.button(c.button, false);
    frame([&] { EXPECT_TRUE(in.actionUp(c.action)); });
  }
  EXPECT_EQ(in.lastDevice(), Device::Gamepad);
  // This event goes straight to in, past SDL's queue and pads, and the device changes at once
  // without a frame.
  in.handleEvent(test::keyEvent(SDL_SCANCODE_E, true));
  EXPECT_EQ(in.lastDevice(), Device::KeyboardMouse) << "prompts follow the device used last";
}

TEST_F(GamepadTest, TriggersAndTheLeftStickActAsButtonsWithoutFlickering) {
  bh::test::VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << pad.error();
  frame();
  // Fire follows the right trigger past half way, and lets go only well below.
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.45f);
  // Press and release have separate thresholds. 0.45 is too little to press and 0.8 presses, yet
  // 0.4 still holds, although it is lower than the value that failed to press; 0.1 releases.
  frame([&] { EXPECT_FALSE(in.actionHeld(a::kFire)); });
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f);
  frame([&] { EXPECT_TRUE(in.actionDown(a::kFire)); });
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
  frame([&] { EXPECT_TRUE(in.actionHeld(a::kFire)) << "resting near the threshold keeps firing"; });
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.1f);
  frame([&] { EXPECT_TRUE(in.actionUp(a::kFire)); });

  // The left stick pushed up is a menu step up; the stick reads up positive.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f);
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.5f);
  // SDL reports up as negative, so -0.9 on the axis reads as +0.9. The tolerance covers rounding
  // to SDL's 16-bit axis values.
  frame([&] {
    EXPECT_TRUE(in.actionDown(a::kMenuUp));
    EXPECT_NEAR(in.stick(PadStick::Left).y, 0.9f, 1e-3f);
    EXPECT_NEAR(in.stick(PadStick::Right).x, 0.5f, 1e-3f);
  });
  // Half way back still counts as held, so a stick easing off does not repeat the menu step.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -0.5f);
  frame([&] { EXPECT_TRUE(in.actionHeld(a::kMenuUp)); });
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
  frame([&] { EXPECT_TRUE(in.actionUp(a::kMenuUp)); });
}

TEST_F(GamepadTest, UnpluggingLetsGoOfEverythingThePadHeld) {
  bh::test::VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << pad.error();
  frame();
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
  pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  frame([&] { EXPECT_TRUE(in.actionHeld(a::kFire) && in.actionHeld(a::kMelee)); });
  // This frame ends the press, so the next one shows only what the unplugging does. The test never
  // releases a control itself.
  frame();
  pad.detach();
  frame([&] {
    EXPECT_TRUE(in.actionUp(a::kFire)) << "a pulled cable must not leave the gun firing";
    EXPECT_TRUE(in.actionUp(a::kMelee));
    EXPECT_EQ(in.stick(PadStick::Left), glm::vec2(0, 0));
  });
  EXPECT_TRUE(pads.connected().empty());
}

TEST(StickShape, DeadZoneRescaleAndCurve) {
  struct Case {
    glm::vec2 raw;
    float deadZone, exponent;
    glm::vec2 expected;
  };
  // With a dead zone of 0.15, a push of 0.575 gives (0.575 - 0.15) / (1 - 0.15) = 0.5, and
  // exponent 2 turns that into 0.25. The corner (1, 1) has length 1.414 and is cut to length 1,
  // which leaves 0.7071 on each axis.
  const Case cases[] = {
      {{0.1f, 0.0f}, 0.15f, 1, {0, 0}},         // resting off centre: nothing
      {{0.0f, -0.15f}, 0.15f, 1, {0, 0}},       // on the edge of the dead zone
      {{1.0f, 0.0f}, 0.15f, 2, {1, 0}},         // full deflection stays full
      {{0.575f, 0.0f}, 0.15f, 1, {0.5f, 0}},    // rescaled past the dead zone
      {{0.575f, 0.0f}, 0.15f, 2, {0.25f, 0}},   // the curve slows the middle
      {{0.0f, -0.575f}, 0.15f, 1, {0, -0.5f}},  // direction kept
      {{1.0f, 1.0f}, 0.0f, 1, {0.70710677f, 0.70710677f}},  // corners no faster than edges
  };
  for (const Case& c : cases) {
    const glm::vec2 got = shapeStick(c.raw, c.deadZone, c.exponent);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.raw.x << "," << c.raw.y;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.raw.x << "," << c.raw.y;
  }
}

TEST(PadSources, PrintParseAndLabel) {
  // The samples take one face button, one trigger, one d-pad direction and one stick direction.
  for (PadButton b : {PadButton::A, PadButton::RightTrigger, PadButton::DpadUp, PadButton::LeftStickRight}) {
    const InputSource s = InputSource::pad(b);
    EXPECT_EQ(parseSource(describe(s)), s) << describe(s);
  }
  EXPECT_EQ(describe(InputSource::pad(PadButton::RightTrigger)), "Pad:RightTrigger");
  EXPECT_EQ(label(InputSource::pad(PadButton::LeftShoulder)), "LB");
  EXPECT_EQ(label(InputSource::key(Key::E)), "E");
  EXPECT_EQ(label(InputSource::mouse(MouseButton::Left)), "LEFT MOUSE");
  // A valid prefix with an unknown name gives no source at all, not some default button.
  EXPECT_EQ(parseSource("Pad:Nonsense"), std::nullopt);
}

}  // namespace
}  // namespace bh::input
