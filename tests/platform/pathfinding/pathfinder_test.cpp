/*
 * Tests Pathfinder directly, without a game context, on small drawn grids with cells one unit
 * wide. A request returns a ticket and is searched against the current graph, and its callback
 * runs inside deliverCompleted() on the calling thread. Finders with workers need waitIdle()
 * before delivery if the result is expected at once, while those built with 0 workers have it
 * ready for the next delivery. The tests also cover cancelling, swapping graphs between and during
 * searches, and claims that protect a kept result.
 */
#include "platform/pathfinding/pathfinder.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/pathfinding/grid_fixture.h"

namespace bh::nav {
namespace {

using testing::graphFromRows;

// A room split by a wall with a gap at the top: the way round is long.
std::shared_ptr<GridGraph> wallWithGap(bool gapInMiddle) {
  std::vector<std::string> rows = {
      "..........",
      "....#.....",
      "....#.....",
      "....#.....",
      "....#.....",
      "....#.....",
  };
  // Rows are listed from the highest z down, so rows[3] is z = 2 and the gap is the cell (4, 2).
  if (gapInMiddle) rows[3][4] = '.';
  return graphFromRows(rows);
}

TEST(Pathfinder, ResultsArriveOnTheDeliveringThreadWithWaypointsFromStartToEnd) {
  Pathfinder finder(2);
  finder.setGraph(wallWithGap(false));
  const glm::vec3 start{1.2f, 0.f, 0.7f}, end{8.4f, 0.f, 0.3f};
  const auto mainThread = std::this_thread::get_id();
  PathPtr result;
  std::thread::id calledOn;
  finder.request(start, end, [&](const PathPtr& p) {
    calledOn = std::this_thread::get_id();
    result = p;
  });
  finder.waitIdle();
  EXPECT_EQ(result, nullptr);  // nothing runs until the main thread delivers
  EXPECT_EQ(finder.deliverCompleted(), 1u);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(calledOn, mainThread);
  EXPECT_FALSE(result->error());
  EXPECT_EQ(result->kind(), PathKind::PointToPoint);
  EXPECT_EQ(result->originalStartPoint(), start);
  EXPECT_EQ(result->originalEndPoint(), end);
  const auto& wp = result->vectorPath();
  ASSERT_GE(wp.size(), 3u);
  // The path's ends are the exact requested points, not the centres of their cells.
  EXPECT_FLOAT_EQ(wp.front().x, start.x);
  EXPECT_FLOAT_EQ(wp.front().z, start.z);
  EXPECT_FLOAT_EQ(wp.back().x, end.x);
  EXPECT_FLOAT_EQ(wp.back().z, end.z);
  // Round the top of the wall (row z = 5).
  float maxZ = 0.f;
  for (const auto& p : wp) maxZ = std::max(maxZ, p.z);
  // The top row covers z 5..6 and is the one place where the wall can be passed.
  EXPECT_GT(maxZ, 5.f);
}

TEST(Pathfinder, ErrorKinds) {
  Pathfinder finder(0);
  std::vector<PathPtr> results;
  auto collect = [&](const PathPtr& p) { results.push_back(p); };
  finder.request({1, 0, 1}, {2, 0, 2}, collect);  // no graph yet
  finder.deliverCompleted();
  auto walled = graphFromRows({
      "..#...",
      "..#.#.",
      "..#...",
  });
  finder.setGraph(walled);
  // (4.5, 1.5) lies in the blocked cell (4, 1) and snaps to a free neighbour. All of those are
  // right of the wall at x = 2, so the result is NoPath and not EndNotFound.
  finder.request({0.5f, 0, 0.5f}, {4.5f, 0, 1.5f}, collect);  // inside the ring: other region
  finder.request({0.5f, 0, 0.5f}, {500.f, 0, 0.5f}, collect);  // beyond the snap distance
  finder.request({-500.f, 0, 0.5f}, {1.5f, 0, 0.5f}, collect);
  finder.deliverCompleted();
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0]->errorKind(), PathError::NoGraph);
  EXPECT_EQ(results[1]->errorKind(), PathError::NoPath);
  EXPECT_EQ(results[2]->errorKind(), PathError::EndNotFound);
  EXPECT_EQ(results[3]->errorKind(), PathError::StartNotFound);
  for (const auto& r : results) {
    EXPECT_TRUE(r->error());
    EXPECT_TRUE(r->vectorPath().empty());
    EXPECT_STRNE(r->errorText(), "");
  }
  // The requested start point is kept on errors too.
  EXPECT_EQ(results[1]->originalStartPoint(), glm::vec3(0.5f, 0, 0.5f));
}

TEST(Pathfinder, CancelledSearchNeverCallsBack) {
  Pathfinder finder(0);
  finder.setGraph(wallWithGap(false));
  int calls = 0;
  // The callbacks add 1 and 10, so the total tells which of them ran: 10 means b alone.
  const Ticket a = finder.request({1, 0, 1}, {8, 0, 1}, [&](const PathPtr&) { calls += 1; });
  const Ticket b = finder.request({1, 0, 1}, {8, 0, 2}, [&](const PathPtr&) { calls += 10; });
  EXPECT_TRUE(finder.cancel(a));
  EXPECT_FALSE(finder.cancel(a));
  // The cancelled search is not counted among the delivered ones.
  EXPECT_EQ(finder.deliverCompleted(), 1u);
  EXPECT_EQ(calls, 10);
  EXPECT_FALSE(finder.cancel(b));  // already delivered
  EXPECT_EQ(finder.outstanding(), 0u);
}

