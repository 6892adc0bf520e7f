// The settings window in a TestLab match on a loopback server: a request
// (the HUD's SETTINGS button) opens it and the HUD hides; Escape closes it and stays the
// window's (the HUD's options panel does not open in the same press).
#include <gtest/gtest.h>

#include "app/game/local_match.h"
#include "core/menu_windows.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/ui/canvas.h"
#include "player/players_setup.h"
#include "settings/settings_menu_controller.h"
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

}  // namespace
}  // namespace bh
