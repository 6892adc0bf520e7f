#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/ui/ui_fixture.h"

namespace bh::ui {
namespace {

using testing::UiFixture;

struct Box {
  float left, top, right, bottom;  // window pixels
};

Box screenBox(RectTransform& r) {
  auto c = r.screenCorners();
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (auto p : c) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

void expectBox(const Box& got, const Box& want, const char* what) {
  EXPECT_NEAR(got.left, want.left, 0.05) << what;
  EXPECT_NEAR(got.top, want.top, 0.05) << what;
  EXPECT_NEAR(got.right, want.right, 0.05) << what;
  EXPECT_NEAR(got.bottom, want.bottom, 0.05) << what;
}

class Layout : public UiFixture {};

TEST_F(Layout, AnchorsAndPivotsHoldAtTwoWindowSizes) {
  // The shoot button's stored place, a top-right label, a full-width strip
  // at the bottom and a margin-filled panel with a corner child.
  RectTransform& shoot = rectOf(createElement(root(), "Shoot", at({280, -92.5f}, {350, 215})));
  RectTransform& label = rectOf(createElement(root(), "Label", at({-20, -20}, {300, 60}, kTopRight)));
  RectPlacement strip = region({0, 0}, {1, 0});
  strip.pivot = {0.5f, 0};
  strip.sizeDelta = {0, 50};
  RectTransform& bar = rectOf(createElement(root(), "Bar", strip));
  engine::GameObject& panel = createElement(root(), "Panel", fill(10));
  RectTransform& corner = rectOf(createElement(panel, "Corner", at({0, 0}, {40, 40}, kBottomLeft)));

  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(2560, 1080)}) {
    ui.setScreenSize(screen);
    ui.layout();
    float s = canvasScaleFactor(screen, {1280, 720}, 0.5f);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5);
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    glm::vec2 mid = screen * 0.5f;
    expectBox(screenBox(shoot),
              {mid.x + (280 - 175) * s, mid.y - (-92.5f + 107.5f) * s, mid.x + (280 + 175) * s,
               mid.y - (-92.5f - 107.5f) * s},
              "shoot");
    expectBox(screenBox(label), {screen.x - 320 * s, 20 * s, screen.x - 20 * s, 80 * s}, "label");
    expectBox(screenBox(bar), {0, screen.y - 50 * s, screen.x, screen.y}, "bar");
    expectBox(screenBox(corner), {10 * s, screen.y - 50 * s, 50 * s, screen.y - 10 * s}, "corner");
  }
  // The canvas keeps its reference size on the matched axes: 1280 x 720
  // at both 16:9 sizes.
  ui.setScreenSize({1920, 1080});
  ui.layout();
  EXPECT_NEAR(canvas->rectTransform().size().x, 1280, 1e-3);
  EXPECT_NEAR(canvas->rectTransform().size().y, 720, 1e-3);
}

TEST_F(Layout, ScaleAndRotationTurnAroundThePivot) {
  RectTransform& r = rectOf(createElement(root(), "Box", at({0, 0}, {100, 50}, kCenter, {0, 0})));
  r.transform().setLocalScale({2, 2, 1});
  ui.layout();
  expectBox(screenBox(r), {640, 360 - 100, 840, 360}, "scaled");
  r.transform().setLocalScale({1, 1, 1});
  r.transform().setLocalRotation(engine::angleAxis(90, {0, 0, 1}));
  ui.layout();
  // A positive quarter turn about z is counter-clockwise on screen (the
  // angle of atan2(dy, dx)): the long side now points up, the short side left.
  expectBox(screenBox(r), {590, 260, 640, 360}, "rotated");
}

TEST_F(Layout, MovingTheTransformBecomesTheAnchoredPosition) {
  engine::GameObject& o = createElement(root(), "Moved", at({10, 10}, {50, 50}, kBottomLeft));
  RectTransform& r = rectOf(o);
  ui.layout();
  o.transform().setLocalPosition(o.transform().localPosition() + engine::Vec3{5, 7, 0});
  ui.layout();
  EXPECT_EQ(r.anchoredPosition(), glm::vec2(15, 17));
  // A finger at a window pixel: the pivot goes there, and stays at the same
  // anchored position when the window grows.
  r.setScreenPosition({100, 600});
  ui.layout();
  auto c = r.screenCorners();
  EXPECT_NEAR(c[0].x, 100, 1e-3);
  EXPECT_NEAR(c[0].y, 600, 1e-3);
  glm::vec2 stored = r.anchoredPosition();
  EXPECT_NEAR(stored.x, 100, 1e-3);
  EXPECT_NEAR(stored.y, 120, 1e-3);
  ui.setScreenSize({1920, 1080});
  ui.layout();
  EXPECT_EQ(r.anchoredPosition(), stored);
  EXPECT_NEAR(r.screenCorners()[0].x, 150, 1e-3);
}

TEST_F(Layout, InactiveElementsAreNeitherDrawnNorHit) {
  Image& shown = createImage(root(), "Shown", at({-100, 0}, {100, 100}));
  Image& hidden = createImage(root(), "Hidden", at({100, 0}, {100, 100}));
  hidden.gameObject().setActive(false);
  ui.layout();
  ASSERT_EQ(ui.frames().size(), 1u);
  ASSERT_EQ(ui.frames()[0].graphics.size(), 1u);
  EXPECT_EQ(ui.frames()[0].graphics[0].graphic, &shown);
  EXPECT_TRUE(ui.raycastAll({740, 360}).empty());
  ASSERT_EQ(ui.raycastAll({540, 360}).size(), 1u);
}

}  // namespace
}  // namespace bh::ui
