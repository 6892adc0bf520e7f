// The settings window in a TestLab match on a loopback server: a request
// (the HUD's SETTINGS button) opens it and the HUD hides; Escape closes it and stays the
// window's (the HUD's options panel does not open in the same press). A
// finger on its buttons page moves the match's real touch button, and its
// stick rows set up the HUD's real movement stick.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "app/game/local_match.h"
#include "core/global.h"
#include "core/menu_windows.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_adapter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_system.h"
#include "player/players_setup.h"
#include "settings/joystick_settings.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_menu_controller.h"
#include "tests/platform/input/sdl_events.h"
#include "ui/ui_controller.h"

namespace bh {
namespace {

TEST(SettingsWindowMatch, TheHudOpensItAndEscapeClosesItWithoutOpeningTheOptionsPanel) {
  game::MatchOptions options;
  options.onClientCreated = [](game::GameClient& c) { c.context().log().setEcho(false); };
  game::LocalMatch match(options);
  ASSERT_TRUE(match.connectAll());
  ASSERT_TRUE(match.loadMap("TestLab"));
  engine::GameContext& ctx = match.client(0).context();
  ASSERT_TRUE(match.runUntil(
      [&] { return PlayersSetup::shared(ctx).localPlayerUI && RobotController::CurrentRound(ctx) >= 1; }, 12));
  engine::GameObject& holder = ctx.createObject("Screens");
  ASSERT_NE(ctx.templates().instantiate("Windows/Settings", holder.transform()), nullptr);
  match.step(2);

  UIController& hud = *PlayersSetup::shared(ctx).localPlayerUI->getComponent<UIController>();
  MenuWindows::RequestSettings(ctx);  // what the HUD's SETTINGS button asks
  EXPECT_TRUE(SettingsMenuController::OptionsMenuEnabled(ctx));
  EXPECT_TRUE(MenuWindows::AnyOpen(ctx));
  EXPECT_FALSE(hud.playerUI->enabled()) << "the HUD hides while the settings are open";
  match.step(30);

  input::inputState(ctx).pressKey(input::Key::Escape);
  match.step();
  input::inputState(ctx).releaseKey(input::Key::Escape);
  match.step(30);
  EXPECT_FALSE(SettingsMenuController::OptionsMenuEnabled(ctx));
  EXPECT_FALSE(UIController::OptionsEnabled(ctx)) << "the press was the window's";
  EXPECT_TRUE(hud.playerUI->enabled());
}

// A TestLab match with the settings window beside the HUD, fingers fed as
// SDL events through the client's input state.
class SettingsWindowInMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    game::MatchOptions options;
    options.onClientCreated = [](game::GameClient& c) { c.context().log().setEcho(false); };
    match = std::make_unique<game::LocalMatch>(options);
    // The first run stores the defaults, as the desktop game's own settings object does.
    engine::GameObject& settings = ctx().createObject("DesktopSettings");
    settings.markPersistent();
    settings.addComponent<SettingsController>();
    ASSERT_TRUE(match->connectAll());
    ASSERT_TRUE(match->loadMap("TestLab"));
    ASSERT_TRUE(match->runUntil([&] { return PlayersSetup::shared(ctx()).localPlayerUI != nullptr; }, 12));
    // The window the match's screens brought.
    window = ctx().scenes().findWithTag("Settings");
    ASSERT_NE(window, nullptr);
    input::InputState& in = input::inputState(ctx());
    in.setWindowSize(1280, 720);
    ui::UiSystem::of(ctx()).setScreenSize({1280, 720});
    ui::UiSystem::of(ctx()).setScreenSizeSource([] { return glm::vec2(1280, 720); });
    ui::connectInput(ctx(), in, [this] { return Global::MouseLocked(ctx()); });
    match->step(2);
    hud = PlayersSetup::shared(ctx()).localPlayerUI->getComponent<UIController>();
    ASSERT_NE(hud, nullptr);
    // A touch screen: the HUD shows its touch controls.
    UIController::shared(ctx()).touchScreen = true;
    match->step(2);
  }
  engine::GameContext& ctx() { return match->client(0).context(); }
  engine::GameObject& find(const std::string& path) {
    engine::Transform* t = window->transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  glm::vec2 centreOf(engine::GameObject& o) {
    ui::UiSystem::of(ctx()).layout();
    auto c = ui::rectOf(o).screenCorners();
    return (c[0] + c[2]) * 0.5f;
  }
  void finger(Uint32 type, glm::vec2 at, glm::vec2 d = {0, 0}) {
    input::inputState(ctx()).handleEvent(
        input::test::finger(type, 3, at.x / 1280.f, at.y / 720.f, d.x / 1280.f, d.y / 720.f));
    match->step();
  }
  void tap(engine::GameObject& o) {
    const glm::vec2 at = centreOf(o);
    finger(SDL_FINGERDOWN, at);
    finger(SDL_FINGERUP, at);
    match->step();
  }
  void openPage(const std::string& page) {
    tap(find("Menu/Panel/Tabs/" + page));
    match->step(40);
  }

  std::unique_ptr<game::LocalMatch> match;
  engine::GameObject* window = nullptr;
  UIController* hud = nullptr;
};

TEST_F(SettingsWindowInMatch, AButtonDraggedOnTheButtonsPageMovesTheHudsRealButton) {
  MenuWindows::RequestSettings(ctx());
  match->step(40);
  openPage("Buttons");
  const glm::vec2 from = centreOf(find("Menu/Panel/Pages/Buttons/Preview/Reload"));
  finger(SDL_FINGERDOWN, from);
  finger(SDL_FINGERMOTION, {700, 400}, glm::vec2(700, 400) - from);
  finger(SDL_FINGERMOTION, {300, 500}, glm::vec2(-400, 100));
  finger(SDL_FINGERUP, {300, 500});
  match->step();
  // (300, 500) in window pixels is (-340, -140) from the centre, y up.
  const glm::vec2 real = hud->reloadButton->anchoredPosition();
  EXPECT_NEAR(real.x, -340.f, 0.01f);
  EXPECT_NEAR(real.y, -140.f, 0.01f);
  EXPECT_EQ(hud->shootButton->anchoredPosition(), SettingsList::shoot_button_pos_default);
}

TEST_F(SettingsWindowInMatch, TheStickRowsSetUpTheHudsMovementStickWhichRestsWhileTheMenuIsOpen) {
  ui::TouchJoystick* stick = hud->movementStick();
  ASSERT_NE(stick, nullptr);
  ASSERT_NE(stick->getComponent<JoystickSettings>(), nullptr);
  // The first run's defaults: floating, drag length 5, size 5.
  EXPECT_TRUE(stick->snapsToFinger());
  EXPECT_TRUE(stick->hidesWhenNotTouched());
  EXPECT_FALSE(stick->baseShown()) << "hidden until touched";
  EXPECT_NEAR(stick->dragRadius(), 1.5f, 0.001f);
  EXPECT_FLOAT_EQ(stick->baseScale(), 1.f);
  EXPECT_TRUE(stick->usable());

  MenuWindows::RequestSettings(ctx());
  match->step(40);
  EXPECT_FALSE(stick->usable()) << "no walking while the settings are open";
  const std::string rows = "Menu/Panel/Pages/Controls/";
  tap(find(rows + "StaticJoystick/Right"));
  EXPECT_FALSE(stick->snapsToFinger());
  EXPECT_FALSE(stick->hidesWhenNotTouched());
  EXPECT_EQ(stick->restPosition(), glm::vec2(0, -2.5f));
  match->step();
  EXPECT_TRUE(stick->baseShown());
  EXPECT_TRUE(stick->knobShown());
  for (int i = 0; i < 5; ++i) tap(find(rows + "JoystickSize/Right"));
  EXPECT_FLOAT_EQ(stick->baseScale(), 2.f);
  EXPECT_FLOAT_EQ(stick->knobScale(), 2.f);
  tap(find(rows + "JoystickDragLength/Left"));
  EXPECT_NEAR(stick->dragRadius(), 1.2f, 0.001f);

  tap(find(rows + "StaticJoystick/Right"));
  match->step();
  EXPECT_TRUE(stick->snapsToFinger());
  EXPECT_FALSE(stick->baseShown()) << "floating again: hidden until the next touch";
  tap(find("Menu/Panel/Close"));
  match->step(40);
  EXPECT_TRUE(stick->usable());
}

}  // namespace
}  // namespace bh
