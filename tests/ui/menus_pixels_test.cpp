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
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/render/window.h"
#include "platform/ui/render_bridge.h"
#include "tests/online/online_fixture.h"
#include "ui/menu_windows.h"

namespace bh::test {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
template <class Pred>
int count(const render::Image& img, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = img.pixel(x, y);
      n += pred(Rgb{p[0], p[1], p[2]}) ? 1 : 0;
    }
  return n;
}

TEST(MenusPixels, TheProfileWindowCoversTheMenu) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  render::WindowOptions wo;
  wo.width = 1280;
  wo.height = 720;
  wo.hidden = true;
  wo.resizable = false;
  wo.vsync = false;
  std::string why;
  auto window = render::Window::create(wo, &why);
  if (!window) GTEST_SKIP() << "no GL context can be made here: " << why;
  auto renderer = render::createGlRenderer(*window, &why);
  ASSERT_NE(renderer, nullptr) << why;

  OnlineFixture f(1);
  engine::GameContext& ctx = f.ctx(0);
  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(renderer.get());
  world.setWindow(window.get());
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
