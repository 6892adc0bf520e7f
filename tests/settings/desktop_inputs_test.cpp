// Keyboard and mouse play through the desktop bindings, into the same shared
// state the touch controls write.
#include <gtest/gtest.h>

#include <cmath>

#include "core/global.h"
#include "platform/engine/context.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_system.h"
#include "settings/desktop_inputs.h"
#include "settings/inputs.h"
#include "settings/ui_inputs.h"
#include "tests/settings/raw_events.h"

namespace bh {
namespace {

using input::Key;
using testing::rawInput;

class DesktopInputsTest : public ::testing::Test {
 protected:
  DesktopInputsTest() {
    ctx.log().setEcho(false);
    Global::SetMouseLocked(ctx, true);
  }
  DesktopInputs& desktop() {
    if (!desktop_) desktop_ = &ctx.createObject("Desktop").addComponent<DesktopInputs>();
    return *desktop_;
  }
  Inputs::Shared& in() { return Inputs::shared(ctx); }

  engine::GameContext ctx{"desktop"};

 private:
  DesktopInputs* desktop_ = nullptr;
};

TEST_F(DesktopInputsTest, WasdMovesAndLettingGoStopsOnceThenLeavesTheAxesAlone) {
  desktop();
  rawInput(ctx).pressKey(Key::W);
  ctx.step();
  EXPECT_EQ(in().vertical, 1.f);
  EXPECT_EQ(in().horizontal, 0.f);
  rawInput(ctx).pressKey(Key::A);
  ctx.step();
  EXPECT_EQ(in().horizontal, -1.f);
  rawInput(ctx).releaseKey(Key::W);
  rawInput(ctx).releaseKey(Key::A);
  rawInput(ctx).pressKey(Key::S);
  rawInput(ctx).pressKey(Key::D);
  ctx.step();
  EXPECT_EQ(in().vertical, -1.f);
  EXPECT_EQ(in().horizontal, 1.f);
  rawInput(ctx).releaseKey(Key::S);
  rawInput(ctx).releaseKey(Key::D);
  ctx.step();
  EXPECT_EQ(in().vertical, 0.f);
  EXPECT_EQ(in().horizontal, 0.f);

  // Idle keys do not fight another writer (a bot, a stick).
  in().vertical = 0.4f;
  ctx.step(3);
  EXPECT_EQ(in().vertical, 0.4f);
}

TEST_F(DesktopInputsTest, ButtonsAndKeysBecomeHeldStatesAndOneShotRequests) {
  desktop();
  testing::mouseButton(ctx, SDL_BUTTON_LEFT, true);
  ctx.step(3);
  EXPECT_TRUE(in().triggerState);
  testing::mouseButton(ctx, SDL_BUTTON_LEFT, false);
  ctx.step();
  EXPECT_FALSE(in().triggerState);

  for (Uint8 button : {SDL_BUTTON_MIDDLE}) {
    testing::mouseButton(ctx, button, true);
    ctx.step();
    EXPECT_TRUE(in().meleeState);
    testing::mouseButton(ctx, button, false);
    ctx.step();
    EXPECT_FALSE(in().meleeState);
  }
  rawInput(ctx).pressKey(Key::V);
  ctx.step();
  EXPECT_TRUE(in().meleeState);
  rawInput(ctx).releaseKey(Key::V);
  ctx.step();
  EXPECT_FALSE(in().meleeState);

  // Requests: raised on the press, left for the consumer to clear.
  struct Case {
    const char* what;
    std::function<void(bool)> press;  // down (true) or up
    bool Inputs::Shared::*flag;
  };
  const Case cases[] = {
      {"right button aims", [&](bool down) { testing::mouseButton(ctx, SDL_BUTTON_RIGHT, down); },
       &Inputs::Shared::tryAiming},
      {"R reloads", [&](bool down) { down ? rawInput(ctx).pressKey(Key::R) : rawInput(ctx).releaseKey(Key::R); },
       &Inputs::Shared::tryReload},
      {"Q switches", [&](bool down) { down ? rawInput(ctx).pressKey(Key::Q) : rawInput(ctx).releaseKey(Key::Q); },
       &Inputs::Shared::trySwitchWeapon},
      {"the wheel switches", [&](bool down) { if (down) testing::wheel(ctx, -1.f); },
       &Inputs::Shared::trySwitchWeapon},
  };
  for (const Case& c : cases) {
    in().*c.flag = false;
    c.press(true);
    ctx.step();
    EXPECT_TRUE(in().*c.flag) << c.what;
    in().*c.flag = false;  // the consumer takes it
    ctx.step(3);           // held on: one press is one request
    EXPECT_FALSE(in().*c.flag) << c.what;
    c.press(false);
    ctx.step();
    EXPECT_FALSE(in().*c.flag) << c.what << ": the release asks for nothing";
  }
}

TEST_F(DesktopInputsTest, TheTouchFireButtonIsNotOverriddenByAnIdleMouse) {
  desktop();
  in().triggerState = true;  // the fire button of the touch HUD
  ctx.step(3);
  EXPECT_TRUE(in().triggerState);
}

TEST_F(DesktopInputsTest, AnUnlockedPointerPlaysNothingAndLetsGoOfWhatItHeld) {
  desktop();
  testing::mouseButton(ctx, SDL_BUTTON_LEFT, true);
  rawInput(ctx).pressKey(Key::W);
  ctx.step();
  ASSERT_TRUE(in().triggerState);
  ASSERT_EQ(in().vertical, 1.f);

  Global::SetMouseLocked(ctx, false);  // F1, or a menu opened
  ctx.step();
  EXPECT_FALSE(in().triggerState);
  EXPECT_EQ(in().vertical, 0.f);

  rawInput(ctx).pressKey(Key::R);
  testing::mouseMotion(ctx, 50, 0);
  ctx.step();
  EXPECT_FALSE(in().tryReload);
  EXPECT_EQ(in().mouseX, 0.f);
}

// Turns by the look input once per fixed step, as the player's movement does.
class YawPerFixedStep : public engine::Component {
 public:
  void onFixedUpdate() override { yaw += Inputs::shared(context()).mouseX; }
  double yaw = 0;
};

TEST_F(DesktopInputsTest, TheSameMouseMotionTurnsTheSameAtAnyFrameRate) {
  const float scale = desktop().lookScale;
  for (float fps : {30.f, 60.f, 144.f}) {
    auto& player = ctx.createObject("Player").addComponent<YawPerFixedStep>();
    // 600 pixels to the right over one second, spread over the frames.
    const int frames = static_cast<int>(fps);
    for (int i = 0; i < frames; ++i) {
      testing::mouseMotion(ctx, 600 / frames, 0);
      ctx.step(1, 1.f / fps);
    }
    ctx.step(5, 1.f / fps);  // the last motion is still applied by the next steps
    const double pixels = (600 / frames) * frames;
    EXPECT_NEAR(player.yaw, pixels * scale, pixels * scale * 0.1) << fps << " fps";
    engine::destroy(player.gameObject());
    ctx.step();
  }

  // Mouse up looks up (positive mouseY), unless inverted.
  testing::mouseMotion(ctx, 0, -10);
  ctx.step();
  EXPECT_GT(in().mouseY, 0.f);
  desktop().invertLook = true;
  testing::mouseMotion(ctx, 0, -10);
  ctx.step();
  EXPECT_LT(in().mouseY, 0.f);
  ctx.step();
  EXPECT_EQ(in().mouseY, 0.f) << "a mouse at rest stops looking";
}

class DesktopBesideTouch : public DesktopInputsTest, public ::testing::WithParamInterface<bool> {};

// Keys add to the touch stick whichever of the two components updates first.
TEST_P(DesktopBesideTouch, KeysAddToTheStickInEitherOrder) {
  ui::UiSystem& ui = ui::UiSystem::of(ctx);
  ui.setScreenSize({1280, 720});
  ui::Canvas& canvas = ui::createScreenCanvas(ctx, "HUD");
  ui::TouchJoystick& stick = ui::createJoystick(canvas.gameObject(), "Stick", ui::at({-400, 0}, {400, 400}));
  ui::UiInputFrame pending;
  ui.setInputSource([&] { return std::exchange(pending, {}); });

  engine::GameObject& hud = ctx.createObject("HUDInputs");
  UIInputs* touch = nullptr;
  if (GetParam()) hud.addComponent<DesktopInputs>();
  touch = &hud.addComponent<UIInputs>();
  if (!GetParam()) hud.addComponent<DesktopInputs>();
  touch->joystick = engine::makeRef(stick);
  ctx.step();

  rawInput(ctx).pressKey(Key::W);
  ctx.step(2);
  EXPECT_EQ(in().vertical, 1.f);
  EXPECT_EQ(in().horizontal, 0.f);

  // The stick pushed half right while W is held.
  pending = ui::UiInputFrame::pointer(1, {240, 360}, true, true, false);
  ctx.step();
  pending = ui::UiInputFrame::pointer(1, {294, 360}, true, false, false);
  ctx.step();
  EXPECT_NEAR(in().horizontal, 0.5f, 1e-4f);
  EXPECT_EQ(in().vertical, 1.f);

  // W let go: the stick alone.
  rawInput(ctx).releaseKey(Key::W);
  for (int i = 0; i < 2; ++i) {
    pending = ui::UiInputFrame::pointer(1, {294, 360}, true, false, false);
    ctx.step();
  }
  EXPECT_NEAR(in().horizontal, 0.5f, 1e-4f);
  EXPECT_NEAR(in().vertical, 0.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Order, DesktopBesideTouch, ::testing::Bool());

}  // namespace
}  // namespace bh
