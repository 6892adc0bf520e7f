// The game's rank icons: one distinct badge per band, opaque in the middle
// and transparent around it, so an interface image shows only the badge.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/textures/rank_icons.h"
#include "platform/render/material_library.h"

namespace bh {
namespace {

TEST(RankIconsTest, ThirteenDistinctBadgesWithTransparentCornersRegisteredByPath) {
  render::MaterialLibrary library;
  content::registerRankIcons(library);
  std::set<std::vector<std::uint8_t>> distinct;
  for (int band = 0; band < content::kRankIconCount; ++band) {
    SCOPED_TRACE("band " + std::to_string(band));
    const std::string path = "Ranks/Rank" + std::to_string(band);
    render::TexturePtr icon = library.texture(path);
    ASSERT_NE(icon, nullptr);
    const int n = icon->width();
    auto alpha = [&](int x, int y) { return icon->pixels()[(static_cast<size_t>(y) * n + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(n - 1, n - 1), 0);
    EXPECT_EQ(alpha(n / 2, n / 2), 255);
    EXPECT_EQ(alpha(n / 2, n / 10 + 2), 255) << "the badge reaches up to near the top";
    distinct.insert(icon->pixels());
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(content::kRankIconCount));
  EXPECT_EQ(content::makeRankIcon(99)->pixels(), content::makeRankIcon(0)->pixels()) << "an unknown band draws band 0";
}

}  // namespace
}  // namespace bh
