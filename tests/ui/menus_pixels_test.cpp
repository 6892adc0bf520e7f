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

}  // namespace
}  // namespace bh::test
