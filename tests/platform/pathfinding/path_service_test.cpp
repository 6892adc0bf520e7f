/*
 * Drives PathService and its Seeker and PathGraph components through a real game context with
 * physics colliders. A test places colliders, configures a grid, scans it into a graph and then
 * asks for paths. Searches run on worker threads, and their results are handed over in the next
 * frame, so waitForWorkers() followed by ctx.step() is the pattern that makes a result arrive. A
 * collider change is followed by another scan before the next path is requested. The later tests
 * walk a character along a found path, compare incremental scans with full ones and tie the
 * graph's life to a scene.
 */
#include "platform/pathfinding/path_service.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/grid_scanner.h"
#include "platform/pathfinding/path_graph.h"
#include "platform/pathfinding/seeker.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace bh::nav {
namespace {

using engine::Vec3;
using physics::Bounds;

constexpr int kFloorLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kBlockerLayer = 10;

// A 40 x 40 grid of half-unit cells centred on the origin, ground on the
// floor layer.
GridSettings roomGrid(physics::LayerMask obstacles, float maxHeight) {
  GridSettings s;
  s.center = {0, 0, 0};
  s.width = 40;
  s.depth = 40;
  s.cellSize = 0.5f;
  // The height range takes in the floor's top at y = 0 and, with a maxHeight of 5, the tops of the
  // walls at y = 3.
  s.minHeight = -2.f;
  s.maxHeight = maxHeight;
  s.walkableMask = physics::layerMask({kFloorLayer});
  s.obstacleMask = obstacles;
  return s;
}

// A 20 x 20 room (x, z in -10..10) split along z = 0 by a wall with a door
// gap at x in 6..8; a door blocker (its own layer) can close the gap.
class PathServiceTest : public ::testing::Test {
 protected:
  // Configures the grid but does not scan, so a test can open or close the door first and must
  // then scan before it expects a path. The floor box is centred at y = -0.5 with height 1, which
  // puts its top at y = 0; the walls stand on it.
  PathServiceTest() {
    ctx.log().setEcho(false);
    solid("Floor", {0, -0.5f, 0}, {20, 1, 20}, kFloorLayer);
    solid("WallWest", {-2.f, 1.5f, 0}, {16, 3, 1}, kWallLayer);  // x -10..6
    solid("WallEast", {9.f, 1.5f, 0}, {2, 3, 1}, kWallLayer);    // x 8..10
    blocker = &solid("DoorBlocker", {7.f, 1.5f, 0}, {2, 3, 1}, kBlockerLayer);
    service().configure(roomGrid(physics::layerMask({kWallLayer, kBlockerLayer}), 5.f));
  }

  physics::BoxCollider& solid(const char* name, Vec3 center, Vec3 size, int layer) {
    auto& o = ctx.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(center);
    auto& c = o.addComponent<physics::BoxCollider>();
    c.setSize(size);
    return c;
  }

  PathService& service() { return PathService::of(ctx); }

  // Requests a path and runs frames until it arrives (the workers are real threads).
  PathPtr pathBetween(Seeker& seeker, Vec3 from, Vec3 to) {
    // Stays null if startPath refuses the request or nothing arrives within 100 frames, so callers
    // check the pointer first. A failed search still gives a path object, with error() set.
    PathPtr result;
    seeker.startPath(from, to, [&](const PathPtr& p) { result = p; });
    for (int i = 0; i < 100 && !result; ++i) {
      // Waiting before the step means the search has finished when the frame starts, so the result
      // normally arrives in the first round.
      service().waitForWorkers();
      ctx.step(1);
    }
    return result;
  }

  Seeker& makeSeeker() { return ctx.createObject("Robot").addComponent<Seeker>(); }

