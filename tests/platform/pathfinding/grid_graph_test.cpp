/*
 * Checks GridGraph from the outside: mapping between world points and cells, refusing bad sizes,
 * numbering connected regions, finding the nearest walkable cell and writing the grid out. Most
 * grids are drawn as text and built by graphFromRows, which also finalizes them; those filled by
 * hand call finalize before nearestWalkable. The top text row has the highest z, so in a drawing
 * of four rows it is z = 3.
 */
#include "platform/pathfinding/grid_graph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/pathfinding/grid_fixture.h"

namespace bh::nav {
namespace {

using testing::graphFromRows;

TEST(GridGraph, WorldPointsMapToCells) {
  GridSettings s;
  // The grid measures 8 * 0.5 = 4 by 4 * 0.5 = 2 around this centre, which puts the min corner at
  // (8, -5). Cell (2, 1) then has its centre at 8 + 2.5 * 0.5 = 9.25 and -5 + 1.5 * 0.5 = -4.25.
  s.center = {10.f, 3.f, -4.f};
  s.width = 8;
  s.depth = 4;
  s.cellSize = 0.5f;
  GridGraph graph(s);
  int x, z;
  graph.cellAt({8.f, 0.f, -5.f}, x, z);  // the min corner
  EXPECT_EQ(x, 0);
  EXPECT_EQ(z, 0);
  graph.cellAt({11.9f, 0.f, -3.1f}, x, z);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(z, 3);
  // Needs rounding down: -0.1 / 0.5 is -0.2, which a plain cast to int would turn into cell 0,
  // inside the grid.
  graph.cellAt({7.9f, 0.f, -5.1f}, x, z);  // outside: not clamped
  EXPECT_EQ(x, -1);
  EXPECT_EQ(z, -1);
  graph.set(2, 1, true, 1.5f);
  const glm::vec3 c = graph.cellCenter(graph.index(2, 1));
  EXPECT_FLOAT_EQ(c.x, 9.25f);
  EXPECT_FLOAT_EQ(c.y, 1.5f);
  EXPECT_FLOAT_EQ(c.z, -4.25f);
}

TEST(GridGraph, RejectsEmptyOrDegenerateGrids) {
  GridSettings s;
  s.width = 0;
  EXPECT_THROW(GridGraph{s}, std::invalid_argument);
  // Made valid again so that the width cannot be what causes the second throw.
  s.width = 4;
  s.cellSize = 0.f;
  EXPECT_THROW(GridGraph{s}, std::invalid_argument);
}

TEST(GridGraph, RegionsSeparateWalledOffParts) {
  auto graph = graphFromRows({
      "..#..",
      "..#..",
      "#####",
      ".....",
  });
  // The three are the top left, the top right and the bottom row. Blocked cells have region 0,
  // which is not counted.
  EXPECT_EQ(graph->regionCount(), 3);
  EXPECT_EQ(graph->region(graph->index(0, 3)), graph->region(graph->index(1, 2)));
  EXPECT_NE(graph->region(graph->index(0, 3)), graph->region(graph->index(4, 3)));
  EXPECT_NE(graph->region(graph->index(0, 3)), graph->region(graph->index(0, 0)));
  EXPECT_EQ(graph->region(graph->index(2, 1)), 0u);
}

struct NearestCase {
  const char* what;
  glm::vec3 point;
  int expectX, expectZ;  // -1: none
};

TEST(GridGraph, NearestWalkableCell) {
  // x 0..5, z 0..3; only a few cells walkable.
  auto graph = graphFromRows({
      "######",
      "#..###",
      "######",
      "#####.",
  });
  // In the last case the centre of (5, 0) is (5.5, 0.5), at a squared distance of 0.36 + 0.49 =
  // 0.85, against 7.45 for (2, 2).
  const NearestCase cases[] = {
      {"on a walkable cell", {1.5f, 0, 2.5f}, 1, 2},
      {"on a blocked cell next to one", {3.2f, 0, 2.5f}, 2, 2},
      {"off the grid to the left", {-3.f, 0, 2.2f}, 1, 2},
      {"off the grid near the corner cell", {7.f, 0, -1.f}, 5, 0},
      {"blocked, nearer the lower cell", {4.9f, 0, 1.2f}, 5, 0},
  };
  for (const auto& c : cases) {
    const int cell = graph->nearestWalkable(c.point);
    ASSERT_NE(cell, kNoCell) << c.what;
    EXPECT_EQ(graph->cellX(cell), c.expectX) << c.what;
    EXPECT_EQ(graph->cellZ(cell), c.expectZ) << c.what;
  }
}

TEST(GridGraph, NearestWalkableRespectsTheDistanceLimit) {
  auto s = testing::settingsFor(20, 1);
  // The distance runs to the cell's centre, x = 10.5 for cell 10, so this limit lies between the
  // two points tried below.
  s.maxNearestDistance = 3.f;
  GridGraph graph(s);
  graph.set(10, 0, true);
  graph.finalize();
  EXPECT_EQ(graph.nearestWalkable({7.5f, 0, 0.5f}), graph.index(10, 0));  // 2.5 away
  EXPECT_EQ(graph.nearestWalkable({6.5f, 0, 0.5f}), kNoCell);            // 3.5 away
  GridGraph empty(s);
  empty.finalize();
  EXPECT_EQ(empty.nearestWalkable({10.f, 0, 0.5f}), kNoCell);
}

TEST(GridGraph, DumpsAsTextAndPgm) {
  const std::vector<std::string> rows = {"..#", "#.."};
  auto graph = graphFromRows(rows);
  EXPECT_EQ(graph->toText(), "..#\n#..\n");
  const auto dir = std::filesystem::temp_directory_path() / "bh_grid_dump_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "grid.pgm";
  ASSERT_TRUE(graph->writePgm(file.string()));
  std::ifstream in(file, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = "P5\n3 2\n255\n";
  // One byte per cell, 3 x 2 = 6, with the top row first, so the bytes at 0 to 2 are "..#".
  ASSERT_EQ(data.size(), header.size() + 6);
  EXPECT_EQ(data.substr(0, header.size()), header);
  EXPECT_EQ(static_cast<unsigned char>(data[header.size() + 2]), 0);    // the '#'
  EXPECT_EQ(static_cast<unsigned char>(data[header.size() + 1]), 255);  // a '.'
  std::filesystem::remove_all(dir);
  // The directory has just been removed, so the file cannot be opened and writePgm must return
  // false.
  EXPECT_FALSE(graph->writePgm((dir / "missing" / "x.pgm").string()));
}

}  // namespace
}  // namespace bh::nav
