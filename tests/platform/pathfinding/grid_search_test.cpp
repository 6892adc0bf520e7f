/*
 * Runs GridSearch over small hand-drawn grids and seeded random ones and checks the cell paths and
 * costs it returns. graphFromRows takes its first string as the row with the highest z, so the
 * pictures read like a map with z pointing up. checkSteps walks a returned path independently of
 * the search, and its sum is compared with lastCost(). The parameterised suite gives plain A* and
 * jump-point search the same start and goal pairs and takes A* as the reference. Several tests
 * reuse one searcher, so leftovers of an earlier search would show up as wrong results.
 */
#include "platform/pathfinding/grid_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "tests/platform/pathfinding/grid_fixture.h"

namespace bh::nav {
namespace {

using testing::graphFromRows;
using testing::randomGraph;

// Every step of a path moves to an allowed neighbour; the path's summed
// step costs are returned (in cells).
float checkSteps(const GridGraph& graph, const std::vector<int>& cells) {
  // An empty path or a single cell never enters the loop and costs 0. A step between
  // non-neighbours fails the test and ends the walk with the cost summed so far.
  float cost = 0.f;
  for (size_t i = 1; i < cells.size(); ++i) {
    const int dx = graph.cellX(cells[i]) - graph.cellX(cells[i - 1]);
    const int dz = graph.cellZ(cells[i]) - graph.cellZ(cells[i - 1]);
    int dir = -1;
    for (int d = 0; d < 8; ++d) {
      if (kDirX[d] == dx && kDirZ[d] == dz) dir = d;
    }
    EXPECT_NE(dir, -1) << "step " << i << " is not between neighbours";
    if (dir < 0) return cost;
    // The mask is read from the cell being left and has one bit per index into kDirX and kDirZ.
    // The return above also keeps -1 out of the shift.
    EXPECT_TRUE(graph.neighbours(cells[i - 1]) & (1u << dir)) << "step " << i << " is not allowed";
    cost += octileCells(dx, dz);
  }
  return cost;
}

TEST(GridSearch, PathGoesAroundAWallWithoutCuttingItsCorners) {
  auto graph = graphFromRows({
      ".......",
      "...#...",
      "...#...",
      "...#...",
      ".......",
  });
  // Both cells lie in the wall's middle row, two columns from it, so the ways above and below are
  // equally long. That is why the cost is checked and not the exact cells.
  const int start = graph->index(1, 2), goal = graph->index(5, 2);
  for (SearchMethod method : {SearchMethod::AStar, SearchMethod::JumpPoint}) {
    GridSearch search;
    std::vector<int> cells;
    ASSERT_TRUE(search.findPath(*graph, start, goal, cells, method));
    EXPECT_EQ(cells.front(), start);
    EXPECT_EQ(cells.back(), goal);
    const float cost = checkSteps(*graph, cells);
    // Cutting the wall's end corners would give 4 diagonals (5.66); without
    // it the path needs two more straight steps round the end cell.
    EXPECT_NEAR(cost, 4.f + 2.f * std::sqrt(2.f), 1e-4f);
    EXPECT_FLOAT_EQ(search.lastCost(), cost);
  }
}

TEST(GridSearch, DiagonalBetweenTwoBlockedCellsIsRefused) {
  // The free cells are (0, 1) and (1, 0). They touch at one corner, and both cells beside that
  // diagonal are blocked.
  auto pinch = graphFromRows({
      ".#",
      "#.",
  });
  GridSearch search;
  std::vector<int> cells;
  for (SearchMethod method : {SearchMethod::AStar, SearchMethod::JumpPoint}) {
    EXPECT_FALSE(search.findPath(*pinch, pinch->index(0, 1), pinch->index(1, 0), cells, method));
    EXPECT_TRUE(cells.empty());
  }
}

TEST(GridSearch, UnreachableGoalFailsWithoutPath) {
  auto graph = graphFromRows({
      "....#...",
      "....#.#.",
      "....#...",
  });
  GridSearch search;
  // Filled beforehand to show that a failed search empties the caller's vector.
  std::vector<int> cells{1, 2, 3};
  EXPECT_FALSE(search.findPath(*graph, graph->index(0, 0), graph->index(7, 0), cells));
  EXPECT_TRUE(cells.empty());
  // A blocked goal cell is no goal at all.
  EXPECT_FALSE(search.findPath(*graph, graph->index(0, 0), graph->index(6, 1), cells));
}

TEST(GridSearch, StartEqualsGoalGivesOneCell) {
  auto graph = graphFromRows({"..."});
  GridSearch search;
  std::vector<int> cells;
  ASSERT_TRUE(search.findPath(*graph, 1, 1, cells));
  EXPECT_EQ(cells, std::vector<int>{1});
  EXPECT_FLOAT_EQ(search.lastCost(), 0.f);
}

// Jump-point search must find paths exactly as short as plain A* on every
// kind of grid, with valid steps, while expanding fewer nodes.
struct RandomCase {
  int size;
  float density;
  uint32_t seed;
  bool rooms = false;  // rooms and crates instead of scattered cells
};

class JumpPointEqualsAStar : public ::testing::TestWithParam<RandomCase> {};

TEST_P(JumpPointEqualsAStar, SameLengthOnRandomGrids) {
  const RandomCase c = GetParam();
  auto graph = c.rooms ? testing::roomsGraph(c.size, 16, c.density, c.seed) : randomGraph(c.size, c.density, c.seed);
  std::mt19937 rng(c.seed * 7 + 1);
  std::uniform_int_distribution<int> cell(0, graph->cellCount() - 1);
  // Both searchers live through all trials, so each search starts on the storage the previous one
  // left behind.
  GridSearch astar, jps;
  std::vector<int> a, j;
  long expandedA = 0, expandedJ = 0;
  int found = 0;
  for (int trial = 0; trial < 60; ++trial) {
    int s = cell(rng), g = cell(rng);
    if (!graph->walkable(s) || !graph->walkable(g)) continue;
    const bool okA = astar.findPath(*graph, s, g, a, SearchMethod::AStar);
    const bool okJ = jps.findPath(*graph, s, g, j, SearchMethod::JumpPoint);
    ASSERT_EQ(okA, okJ) << "trial " << trial;
    if (!okA) continue;
    ++found;
    // Costs are compared and not cells, because several different paths can be equally short.
    EXPECT_NEAR(astar.lastCost(), jps.lastCost(), 1e-3f) << "trial " << trial;
    EXPECT_NEAR(checkSteps(*graph, j), jps.lastCost(), 1e-3f);
    EXPECT_EQ(j.front(), s);
    EXPECT_EQ(j.back(), g);
    expandedA += astar.lastExpanded();
    expandedJ += jps.lastExpanded();
  }
  // Blocked endpoints and unreachable goals are skipped, so this guards against a grid on which
  // almost nothing was compared.
  EXPECT_GT(found, 5);
  // The sums over all found paths are compared; a single search may go either way.
  EXPECT_LT(expandedJ, expandedA);
}

INSTANTIATE_TEST_SUITE_P(Grids, JumpPointEqualsAStar,
                         ::testing::Values(RandomCase{16, 0.0f, 1}, RandomCase{16, 0.3f, 2},
                                           RandomCase{40, 0.1f, 3}, RandomCase{40, 0.25f, 4},
                                           RandomCase{40, 0.35f, 5}, RandomCase{96, 0.2f, 6},
                                           RandomCase{96, 0.05f, 7}, RandomCase{128, 0.3f, 8},
                                           RandomCase{64, 0.1f, 9, true}, RandomCase{128, 0.2f, 10, true},
                                           // runs longer than the jump table's step limit
                                           RandomCase{300, 0.002f, 12}, RandomCase{300, 0.05f, 13, true}),
                         [](const ::testing::TestParamInfo<RandomCase>& info) {
                           // A test name cannot hold a decimal point, so the density is cut to
                           // whole percent: 0.002 becomes "density0". The seeds differ in all
                           // cases and keep the names unique.
                           return "size" + std::to_string(info.param.size) + "_density" +
                                  std::to_string(static_cast<int>(info.param.density * 100)) + "_seed" +
                                  std::to_string(info.param.seed) + (info.param.rooms ? "_rooms" : "");
                         });

TEST(GridSearch, StorageIsReusedAcrossGraphsOfOtherSizes) {
  // One searcher serving graphs of different sizes (a map change) must not
  // mistake stale stamps for nodes of the new search.
  GridSearch search;
  std::vector<int> cells;
  auto big = randomGraph(64, 0.2f, 11);
  auto small = graphFromRows({"....", "....", "...."});
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(search.findPath(*small, small->index(0, 0), small->index(3, 2), cells));
    EXPECT_NEAR(search.lastCost(), 1.f + 2 * std::sqrt(2.f), 1e-4f);
    int s = -1, g = -1;
    // s becomes the first walkable cell and g the last one in the same region, so a path must
    // exist. g is at least s itself.
    for (int i = 0; i < big->cellCount(); ++i) {
      if (!big->walkable(i)) continue;
      if (s < 0) s = i;
      if (big->region(i) == big->region(s)) g = i;
    }
    ASSERT_TRUE(search.findPath(*big, s, g, cells));
  }
}

}  // namespace
}  // namespace bh::nav
