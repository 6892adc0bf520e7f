// The profile window open over the real main menu, drawn by the GL
// renderer offscreen: the window's title and name field in the middle, the
// menu's own title hidden behind it. BH_UI_TEST_PNG=dir keeps the picture
// (docs/profile.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/render_world.h"
#include "platform/ui/render_bridge.h"
#include "tests/online/online_fixture.h"
#include "tests/ui/match_pixels.h"
#include "ui/menu_windows.h"

namespace bh::test {
namespace {

TEST(MenusPixels, TheProfileWindowCoversTheMenu) {
  OffscreenWindow window;
  std::string why;
  if (!window.open(1280, 720, why)) GTEST_SKIP() << "no GL context can be made here: " << why;
  ASSERT_NE(window.renderer, nullptr) << why;
  render::Renderer* renderer = window.renderer.get();

  OnlineFixture f(1);
  engine::GameContext& ctx = f.ctx(0);
  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(renderer);
  world.setWindow(window.window.get());
  world.autoPresent = false;
  ui::RenderBridge::attach(ctx);
  UPlayerPrefs::SetBool(ctx, List::has_viewed_tut_key, true);
  UPlayerPrefs::SetString(ctx, "player_name", "Captain Ada");
  ASSERT_TRUE(f.openMenu(0));
  f.runUntil([] { return false; }, 1.0);
  MenuWindows::RequestProfile(ctx);
  f.runUntil([] { return false; }, 1.0);
  const render::Image img = renderer->readPixels();
  if (const char* dir = std::getenv("BH_UI_TEST_PNG")) render::writePng(img, std::string(dir) + "/profile.png", nullptr);
  world.setRenderer(nullptr);
  world.setWindow(nullptr);

  auto amber = [](Rgb c) { return c.r > 200 && c.g > 150 && c.g < 215 && c.b < 110; };
  auto bright = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  // The window's title "PROFILE" (panel 640 x 440 in the middle, title 175 above its centre).
  EXPECT_GT(count(img, 480, 155, 800, 215, amber), 1500) << "the window's title";
  EXPECT_GT(count(img, 400, 270, 900, 320, bright), 200) << "the stored name in the field";
  EXPECT_EQ(count(img, 340, 20, 940, 120, amber), 0) << "the menu's title is hidden while the window is open";
}

// The armory opened from the real main menu: its stage is a camera of its
// own, so the menu's canvas (backdrop, drifting lines, robot) must step
// aside for the gun to show in the middle of the stage.
TEST(MenusPixels, TheArmoryOverTheMenuShowsTheGunInTheMiddleOfItsStage) {
  OffscreenWindow window;
  std::string why;
  if (!window.open(1280, 720, why)) GTEST_SKIP() << "no GL context can be made here: " << why;
  ASSERT_NE(window.renderer, nullptr) << why;
  render::Renderer* renderer = window.renderer.get();

  OnlineFixture f(1);
  engine::GameContext& ctx = f.ctx(0);
  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(renderer);
  world.setWindow(window.window.get());
  world.autoPresent = false;
  ui::RenderBridge::attach(ctx);
  UPlayerPrefs::SetBool(ctx, List::has_viewed_tut_key, true);
  ASSERT_TRUE(f.openMenu(0));
  f.runUntil([] { return false; }, 1.0);
  MenuWindows::RequestArmory(ctx);
  f.runUntil([] { return false; }, 1.5);
  const render::Image img = renderer->readPixels();
  if (const char* dir = std::getenv("BH_UI_TEST_PNG")) render::writePng(img, std::string(dir) + "/armory-menu.png", nullptr);
  world.setRenderer(nullptr);
  world.setWindow(nullptr);

  // The Niner, not owned yet: its dark locked look, lit, in the middle of
  // the stage between the ratings and the sight panel.
  auto gun = [](Rgb c) { return c.r + c.g + c.b > 110; };
  const int middle = count(img, 540, 200, 740, 420, gun);
  EXPECT_GT(middle, 2000) << "the gun in the middle of the stage";
  EXPECT_GT(middle, 2 * count(img, 380, 200, 540, 420, gun)) << "more of it in the middle than to its left";
  EXPECT_GT(middle, 2 * count(img, 740, 200, 900, 420, gun)) << "more of it in the middle than to its right";
}

}  // namespace
}  // namespace bh::test
