// The settings window drawn by the real renderer offscreen over a plain
// camera: the panel, the tabs and the rows where the layout puts them, and the
// touch-button preview where the buttons sit in a match. BH_UI_TEST_PNG=dir
// keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/ui/render_bridge.h"
#include "tests/settings/settings_window_fixture.h"
#include "tests/ui/match_pixels.h"

namespace bh {
namespace {

// The window comes before the client, as in the game.
struct OffscreenFirst {
  OffscreenFirst() { opened = offscreen.open(1280, 720, why); }
  test::OffscreenWindow offscreen;
  std::string why;
  bool opened = false;
};

class SettingsWindowPixelsTest : public OffscreenFirst, public testing::SettingsWindowFixture {
 protected:
  void SetUp() override {
    if (!opened) GTEST_SKIP() << "no offscreen GL here: " << why;
    ASSERT_TRUE(offscreen.renderer) << why;
    render::RenderWorld& world = render::RenderWorld::of(ctx());
    world.setRenderer(offscreen.renderer.get());
    world.setWindow(offscreen.window.get());
    world.autoPresent = false;
    ui::RenderBridge::attach(ctx());  // glyph pages into this renderer
    render::Camera& camera = ctx().createObject("Camera").addComponent<render::Camera>();
    camera.clearFlags = render::ClearFlags::SolidColor;
    camera.backgroundColor = {0.1f, 0.2f, 0.35f, 1};
    instantiateWindow();
    open();
  }
  void TearDown() override {
    if (!offscreen.renderer) return;
    render::RenderWorld::of(ctx()).setRenderer(nullptr);
    render::RenderWorld::of(ctx()).setWindow(nullptr);
  }
  render::Image picture(const char* name) {
    ctx().step();
    render::Image img = offscreen.renderer->readPixels();
    if (const char* dir = std::getenv("BH_UI_TEST_PNG")) render::writePng(img, std::string(dir) + "/" + name, nullptr);
    return img;
  }
};

bool dark(test::Rgb c) { return c.r < 40 && c.g < 40 && c.b < 45; }
bool bright(test::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool headingBlue(test::Rgb c) { return c.b > 200 && c.r < 170 && c.g > 140; }

TEST_F(SettingsWindowPixelsTest, ControlsPageAndButtonsPreview) {
  const render::Image controls = picture("settings-window.png");
  ASSERT_EQ(controls.width, 1280);
  // The panel (1200 x 660 in the middle) is dark; white text of the title,
  // the tabs and the rows sits on it.
  EXPECT_GT(test::count(controls, 60, 60, 1220, 660, dark), 400000);
  EXPECT_GT(test::count(controls, 80, 60, 300, 110, bright), 300) << "SETTINGS";
  EXPECT_GT(test::count(controls, 80, 200, 760, 250, bright), 300) << "the first row";
  EXPECT_GT(test::count(controls, 820, 260, 1180, 300, bright), 300) << "the help text";
  EXPECT_GT(test::count(controls, 790, 210, 1000, 250, headingBlue), 50) << "the help panel's heading";

  mouse.click(find("Menu/Panel/Tabs/Buttons"));
  settle();
  const render::Image buttons = picture("settings-window-buttons.png");
  // The shoot button at (280, -92.5) from the centre, 350 x 215, white at
  // half opacity over the dark panel: mid grey, not dark.
  const int x0 = 640 + 280 - 150, x1 = 640 + 280 + 150, y0 = 360 + 92 - 80, y1 = 360 + 92 + 80;
  EXPECT_GT(test::count(buttons, x0, y0, x1, y1, [](test::Rgb c) { return c.r > 90 && c.g > 90; }),
            (x1 - x0) * (y1 - y0) / 2);
  EXPECT_EQ(test::count(buttons, 790, 210, 1000, 250, headingBlue), 0) << "no help panel on the buttons page";
}

}  // namespace
}  // namespace bh