  engine::GameContext ctx;
  // Points to a component that lives in ctx. Tests open the door by disabling it or by
  // deactivating its object.
  physics::BoxCollider* blocker = nullptr;
};

TEST_F(PathServiceTest, ScanMarksWallsBlockedAndFloorWalkable) {
  ASSERT_TRUE(service().scan());
  auto graph = service().graph();
  ASSERT_TRUE(graph);
  int x, z;
  graph->cellAt({-5.f, 0, 5.f}, x, z);
  EXPECT_TRUE(graph->walkable(x, z));
  EXPECT_NEAR(graph->height(graph->index(x, z)), 0.f, 1e-3f);
  // z = 0 is the border between two rows of cells, so the probe uses 0.1: (0.1 + 10) / 0.5 = 20.2
  // gives row 20, which covers z 0..0.5 inside the wall.
  graph->cellAt({-5.f, 0, 0.1f}, x, z);
  EXPECT_FALSE(graph->walkable(x, z));
  graph->cellAt({7.f, 0, 0.1f}, x, z);
  EXPECT_FALSE(graph->walkable(x, z)) << "the closed door blocks";
  // With the door closed the wall reaches across the whole grid and leaves one region on each
  // side.
  EXPECT_EQ(graph->regionCount(), 2);
  const std::string text = service().dumpText();
  // The dump has one line for each of the 40 rows.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 40);
  // The wall rows: two rows of cells across the whole width.
  EXPECT_NE(text.find(std::string(40, '#')), std::string::npos);
}

TEST_F(PathServiceTest, PathGoesAroundAWallAndBlockedTargetGivesAnError) {
  blocker->setEnabled(false);  // door open
  ASSERT_TRUE(service().scan());
  auto& seeker = makeSeeker();
  PathPtr p = pathBetween(seeker, {-6, 0, -6}, {-6, 0, 6});
  ASSERT_TRUE(p);
  ASSERT_FALSE(p->error());
  float maxX = -100.f;
  for (const Vec3& w : p->vectorPath()) maxX = std::max(maxX, w.x);
  EXPECT_GT(maxX, 6.f) << "through the door gap";
  // The direct distance is 12, but the way to the gap at x = 6 and back is at least 2 * sqrt(12 *
  // 12 + 6 * 6), about 26.8.
  EXPECT_GT(p->length(), 20.f);
  // Close the door: the far side cannot be reached.
  blocker->setEnabled(true);
  ASSERT_TRUE(service().scan());
  PathPtr blocked = pathBetween(seeker, {-6, 0, -6}, {-6, 0, 6});
  ASSERT_TRUE(blocked);
  EXPECT_TRUE(blocked->error());
  EXPECT_EQ(blocked->errorKind(), PathError::NoPath);
  EXPECT_EQ(blocked->originalStartPoint(), Vec3(-6, 0, -6));
}

TEST_F(PathServiceTest, RescanAfterTheBlockerIsRemovedFindsTheShortPath) {
  ASSERT_TRUE(service().scan());
  auto& seeker = makeSeeker();
  PathPtr closed = pathBetween(seeker, {7, 0, -5}, {7, 0, 5});
  ASSERT_TRUE(closed);
  EXPECT_TRUE(closed->error());
  blocker->gameObject().setActive(false);  // the door's blocker is deactivated
  ASSERT_TRUE(service().scan());
  PathPtr open = pathBetween(seeker, {7, 0, -5}, {7, 0, 5});
  ASSERT_TRUE(open);
  ASSERT_FALSE(open->error());
  // Start and end share x = 7, the middle of the gap, so the open way is a straight line of 10
  // units. The margin allows for small bends on the grid.
  EXPECT_NEAR(open->length(), 10.f, 0.3f);
  // A path keeps the version of the graph it was searched on, so the two results show that the
  // second scan published a newer graph.
  EXPECT_GT(open->graphVersion(), closed->graphVersion());
}

TEST_F(PathServiceTest, RegionRescanMatchesAFullScan) {
  ASSERT_TRUE(service().scan());
  blocker->setEnabled(false);
  // The centre of the blocker and half its size {2, 3, 1}, so the box covers x 6..8 and z
  // -0.5..0.5, which is where cells can have changed.
  const Bounds b{{7.f, 1.5f, 0.f}, {1.f, 1.5f, 0.5f}};
  ASSERT_TRUE(service().scanRegion(b.min(), b.max()));
  // Taken as text before scanAll() so that the partial result can still be compared after the full
  // scan.
  const std::string partial = service().dumpText();
  ASSERT_TRUE(service().scanAll());
  EXPECT_EQ(partial, service().dumpText());
  EXPECT_EQ(service().graph()->regionCount(), 1);
}

TEST_F(PathServiceTest, ResultsArriveOnTheMainThreadAtTheStartOfAFrame) {
  ASSERT_TRUE(service().scan());
  auto& seeker = makeSeeker();
  const auto mainThread = std::this_thread::get_id();
  // The callback given to startPath and the pathComplete event are separate ways to hear of a
  // result, and one search must trigger both once.
  int callbacks = 0, events = 0;
  bool inFrame = false;
  std::thread::id calledOn;
  auto sub = seeker.pathComplete().subscribe([&](const PathPtr& p) {
    ++events;
    EXPECT_FALSE(p->error());
  });
  seeker.startPath({-6, 0, -6}, {6, 0, -6}, [&](const PathPtr&) {
    ++callbacks;
    calledOn = std::this_thread::get_id();
    inFrame = ctx.inFrame();
  });
  EXPECT_FALSE(seeker.isDone());
  service().waitForWorkers();
  // The search has finished here, but no frame has run yet to deliver it.
  EXPECT_EQ(callbacks, 0) << "never from a worker thread";
  ctx.step(1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(calledOn, mainThread);
  EXPECT_TRUE(inFrame);
  EXPECT_TRUE(seeker.isDone());
  ASSERT_TRUE(seeker.lastPath());
  // Off-graph points snap onto the nearest walkable cell.
  PathPtr off = pathBetween(seeker, {-30, 0, -6}, {6, 0, -6});
  ASSERT_TRUE(off);
  ASSERT_FALSE(off->error());
  // The start moves to the near edge of the outermost cell at x = -10, not to that cell's centre
  // at -9.75.
  EXPECT_NEAR(off->startPoint().x, -10.f, 1e-3f);
}

TEST_F(PathServiceTest, DisablingTheSeekerOrAskingAgainCancelsTheOutstandingSearch) {
  ASSERT_TRUE(service().scan());
  auto& seeker = makeSeeker();
  int first = 0, second = 0;
  seeker.startPath({-6, 0, -6}, {6, 0, -6}, [&](const PathPtr&) { ++first; });
  // The second request comes before any frame could deliver the first one, so it replaces it and
  // the first callback must stay silent.
  seeker.startPath({-6, 0, -6}, {6, 0, -3}, [&](const PathPtr&) { ++second; });
  service().waitForWorkers();
  ctx.step(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  seeker.startPath({-6, 0, -6}, {6, 0, -6}, [&](const PathPtr&) { ++first; });
  // Disabled while the search is outstanding. The two frames below would deliver the result if it
  // had not been cancelled.
  seeker.setEnabled(false);
  service().waitForWorkers();
  ctx.step(2);
  EXPECT_EQ(first, 0);
  engine::CapturedLog log(ctx.log());
  EXPECT_FALSE(seeker.startPath({0, 0, 0}, {1, 0, 1}));
  EXPECT_TRUE(log.containsPart("disabled"));
  // Enabled again first, so that the refusal below comes from the NaN coordinate and not from the
  // disabled state.
  seeker.setEnabled(true);
  EXPECT_FALSE(seeker.startPath({std::nanf(""), 0, 0}, {1, 0, 1}));
}

TEST_F(PathServiceTest, ScanWithoutAGridIsRefusedAndBadGridsAreRejected) {
  // The fixture's own context already has a grid, so an unconfigured service needs a second
  // context.
  engine::GameContext other;
  other.log().setEcho(false);
  engine::CapturedLog log(other.log());
  EXPECT_FALSE(PathService::of(other).scan());
  EXPECT_TRUE(log.containsPart("before a grid was configured"));
  GridSettings bad;
  bad.cellSize = 0.f;
  PathService::of(other).configure(bad);
  EXPECT_FALSE(PathService::of(other).configured());
  // Requests without a graph fail cleanly.
  auto& seeker = other.createObject("Robot").addComponent<Seeker>();
  PathPtr p;
  // Without a graph the request is still taken, and the failure comes back through the callback as
  // a path with NoGraph.
  seeker.startPath({0, 0, 0}, {1, 0, 1}, [&](const PathPtr& r) { p = r; });
  PathService::of(other).waitForWorkers();
  other.step(1);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->errorKind(), PathError::NoGraph);
}

// A plain follower: asks once for a path to `target`, then walks it with
// its mover, waypoint by waypoint.
class Follower : public engine::Component {
 public:
  Vec3 target{0.f};
  PathPtr path;
  // Waypoint 0 is the start of the path, where the follower already stands, so it heads for
  // waypoint 1.
  size_t next = 1;
  // Measures the distance from x = 7, the middle of the door gap, and not from x = 0. It is
  // updated while the follower is within half a unit of z = 0.
  float maxAbsXWhileCrossing = 0.f;
  // The callback arrives in a later frame; until then, or after an error, path stays null and the
  // follower stands still. The claim taken here is given back in onDestroy with the same owner
  // pointer.
  void onStart() override {
    getComponent<Seeker>()->startPath(transform().position(), target, [this](const PathPtr& p) {
      if (p->error()) return;
      p->claim(this);
      path = p;
    });
  }
  void onFixedUpdate() override {
    auto* cc = getComponent<physics::CharacterController>();
    Vec3 velocity(0.f);
    if (path && next < path->vectorPath().size()) {
      Vec3 to = path->vectorPath()[next] - transform().position();
      // The transform sits at the character's centre, about one unit above the floor, so the
      // height difference is dropped; otherwise the distance would never fall below 0.3.
      to.y = 0.f;
      // At speed 4 and 0.02 s a step covers 0.08 units, so the follower cannot jump over this 0.3
      // radius. A step that reaches a waypoint moves with zero velocity, and the next one heads
      // on.
      if (glm::length(to) < 0.3f) {
        ++next;
      } else {
        velocity = glm::normalize(to) * 4.f;
      }
    }
    // Called with zero velocity too, because simpleMove also applies gravity.
    cc->simpleMove(velocity);
    const Vec3 p = transform().position();
    if (std::abs(p.z) < 0.5f) maxAbsXWhileCrossing = std::max(maxAbsXWhileCrossing, std::abs(p.x - 7.f));
  }
  void onDestroy() override {
    if (path) path->release(this);
  }
};

TEST_F(PathServiceTest, RobotWalksItsPathAroundTheWallThroughTheOpenDoor) {
  blocker->setEnabled(false);
  ASSERT_TRUE(service().scan());
  auto& robot = ctx.createObject("Robot");
  robot.transform().setPosition({-6, 1, -6});
  // Follower uses the controller and the seeker without a null check, so both must be on the same
  // object.
  robot.addComponent<physics::CharacterController>();
  robot.addComponent<Seeker>();
  auto& follower = robot.addComponent<Follower>();
  follower.target = {-6, 0, 6};
  // Ends once the last waypoint is reached. 600 steps of 0.02 s at speed 4 allow 48 units, well
  // above the path's length of roughly 27.
  for (int i = 0; i < 600 && !(follower.path && follower.next >= follower.path->vectorPath().size()); ++i) {
    service().waitForWorkers();
    ctx.step(1, 0.02f);
  }
  ASSERT_TRUE(follower.path);
  const Vec3 p = robot.transform().position();
  EXPECT_NEAR(p.x, -6.f, 0.4f);
  EXPECT_NEAR(p.z, 6.f, 0.4f);
  // The gap is x 6..8, so a centre less than 1 from x = 7 lies between the door posts.
  EXPECT_LT(follower.maxAbsXWhileCrossing, 1.f) << "crossed the wall line only in the door gap";
}

// After any mix of changes to the map's colliders, scan() rescans only what
// changed and must give exactly the graph a full scan gives.
TEST(PathServiceRescan, ChangedCellsOnlyMatchAFullScanAfterRandomChanges) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> pos(-9.f, 9.f), size(0.3f, 2.5f), unit(0.f, 1.f);
  auto& floor = ctx.createObject("Floor");
  floor.setLayer(kFloorLayer);
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<physics::BoxCollider>().setSize({20, 1, 20});
  std::vector<physics::BoxCollider*> boxes;
  auto addBox = [&] {
    auto& o = ctx.createObject("Box");
    const float r = unit(rng);
    // About 60% walls, 25% floor and 15% on layer 3, which is in neither mask, so changes to those
    // boxes must not alter the graph.
    o.setLayer(r < 0.6f ? kWallLayer : r < 0.85f ? kFloorLayer : 3);  // walls, platforms, unrelated
    // The centre height is drawn apart from the box's own height below, so boxes may float or
    // sink: centre 1.25 with height 0.3 leaves 1.1 units of air. The braced list evaluates its
    // draws from left to right, which keeps the sequence fixed for the seed.
    o.transform().setPosition({pos(rng), size(rng) * 0.5f, pos(rng)});
    o.transform().setRotation(engine::euler(0, 90.f * unit(rng), 0));
    auto& c = o.addComponent<physics::BoxCollider>();
    c.setSize({size(rng), size(rng), size(rng)});
    boxes.push_back(&c);
  };
  for (int i = 0; i < 40; ++i) addBox();
  auto& service = PathService::of(ctx);
  const GridSettings s = roomGrid(physics::layerMask({kWallLayer}), 6.f);
  service.configure(s);
  ASSERT_TRUE(service.scan());
  // There is no earlier graph to build on, so the first scan has to be a full one.
  EXPECT_TRUE(service.lastScanWasFull());
  for (int round = 0; round < 40; ++round) {
    for (int k = 0; k < 3; ++k) {
      // The same box can be drawn more than once in a round, so changes may pile up on it or
      // cancel out.
      physics::BoxCollider* b = boxes[static_cast<size_t>(rng() % boxes.size())];
      switch (rng() % 7) {
        case 0: b->setEnabled(!b->enabled()); break;
        case 1: b->transform().setPosition({pos(rng), size(rng) * 0.5f, pos(rng)}); break;
        // A box on the unrelated layer 3 becomes a wall here and so starts to count for the grid.
        case 2: b->gameObject().setLayer(b->gameObject().layer() == kWallLayer ? kFloorLayer : kWallLayer); break;
        case 3: b->transform().setLocalScale(Vec3(0.5f + unit(rng))); break;
        case 4: b->setTrigger(!b->isTrigger()); break;
        case 5: addBox(); break;
        case 6: b->gameObject().setActive(!b->gameObject().activeSelf()); break;
      }
    }
    ctx.step(1);
    ASSERT_TRUE(service.scan());
    EXPECT_FALSE(service.lastScanWasFull()) << "round " << round;
    auto incremental = service.graph();
    // The reference is built directly from physics and does not pass through the service. Its next
    // scan therefore still builds on its own incremental graph, and an error from one round would
    // carry into later ones.
    auto full = scanGrid(physics::Physics::of(ctx), s);
    ASSERT_EQ(incremental->toText(), full->toText()) << "round " << round;
    for (int i = 0; i < full->cellCount(); ++i) {
      // Heights are compared for walkable cells, which are the same in both graphs once the texts
      // match.
      if (full->walkable(i)) {
        ASSERT_FLOAT_EQ(incremental->height(i), full->height(i)) << "round " << round;
      }
    }
  }
  // Nothing changed: no new graph.
  const auto before = service.graph();
  ASSERT_TRUE(service.scan());
  EXPECT_EQ(service.graph(), before);
}

TEST(PathGraph, MapObjectScansOnceTheSceneHasStartedAndLeavingDropsTheGraph) {
  engine::GameContext ctx;
  ctx.log().setEcho(false);
  ctx.scenes().registerScene(5, "Arena", [](engine::GameContext& c) {
    auto& floor = c.createObject("Floor");
    floor.setLayer(kFloorLayer);
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<physics::BoxCollider>().setSize({10, 1, 10});
    auto& graph = c.createObject("Graph").addComponent<PathGraph>();
    // The settings are filled in after the component was added, and the obstacle mask even after
    // the pillar, so a scan made while the scene is still being built would use incomplete values.
    graph.settings.width = 10;
    graph.settings.depth = 10;
    graph.settings.walkableMask = physics::layerMask({kFloorLayer});
    // A collider made after the graph object must still be seen by the scan.
    auto& pillar = c.createObject("Pillar");
    pillar.setLayer(kWallLayer);
    pillar.transform().setPosition({0.5f, 1, 0.5f});
    pillar.addComponent<physics::BoxCollider>();
    graph.settings.obstacleMask = physics::layerMask({kWallLayer});
  });
  ctx.scenes().registerScene(6, "Empty", [](engine::GameContext&) {});
  ctx.scenes().loadScene(5);
  ctx.step(2);
  auto graph = PathService::of(ctx).graph();
  ASSERT_TRUE(graph);
  int x, z;
  graph->cellAt({-3.5f, 0, -3.5f}, x, z);
  EXPECT_TRUE(graph->walkable(x, z));
  graph->cellAt({0.5f, 0, 0.5f}, x, z);
  EXPECT_FALSE(graph->walkable(x, z));
  ctx.scenes().loadScene(6);
  ctx.step(1);
  // The local graph variable still refers to the old grid; what counts is that the service no
  // longer hands one out.
  EXPECT_FALSE(PathService::of(ctx).graph());
}

}  // namespace
}  // namespace bh::nav
