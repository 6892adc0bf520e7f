// The interface drawn by the real OpenGL renderer into an offscreen window,
// checked pixel by pixel.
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
#include "platform/ui/render_bridge.h"
#include "platform/ui/ui_builder.h"

namespace bh::ui {
namespace {

constexpr int kWidth = 640, kHeight = 360;  // half the reference: canvas scale 0.5

class UiPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!scene_.open("ui-pixels", kWidth, kHeight, why)) {
      if (!scene_.hasWindow()) GTEST_SKIP() << "no GL context can be made here: " << why;
      FAIL() << why;
    }
    ctx_ = scene_.context();
  }
  void TearDown() override { scene_.close(); }
  render::Image frame() { return scene_.frame(); }
  static glm::ivec3 rgb(const render::Image& img, int x, int y) {
    const auto* p = img.pixel(x, y);
    return {p[0], p[1], p[2]};
  }
  static void expectColor(const render::Image& img, int x, int y, glm::ivec3 want, const char* what) {
    glm::ivec3 got = rgb(img, x, y);
    EXPECT_LE(glm::abs(got - want).r + glm::abs(got - want).g + glm::abs(got - want).b, 6)
        << what << " at " << x << "," << y << ": got " << got.r << " " << got.g << " " << got.b;
  }

  test::OffscreenUiScene scene_;
  engine::GameContext* ctx_ = nullptr;
};

TEST_F(UiPixels, PanelWithTextImageAndButton) {
  Canvas& canvas = createScreenCanvas(*ctx_, "Canvas");
  // Canvas units are twice the window's pixels here.
  Image& panel = createImage(canvas.gameObject(), "Panel", fill(40), {0.2f, 0.2f, 0.2f, 1});
  createImage(panel.gameObject(), "Red", at({100, 0}, {200, 200}, kLeft), {1, 0, 0, 1});
  Button& button = createButton(panel.gameObject(), "Button", at({-100, 0}, {400, 200}, kRight), "OK",
                                {0, 0.6f, 0, 1}, 120);
  Text& title = createText(panel.gameObject(), "Title", at({0, -40}, {600, 160}, kTop), "Hi", 120,
                           TextAnchor::MiddleCenter, {1, 1, 0, 1});
  (void)button;
  render::Image img = frame();
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);

  expectColor(img, 5, 5, {0, 0, 128}, "camera background outside the panel");
  expectColor(img, 30, 30, {51, 51, 51}, "panel");
  // The red image spans window x 70..170, y 130..230 (panel starts at 20).
  expectColor(img, 120, 180, {255, 0, 0}, "image");
  expectColor(img, 71, 131, {255, 0, 0}, "image corner");
  expectColor(img, 68, 180, {51, 51, 51}, "left of the image");
  // The button: window x 370..570, y 130..230; its label is white in the middle.
  expectColor(img, 380, 140, {0, 153, 0}, "button");
  int white = 0, other = 0;
  for (int y = 130; y < 230; ++y) {
    for (int x = 370; x < 570; ++x) {
      glm::ivec3 c = rgb(img, x, y);
      if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
      // Everything in the button is its green, the label's white or a blend of the two.
      if (std::abs(c.r - c.b) > 6 || c.g < 150) ++other;
    }
  }
  EXPECT_GT(white, 300) << "the label's glyphs are drawn solid";
  EXPECT_EQ(other, 0);

  // The title's yellow glyphs lie inside its rectangle (x 170..470, y 40..120)
  // and are crisp: across the stems of "Hi" each edge is at most one
  // partly covered pixel, between solid stems.
  auto isYellow = [](glm::ivec3 c) { return c.r > 60 && c.b < 50 && std::abs(c.r - c.g) < 8; };
  int top = kHeight, bottom = -1, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!isYellow(rgb(img, x, y))) continue;
      if (x < 170 || x >= 470 || y < 40 || y >= 120) ++outside;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(outside, 0);
  ASSERT_GT(bottom - top, 30) << "the title is about 44 pixels tall";
  for (int y = top + (bottom - top) * 8 / 10; y < bottom - 2; ++y) {
    int run = 0, longest = 0, solid = 0;
    for (int x = 170; x < 470; ++x) {
      glm::ivec3 c = rgb(img, x, y);
      bool full = c.r > 245 && c.g > 245;
      bool partial = isYellow(c) && !full;
      solid += full;
      run = partial ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 2) << "row " << y;
    EXPECT_GE(solid, 12) << "row " << y;  // three stems, several pixels each
  }
  (void)title;
}

TEST_F(UiPixels, ScrollViewClipsItsRows) {
  Canvas& canvas = createScreenCanvas(*ctx_, "Canvas");
  ScrollRect& view = createScrollView(canvas.gameObject(), "List", at({0, 0}, {400, 200}), 1000);
  // Rows 100 units tall, white, reaching far below the view.
  for (int i = 0; i < 10; ++i) {
    createImage(view.content()->gameObject(), "Row", at({0, -100.0f * i}, {380, 90}, kTop), {1, 1, 1, 1});
  }
  render::Image img = frame();
  // The view spans window x 220..420, y 130..230; the rows are cut at its bottom edge.
  expectColor(img, 320, 140, {255, 255, 255}, "first row inside the view");
  expectColor(img, 320, 235, {0, 0, 128}, "a row below the view is cut off");
  expectColor(img, 320, 300, {0, 0, 128}, "far rows are cut off");
}

TEST_F(UiPixels, WorldCanvasIsDrawnInTheSceneThroughItsCamera) {
  engine::GameObject* camObject = ctx_->scenes().find("Camera");
  ASSERT_NE(camObject, nullptr);
  camObject->transform().setPosition({0, 0, -5});
  Canvas& sign = createWorldCanvas(*ctx_, "Sign", {200, 100}, 100);  // 2 x 1 world units at the origin
  sign.setWorldCamera(camObject);
  createImage(sign.gameObject(), "Face", fill(), {1, 0.5f, 0, 1});
  render::Image img = frame();
  expectColor(img, kWidth / 2, kHeight / 2, {255, 128, 0}, "the sign in the middle of the view");
  expectColor(img, 5, 5, {0, 0, 128}, "background around it");
  // And a pointer at the middle of the window hits it through the camera.
  auto hits = UiSystem::of(*ctx_).raycastAll({kWidth / 2.0f, kHeight / 2.0f});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_TRUE(hits[0].worldSpace);
  EXPECT_NEAR(hits[0].distance, 5, 1e-3);
  EXPECT_TRUE(UiSystem::of(*ctx_).raycastAll({2, 2}).empty());
}

}  // namespace
}  // namespace bh::ui
