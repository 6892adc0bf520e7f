/*
 * Checks the quads that imageQuads produces for a sprite in a given rectangle: partly filled,
 * sliced into nine cells, and fitted without distortion. Each test points an ImageShape at a local
 * Sprite and compares the resulting rectangles and texture coordinates. Rectangles have y growing
 * upwards, while texture v grows downwards from uvTopLeft. The output vector is cleared before it
 * is reused, so index 0 belongs to the latest call.
 */
#include "platform/ui/graphic_mesh.h"

#include <gtest/gtest.h>

namespace bh::ui {
namespace {

TEST(ImageQuads, HorizontalFillCutsTheRectangleAndTheTexture) {
  Sprite s;
  s.texture = 5;
  s.uv = {{0.5f, 0}, {1, 0.5f}};
  ImageShape shape{&s, ImageType::Filled, FillMethod::Horizontal, false, 0.25f};
  std::vector<LocalQuad> out;
  imageQuads(shape, {{0, 0}, {200, 20}}, kWhite, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].rect, (Rect{{0, 0}, {50, 20}}));
  EXPECT_FLOAT_EQ(out[0].uvTopLeft.x, 0.5f);
  // The sprite covers u 0.5 to 1, so a quarter fill ends at 0.5 + 0.25 * 0.5 = 0.625.
  EXPECT_FLOAT_EQ(out[0].uvBottomRight.x, 0.625f);
  EXPECT_EQ(out[0].texture, 5u);

  shape.fillFromEnd = true;
  out.clear();
  imageQuads(shape, {{0, 0}, {200, 20}}, kWhite, out);
  EXPECT_EQ(out[0].rect, (Rect{{150, 0}, {200, 20}}));
  // Filled from the far end, the last quarter remains: u starts at 1 - 0.125 = 0.875.
  EXPECT_FLOAT_EQ(out[0].uvTopLeft.x, 0.875f);

  shape.fillAmount = 0;
  out.clear();
  imageQuads(shape, {{0, 0}, {200, 20}}, kWhite, out);
  EXPECT_TRUE(out.empty());
}

TEST(ImageQuads, SlicedKeepsBordersAndStretchesTheMiddle) {
  Sprite s;
  s.size = {30, 30};
  s.border = {10, 10, 10, 10};
  ImageShape shape{&s, ImageType::Sliced};
  std::vector<LocalQuad> out;
  imageQuads(shape, {{0, 0}, {200, 100}}, kWhite, out);
  ASSERT_EQ(out.size(), 9u);
  // Top-left corner cell: 10 x 10 units showing the sprite's top-left third.
  EXPECT_EQ(out[0].rect, (Rect{{0, 90}, {10, 100}}));
  EXPECT_NEAR(out[0].uvBottomRight.x, 1 / 3.0f, 1e-6);
  EXPECT_NEAR(out[0].uvBottomRight.y, 1 / 3.0f, 1e-6);
  // Centre cell stretches.
  EXPECT_EQ(out[4].rect, (Rect{{10, 10}, {190, 90}}));
  // A rectangle smaller than the borders shrinks them instead of folding.
  out.clear();
  imageQuads(shape, {{0, 0}, {10, 10}}, kWhite, out);
  for (const auto& q : out) {
    EXPECT_GE(q.rect.min.x, 0);
    EXPECT_LE(q.rect.max.x, 10);
    EXPECT_FALSE(q.rect.empty());
  }
}

TEST(ImageQuads, PreserveAspectCentresTheSprite) {
  Sprite s;
  s.size = {100, 50};
  ImageShape shape{&s};
  shape.preserveAspect = true;
  std::vector<LocalQuad> out;
  imageQuads(shape, {{0, 0}, {100, 100}}, kWhite, out);
  ASSERT_EQ(out.size(), 1u);
  // A 2:1 sprite in a 100-unit square is 50 high, leaving (100 - 50) / 2 = 25 above and below.
  EXPECT_EQ(out[0].rect, (Rect{{0, 25}, {100, 75}}));
}

}  // namespace
}  // namespace bh::ui
