// The local HUD drawn by the real OpenGL renderer into an offscreen window:
// the damage overlay tints the whole screen red and the points are drawn in
// the HUD colour at the bottom left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/context.h"
#include "tests/support/offscreen_ui_scene.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/render_bridge.h"
#include "platform/ui/rect_transform.h"
#include "settings/inputs.h"
#include "ui/local_hud.h"

namespace bh {
namespace {

constexpr int kWidth = 640, kHeight = 360;  // half the reference: canvas scale 0.5

class LocalHUDPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!scene_.open("hud-pixels", kWidth, kHeight, why)) {
      if (!scene_.hasWindow()) GTEST_SKIP() << "no GL context can be made here: " << why;
      FAIL() << why;
    }
    ctx_ = scene_.context();
  }
  // On a plain object (its own root canvas) or on an object that is a
  // screen canvas itself, as the LocalUI template makes it.
  void makeHud(bool onCanvas) {
    engine::GameObject& ui = ctx_->createObject("LocalUI");
    if (onCanvas) {
      ui.addComponent<ui::RectTransform>();
      ui.addComponent<ui::Canvas>();
    }
    hud_ = &ui.addComponent<LocalHUD>();
  }
  void TearDown() override { scene_.close(); }
  render::Image frame() { return scene_.frame(); }
  Inputs::Shared& healthyPlayerWith8888Points() {
    Inputs::Shared& in = Inputs::shared(*ctx_);
    in.localPlayerMaxHealth = 115.f;
    in.localPlayerHealth = 115.f;
    in.localPlayerPoints = 8888;
    return in;
  }
  // Pixels of a window rectangle (x right, y down from the top-left) brighter than `min` in every channel.
  static int brightPixels(const render::Image& img, int x0, int y0, int x1, int y1, int min) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto* p = img.pixel(x, y);
        if (p[0] > min && p[1] > min && p[2] > min) ++n;
      }
    return n;
  }

  test::OffscreenUiScene scene_;
  engine::GameContext* ctx_ = nullptr;
  LocalHUD* hud_ = nullptr;
};

TEST_F(LocalHUDPixels, TheOverlayTintsTheScreenAndThePointsAreDrawn) {
  makeHud(false);
  Inputs::Shared& in = healthyPlayerWith8888Points();
  render::Image healthy = frame();
  const auto* clear = healthy.pixel(kWidth / 4, kHeight / 2);
  EXPECT_LT(clear[0], 8) << "no red at full health";
  EXPECT_GT(clear[2], 110);
  // "8888" at 22 px per em, 16 px in from the left, its baseline about 25 px up.
  EXPECT_GT(brightPixels(healthy, 12, kHeight - 60, 140, kHeight - 20, 200), 40) << "white points";
  EXPECT_EQ(brightPixels(healthy, kWidth - 200, kHeight - 60, kWidth - 12, kHeight - 20, 200), 0)
      << "no counter without a gun";

  in.localPlayerHealth = 0.f;  // down
  render::Image downed = frame();
  const auto* red = downed.pixel(kWidth / 4, kHeight / 2);
  EXPECT_GT(red[0], 80) << "red over the scene";
  EXPECT_LT(red[1], 8);
  EXPECT_LT(red[2], clear[2]) << "the scene shows through, darker";
  EXPECT_GT(red[2], 20);
}

TEST_F(LocalHUDPixels, UnderACanvasTheHudStillFillsTheScreen) {
  makeHud(true);
  healthyPlayerWith8888Points();
  render::Image img = frame();
  EXPECT_GT(brightPixels(img, 12, kHeight - 60, 140, kHeight - 20, 200), 40) << "points at the bottom left";
  EXPECT_EQ(brightPixels(img, kWidth / 2 - 60, kHeight / 2 - 30, kWidth / 2 + 60, kHeight / 2 + 30, 200), 0)
      << "nothing piled up in the middle";
}

}  // namespace
}  // namespace bh
