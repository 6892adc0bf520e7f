/*
 * Checks the arithmetic that places a rectangle inside its parent from anchors, pivot, offset and
 * size, and the scale that fits a canvas to a window. Each placement case runs forwards through
 * place and then back through anchoredPositionFor, so the two functions must stay inverses of each
 * other.
 */
#include "platform/ui/rect_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bh::ui {
namespace {

const Rect kParent{{-640, -360}, {640, 360}};  // a 1280 x 720 canvas, pivot in the middle

// localPosition is where the pivot lands in the parent's coordinates; local is the rectangle
// measured from that pivot, so a pivot in the lower-left corner gives a minimum of (0, 0).
struct PlaceCase {
  const char* name;
  RectPlacement placement;
  glm::vec2 localPosition;
  Rect local;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placement : public testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, PutsThePivotAndTheRectangle) {
  const PlaceCase& c = GetParam();
  PlacedRect p = place(c.placement, kParent);
  EXPECT_NEAR(p.localPosition.x, c.localPosition.x, 1e-4);
  EXPECT_NEAR(p.localPosition.y, c.localPosition.y, 1e-4);
  EXPECT_NEAR(p.local.min.x, c.local.min.x, 1e-4);
  EXPECT_NEAR(p.local.min.y, c.local.min.y, 1e-4);
  EXPECT_NEAR(p.local.max.x, c.local.max.x, 1e-4);
  EXPECT_NEAR(p.local.max.y, c.local.max.y, 1e-4);
  // Going back from the pivot position gives the anchored position again.
  glm::vec2 back = anchoredPositionFor(c.placement, kParent, p.localPosition);
  EXPECT_NEAR(back.x, c.placement.anchoredPosition.x, 1e-4);
  EXPECT_NEAR(back.y, c.placement.anchoredPosition.y, 1e-4);
}

// The size delta is added to the span between the anchors. With full stretch and -20, the width is
// 1280 - 20 = 1260, or -630 to 630 about a centred pivot. In the last case the anchors span x -320
// to 320, so the width is 640 and the left-edge pivot sits at -320 + 5.
INSTANTIATE_TEST_SUITE_P(
    Anchors, Placement,
    testing::Values(
        // The shoot button's stored defaults, anchored in the middle.
        PlaceCase{"centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {280, -92.5f}, {350, 215}},
                  {280, -92.5f}, {{-175, -107.5f}, {175, 107.5f}}},
        PlaceCase{"stretched_with_margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
                  {0, 0}, {{-630, -350}, {630, 350}}},
        PlaceCase{"bottom_left_corner", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}},
                  {-630, -350}, {{0, 0}, {100, 50}}},
        PlaceCase{"top_right_corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
                  {630, 350}, {{-100, -50}, {0, 0}}},
        PlaceCase{"top_strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}},
                  {0, 360}, {{-640, -50}, {640, 0}}},
        PlaceCase{"off_centre_pivot_on_stretch", {{0.25f, 0}, {0.75f, 1}, {0, 0.5f}, {5, 0}, {0, 0}},
                  {-320 + 5, 0}, {{0, -360}, {640, 360}}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The blend is geometric, not linear: at 2560 x 720 the width ratio is 2 and the height ratio 1,
// so a match of 0.5 gives sqrt(2 * 1), about 1.414, and not 1.5.
TEST(CanvasScale, FollowsWidthHeightOrABlend) {
  struct Case { glm::vec2 screen; float match; float scale; };
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1},
      {{1920, 1080}, 0, 1.5f},
      {{1920, 1080}, 1, 1.5f},
      {{640, 360}, 0.5f, 0.5f},
      {{2560, 720}, 0, 2},
      {{2560, 720}, 1, 1},
      {{2560, 720}, 0.5f, std::sqrt(2.0f)},
      {{1280, 1440}, 0.5f, std::sqrt(2.0f)},
      {{0, 720}, 0.5f, 1},  // a minimised window keeps a usable scale
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(canvasScaleFactor(c.screen, {1280, 720}, c.match), c.scale, 1e-5)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

}  // namespace
}  // namespace bh::ui
