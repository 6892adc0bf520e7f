// The shared windows in a real TestLab match: the HUD template's
// AddScreens moves to the scene (one per scene, however many HUDs come),
// and while a window is open the pointer the game had locked is free and
// the player's held controls are let go; closing locks it again.
#include <gtest/gtest.h>

#include <memory>

#include "app/game/local_match.h"
#include "core/black_fade.h"
#include "core/global.h"
#include "core/menu_windows.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "player/players_setup.h"
#include "settings/inputs.h"
#include "tests/support/game_sounds.h"
#include "ui/add_screens.h"
#include "ui/profile_menu_controller.h"

namespace bh {
namespace {

class MenusMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    game::MatchOptions options;
    options.sounds = &test::gameSounds();
    options.onClientCreated = [this](game::GameClient& c) {
      c.context().log().setEcho(false);
      log = std::make_unique<engine::CapturedLog>(c.context().log());
      // The run's fade, as the menu would have made it.
      engine::GameObject& fade = c.context().createObject("BlackFade");
      fade.setTag("BlackFade");
      fade.addComponent<BlackFade>();
    };
    match = std::make_unique<game::LocalMatch>(options);
    ASSERT_TRUE(match->connectAll());
    ASSERT_TRUE(match->loadMap("TestLab"));
    ASSERT_TRUE(match->runUntil([&] { return static_cast<bool>(PlayersSetup::shared(ctx()).localPlayerUI); }, 12));
    match->step(2);
  }
  engine::GameContext& ctx() { return match->client(0).context(); }
  AddScreens* screens() {
    auto all = ctx().scenes().findObjectsOfType<AddScreens>();
    return all.size() == 1 ? all[0] : nullptr;
  }

  std::unique_ptr<engine::CapturedLog> log;
  std::unique_ptr<game::LocalMatch> match;
};

TEST_F(MenusMatch, TheLocalPlayersSetUpFadesInFromBlackWithTheRunsFade) {
  // The scene load's fade ended long ago; the player's own view came in just now.
  BlackFade* fade = BlackFade::current(ctx());
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->busy());
  EXPECT_GT(fade->alpha(), 0.8f);
  EXPECT_EQ(ctx().scenes().findGameObjectsWithTag("BlackFade").size(), 1u) << "the HUD's AddScreens made none";
}

TEST_F(MenusMatch, OneAddScreensPerSceneOutsideTheHud) {
  AddScreens* s = screens();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform().parent(), nullptr) << "kept when the HUD goes with a bled-out player";
  EXPECT_TRUE(s->profileMenu);
  ctx().templates().instantiate("LocalUI");  // a respawned player's HUD
  match->step(2);
  EXPECT_EQ(screens(), s);
  EXPECT_EQ(log->texts(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(MenusMatch, AnOpenWindowFreesTheLockedPointerAndQuietsTheControls) {
  ASSERT_NE(screens(), nullptr);
  auto* window = screens()->profileMenu->getComponent<ProfileMenuController>();
  ASSERT_NE(window, nullptr);
  Global::SetMouseLocked(ctx(), true);
  Inputs::Shared& in = Inputs::shared(ctx());
  in.triggerState = true;
  in.vertical = 1.f;

  MenuWindows::RequestProfile(ctx());
  EXPECT_TRUE(MenuWindows::AnyOpen(ctx()));
  EXPECT_FALSE(Global::MouseLocked(ctx()));
  EXPECT_FALSE(in.triggerState);
  EXPECT_FLOAT_EQ(in.vertical, 0.f);
  match->runUntil([] { return false; }, 0.5);
  window->DisableProfileMenu();
  match->runUntil([] { return false; }, 0.5);
  EXPECT_FALSE(MenuWindows::AnyOpen(ctx()));
  EXPECT_TRUE(Global::MouseLocked(ctx())) << "locked again for the game";

  // A pointer that was free already (the HUD's options panel) stays free.
  Global::SetMouseLocked(ctx(), false);
  MenuWindows::RequestProfile(ctx());
  match->runUntil([] { return false; }, 0.5);
  window->DisableProfileMenu();
  match->runUntil([] { return false; }, 0.5);
  EXPECT_FALSE(Global::MouseLocked(ctx()));
}

}  // namespace
}  // namespace bh