TEST(Pathfinder, CallbackMayCancelAnotherFinishedSearchAndRequestAgain) {
  Pathfinder finder(0);
  finder.setGraph(wallWithGap(false));
  std::vector<int> order;
  // Declared before the first request because its callback captures it by reference. It holds the
  // real ticket by the time deliverCompleted() runs that callback.
  Ticket second = kNoTicket;
  finder.request({1, 0, 1}, {8, 0, 1}, [&](const PathPtr&) {
    order.push_back(1);
    EXPECT_TRUE(finder.cancel(second));
    finder.request({1, 0, 1}, {2, 0, 1}, [&](const PathPtr&) { order.push_back(3); });
  });
  second = finder.request({1, 0, 1}, {8, 0, 2}, [&](const PathPtr&) { order.push_back(2); });
  finder.deliverCompleted();
  // A second delivery, so that the request made inside the first callback has arrived whichever
  // round picks it up.
  finder.deliverCompleted();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(Pathfinder, NewGraphIsUsedBySearchesAfterTheSwap) {
  Pathfinder finder(1);
  finder.setGraph(wallWithGap(false));
  PathPtr before, after;
  finder.request({1.5f, 0, 2.5f}, {7.5f, 0, 2.5f}, [&](const PathPtr& p) { before = p; });
  // The first search must be finished before the swap, or it could run on the new graph.
  finder.waitIdle();
  finder.deliverCompleted();
  finder.setGraph(wallWithGap(true));  // the door in the wall opened
  finder.request({1.5f, 0, 2.5f}, {7.5f, 0, 2.5f}, [&](const PathPtr& p) { after = p; });
  finder.waitIdle();
  finder.deliverCompleted();
  ASSERT_TRUE(before && after);
  ASSERT_FALSE(before->error());
  ASSERT_FALSE(after->error());
  EXPECT_LT(after->graphVersion(), before->graphVersion() + 2);
  // Together with the check above this pins the version to exactly one more than before.
  EXPECT_GT(after->graphVersion(), before->graphVersion());
  EXPECT_NEAR(after->length(), 6.f, 1e-4f);  // straight through the gap
  // Over the top the cells need four straight and four diagonal steps, 4 + 4 * sqrt(2), about
  // 9.66.
  EXPECT_GT(before->length(), 9.f);
}

TEST(Pathfinder, GraphSwapsWhileSearchesRunAreSafe) {
  // Workers keep searching on the snapshot they took while the main thread
  // swaps graphs under them.
  Pathfinder finder(3);
  auto a = testing::randomGraph(128, 0.2f, 21);
  auto b = testing::randomGraph(128, 0.25f, 22);
  finder.setGraph(a);
  // A plain int is enough, since the callbacks run on this thread inside deliverCompleted().
  int delivered = 0;
  for (int i = 0; i < 200; ++i) {
    finder.request({float(i % 128), 0, 3}, {float((i * 37) % 128), 0, 120}, [&](const PathPtr& p) {
      ++delivered;
      EXPECT_GE(p->graphVersion(), 1u);
    });
    // Swaps on every tenth request, b at 0, 20, 40 and a at 10, 30, 50, so searches are likely to
    // be under way during a swap.
    if (i % 10 == 0) finder.setGraph(i % 20 == 0 ? b : a);
    if (i % 25 == 0) finder.deliverCompleted();
  }
  finder.waitIdle();
  finder.deliverCompleted();
  // Some endpoints may be blocked or cut off, but errors are delivered as well, so each request
  // calls back once.
  EXPECT_EQ(delivered, 200);
}

TEST(Pathfinder, ClaimedResultStaysIntactWhileLaterResultsReuseStorage) {
  Pathfinder finder(0);
  finder.setGraph(wallWithGap(false));
  // Only the address matters: claims are told apart by the owner's pointer.
  const int owner = 0;
  PathPtr kept;
  finder.request({1.5f, 0, 0.5f}, {7.5f, 0, 0.5f}, [&](const PathPtr& p) {
    p->claim(&owner);
    kept = p;
  });
  finder.deliverCompleted();
  ASSERT_TRUE(kept);
  // auto makes a copy here. A reference would change along with the path and the comparison below
  // could not fail.
  const auto waypoints = kept->vectorPath();
  for (int i = 0; i < 5; ++i) {
    finder.request({0.5f, 0, 5.5f}, {9.5f, 0, 5.5f}, [](const PathPtr&) {});  // not kept
    finder.deliverCompleted();
  }
  EXPECT_EQ(kept->vectorPath(), waypoints);
  EXPECT_TRUE(kept->claimedBy(&owner));
  EXPECT_FALSE(kept->release(&waypoints));  // not an owner
  EXPECT_TRUE(kept->release(&owner));
  EXPECT_EQ(kept->claimCount(), 0);
}

}  // namespace
}  // namespace bh::nav
