// The shared input state and the touch-control bridge: the clearing rule of
// Inputs, UIInputs reading real touch sticks, its buttons, the pointer lock
// and the leave button.
#include <gtest/gtest.h>

#include <deque>

#include "core/global.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_system.h"
#include "settings/inputs.h"
#include "settings/leave_game_target.h"
#include "settings/ui_inputs.h"

namespace bh {
namespace {

class InputsTest : public ::testing::Test {
 protected:
  InputsTest() : ui(ui::UiSystem::of(ctx)) {
    ctx.log().setEcho(false);
    ui.setScreenSize({1280, 720});
    // The interface reads one queued input frame per engine frame, as the
    // window's input adapter would hand them over.
    ui.setInputSource([this] {
      ui::UiInputFrame f;
      if (!frames.empty()) {
        f = frames.front();
        frames.pop_front();
      }
      f.unscaledDeltaTime = 1.f / 60;
      return f;
    });
    canvas = &ui::createScreenCanvas(ctx, "HUD");
  }

  Inputs::Shared& in() { return Inputs::shared(ctx); }
  void finger(glm::vec2 at, bool held, bool pressed, bool released, std::int64_t id = 0) {
    frames.push_back(ui::UiInputFrame::pointer(id, at, held, pressed, released));
  }

  engine::GameContext ctx{"inputs"};
  ui::UiSystem& ui;
  ui::Canvas* canvas = nullptr;
  std::deque<ui::UiInputFrame> frames;
};

TEST_F(InputsTest, EnablingInputsClearsTheMatchFactsAndKeepsTheAxes) {
  engine::GameObject& player = ctx.createObject("Player");
  Inputs::Shared& s = in();
  s.vertical = 0.5f;
  s.horizontal = -0.25f;
  s.mouseX = 3.f;
  s.mouseY = -2.f;
  s.flying = true;
  s.triggerState = s.meleeState = s.tryReload = s.tryAiming = s.trySwitchWeapon = true;
  s.localPlayer = engine::makeRef(player);
  s.localPlayerHealth = 80.f;
  s.localPlayerMaxHealth = 100.f;
  s.localPlayerDowned = s.localPlayerReviving = s.buyingUpgrade = true;
  s.localPlayerPoints = 1500;
  s.currentWeaponCurrentUpgradeLevel = 2;
  s.switchingWeapons = s.meleeing = s.swiftHands = true;

  ctx.createObject("MatchInputs").addComponent<Inputs>();

  EXPECT_EQ(s.vertical, 0.5f);
  EXPECT_EQ(s.horizontal, -0.25f);
  EXPECT_EQ(s.mouseX, 3.f);
  EXPECT_EQ(s.mouseY, -2.f);
  EXPECT_TRUE(s.flying);
  EXPECT_FALSE(s.triggerState || s.meleeState || s.tryReload || s.tryAiming || s.trySwitchWeapon);
  EXPECT_FALSE(s.localPlayer);
  EXPECT_EQ(s.localPlayerHealth, 0.f);
  EXPECT_EQ(s.localPlayerMaxHealth, 0.f);
  EXPECT_FALSE(s.localPlayerDowned || s.localPlayerReviving || s.buyingUpgrade);
  EXPECT_EQ(s.localPlayerPoints, 0);
  EXPECT_EQ(s.currentWeaponCurrentUpgradeLevel, 0);
  EXPECT_FALSE(s.switchingWeapons || s.meleeing || s.swiftHands);
}

// Takes one reload request per fixed step, the way the weapon's ammunition does.
class ReloadConsumer : public engine::Component {
 public:
  void onFixedUpdate() override {
    Inputs::Shared& s = Inputs::shared(context());
    if (s.tryReload) {
      s.tryReload = false;
      ++reloads;
    }
  }
  int reloads = 0;
};

TEST_F(InputsTest, PressesBeforeTheConsumerActsMergeIntoOneRequest) {
  auto& hud = ctx.createObject("HUDInputs").addComponent<UIInputs>();
  auto& weapon = ctx.createObject("Weapon").addComponent<ReloadConsumer>();
  ctx.step();
  hud.TryReload();
  hud.TryReload();
  ctx.advance(0.1f);
  EXPECT_EQ(weapon.reloads, 1);
  hud.TryReload();
  ctx.advance(0.1f);
  EXPECT_EQ(weapon.reloads, 2);

  // The other requests behave the same: set once, stay until taken.
  hud.TryAiming();
  hud.TrySwitchWeapon();
  hud.TryAiming();
  ctx.step(3);
  EXPECT_TRUE(in().tryAiming);
  EXPECT_TRUE(in().trySwitchWeapon);
}

TEST_F(InputsTest, TheFireButtonIsHeldUntilReleasedAndANewMatchStartsWithItUp) {
  ctx.scenes().registerScene(engine::kSceneTestLab, "TestLab", [](engine::GameContext& c) {
    c.createObject("Inputs").addComponent<Inputs>();
    c.createObject("HUD").addComponent<UIInputs>();
  });
  ctx.scenes().loadScene(engine::kSceneTestLab);
  ctx.step(2);
  auto* hud = ctx.scenes().findObjectOfType<UIInputs>();
  ASSERT_NE(hud, nullptr);
  hud->ChangeTriggerState(true);
  hud->ChangeMeleeState(true);
  ctx.step(5);
  EXPECT_TRUE(in().triggerState);
  hud->ChangeTriggerState(false);
  EXPECT_FALSE(in().triggerState) << "released at once";
  hud->ChangeTriggerState(true);  // still held when the match ends

  ctx.scenes().loadScene(engine::kSceneTestLab);
  ctx.step(2);
  EXPECT_FALSE(in().triggerState);
  EXPECT_FALSE(in().meleeState);
}

TEST_F(InputsTest, TheSticksAreReadEveryFrameAndWithoutThemTheAxesKeepTheirValues) {
  // The movement stick on the left, the look pad on the right half.
  ui::TouchJoystick& stick = ui::createJoystick(canvas->gameObject(), "Stick", ui::at({-400, 0}, {400, 400}));
  ui::TouchJoystick& pad = ui::createJoystick(canvas->gameObject(), "Pad", ui::at({300, 0}, {500, 600}),
                                              ui::TouchJoystick::Kind::LookPad);
  auto& hud = ctx.createObject("HUDInputs").addComponent<UIInputs>();

  // No controls: whatever was there stays.
  in().vertical = 0.7f;
  in().mouseX = 1.25f;
  ctx.step(3);
  EXPECT_EQ(in().vertical, 0.7f);
  EXPECT_EQ(in().mouseX, 1.25f);

  hud.joystick = engine::makeRef(stick);
  hud.touchpad = engine::makeRef(pad);
  ctx.step();
  EXPECT_EQ(in().vertical, 0.f) << "an untouched stick reads zero";
  EXPECT_EQ(in().mouseX, 0.f);

  // A finger on the stick pushes it fully right and half up (drag radius 1.5
  // units of 72 canvas units; the window matches the canvas here).
  const glm::vec2 stickCentre{240, 360};
  finger(stickCentre, true, true, false, 1);
  finger(stickCentre + glm::vec2{108, 0}, true, false, false, 1);
  ctx.step(2);
  EXPECT_NEAR(in().horizontal, 1.f, 1e-4f);
  EXPECT_NEAR(in().vertical, 0.f, 1e-4f);
  finger(stickCentre + glm::vec2{0, -54}, true, false, false, 1);
  ctx.step();
  EXPECT_NEAR(in().horizontal, 0.f, 1e-4f);
  EXPECT_NEAR(in().vertical, 0.5f, 1e-4f);

  // A second finger drags over the look pad: its movement this frame.
  const glm::vec2 padCentre{940, 360};
  frames.push_back({});
  frames.back().pointers = {{1, stickCentre + glm::vec2{0, -54}, true, false, false}, {2, padCentre, true, true, false}};
  frames.push_back({});
  frames.back().pointers = {{1, stickCentre + glm::vec2{0, -54}, true, false, false},
                            {2, padCentre + glm::vec2{36, 72}, true, false, false}};
  ctx.step(2);
  EXPECT_NEAR(in().mouseX, 0.5f, 1e-4f);
  EXPECT_NEAR(in().mouseY, -1.f, 1e-4f);
  EXPECT_NEAR(in().vertical, 0.5f, 1e-4f) << "the stick keeps its finger";
  ctx.step();
  EXPECT_NEAR(in().mouseX, 0.f, 1e-4f) << "a finger at rest does not look";

  // Releasing the stick centres it.
  finger(stickCentre, false, false, true, 1);
  ctx.step(2);
  EXPECT_EQ(in().vertical, 0.f);
  EXPECT_EQ(in().horizontal, 0.f);
}

TEST_F(InputsTest, ThePointerIsLockedWhileTheMatchHudExists) {
  Global::SetMouseLocked(ctx, false);
  engine::GameObject& o = ctx.createObject("HUDInputs");
  o.addComponent<UIInputs>();
  EXPECT_FALSE(Global::MouseLocked(ctx)) << "locked when first active, not on creation";
  ctx.step();
  EXPECT_TRUE(Global::MouseLocked(ctx));
  engine::destroy(o);
  ctx.step();
  EXPECT_FALSE(Global::MouseLocked(ctx));
}

class RecordingNetworkController : public engine::Component, public LeaveGameTarget {
 public:
  void LeaveGame() override { ++leaves; }
  int leaves = 0;
};

TEST_F(InputsTest, TheLeaveButtonCallsTheNetworkControllerOfTheControllerObject) {
  engine::GameObject& controller = ctx.createObject("GameController");
  controller.setTag("Controller");
  auto& network = controller.addComponent<RecordingNetworkController>();
  auto& hud = ctx.createObject("HUDInputs").addComponent<UIInputs>();
  ctx.step();
  EXPECT_EQ(hud.networkController(), &network);
  hud.LeaveGame();
  EXPECT_EQ(network.leaves, 1);

  // A HUD without a controller in its scene warns and carries on.
  engine::destroy(controller);
  ctx.step();
  engine::CapturedLog log(ctx.log());
  hud.LeaveGame();
  EXPECT_EQ(network.leaves, 1);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace bh
