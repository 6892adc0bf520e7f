// The menus' windows open over the real main menu and lobby, drawn by the GL
// renderer offscreen: the profile window's title and name field in the
// middle with the menu's own title hidden behind it, and the armory's gun
// in the middle of its stage. BH_UI_TEST_PNG=dir keeps the pictures
// (docs/profile.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/list.h"
#include "core/menu_windows.h"
#include "core/uplayer_prefs.h"
#include "online/matchmaker.h"
#include "platform/engine/context.h"
#include "platform/render/render_world.h"
#include "platform/ui/render_bridge.h"
#include "progression/armory_menu_controller.h"
#include "tests/online/online_fixture.h"
#include "tests/ui/match_pixels.h"

namespace bh::test {
namespace {

// One client drawing into an offscreen window, the first-start tutorial read.
class MenusPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!window_.open(1280, 720, why)) GTEST_SKIP() << "no GL context can be made here: " << why;
    ASSERT_NE(window_.renderer, nullptr) << why;
    render::RenderWorld& world = render::RenderWorld::of(ctx());
    world.setRenderer(window_.renderer.get());
    world.setWindow(window_.window.get());
    world.autoPresent = false;
    ui::RenderBridge::attach(ctx());
    UPlayerPrefs::SetBool(ctx(), List::has_viewed_tut_key, true);
  }
  void TearDown() override {
    render::RenderWorld::of(ctx()).setRenderer(nullptr);
    render::RenderWorld::of(ctx()).setWindow(nullptr);
  }
  engine::GameContext& ctx() { return f_.ctx(0); }
  OnlineFixture& fixture() { return f_; }
  // Opens a window through `request`, lets it fade in and reads the screen.
  render::Image windowPicture(const std::function<void(engine::GameContext&)>& request, const std::string& name) {
    f_.runUntil([] { return false; }, 1.0);
    request(ctx());
    f_.runUntil([] { return false; }, 1.5);
    render::Image img = window_.renderer->readPixels();
    if (const char* dir = std::getenv("BH_UI_TEST_PNG")) render::writePng(img, std::string(dir) + "/" + name, nullptr);
    return img;
  }

 private:
  OffscreenWindow window_;
  OnlineFixture f_{1};
};

TEST_F(MenusPixels, TheProfileWindowCoversTheMenu) {
  UPlayerPrefs::SetString(ctx(), "player_name", "Captain Ada");
  ASSERT_TRUE(fixture().openMenu(0));
  const render::Image img = windowPicture(MenuWindows::RequestProfile, "profile.png");

  auto amber = [](Rgb c) { return c.r > 200 && c.g > 150 && c.g < 215 && c.b < 110; };
  auto bright = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  // The window's title "PROFILE" (panel 640 x 440 in the middle, title 175 above its centre).
  EXPECT_GT(count(img, 480, 155, 800, 215, amber), 1500) << "the window's title";
  EXPECT_GT(count(img, 400, 270, 900, 320, bright), 200) << "the stored name in the field";
  EXPECT_EQ(count(img, 340, 20, 940, 120, amber), 0) << "the menu's title is hidden while the window is open";
}

// The armory's stage is a camera of its own, so the scene's canvas
// (backdrop, and in the menu the drifting lines and the robot) must step
// aside for the gun to show in the middle of the stage, in the menu and in
// the lobby alike.
TEST_F(MenusPixels, TheArmoryShowsTheGunInTheMiddleOfItsStageOverTheMenuAndTheLobby) {
  ASSERT_TRUE(fixture().openMenu(0));
  for (const bool lobby : {false, true}) {
    SCOPED_TRACE(lobby ? "lobby" : "menu");
    if (lobby) {
      ArmoryMenuController::EventEnableArmory(ctx(), false);
      fixture().matchmaker(0)->JoinRandomRoom();
      ASSERT_TRUE(fixture().runUntil([&] { return fixture().activeScene(0) == engine::kSceneLobby; }, 5));
    }
    const render::Image img = windowPicture(MenuWindows::RequestArmory, lobby ? "armory-lobby.png" : "armory-menu.png");
    // The Niner, not owned yet: its dark locked look, lit, between the
    // ratings and the sight panel.
    auto gun = [](Rgb c) { return c.r + c.g + c.b > 110; };
    const int middle = count(img, 540, 200, 740, 420, gun);
    EXPECT_GT(middle, 2000) << "the gun in the middle of the stage";
    EXPECT_GT(middle, 2 * count(img, 380, 200, 540, 420, gun)) << "more of it in the middle than to its left";
    EXPECT_GT(middle, 2 * count(img, 740, 200, 900, 420, gun)) << "more of it in the middle than to its right";
  }
}

}  // namespace
}  // namespace bh::test
