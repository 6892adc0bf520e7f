// Spawn points and spawn areas: which points are available as doors open,
// how a queue is released, and that only the master creates robots.
#include <gtest/gtest.h>

#include "core/map_controller.h"
#include "core/robot_controller.h"
#include "core/spawner.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "tests/core/match_fixture.h"

namespace bh::test {
namespace {

// One context, no network: the area bookkeeping alone.
class SpawnAreasTest : public ::testing::Test {
 protected:
  SpawnAreasTest() { context.log().setEcho(false); }
  // Spawn points named by their order, with these areas.
  MapController& build(const std::vector<int>& areas) {
    // The points are named by their place in the list, so P0 has the first area; the tests use
    // these names to check the order.
    engine::GameObject& controller = context.createObject("Controller");
    controller.setTag("Controller");
    MapController& map = controller.addComponent<MapController>();
    for (size_t i = 0; i < areas.size(); ++i) {
      engine::GameObject& point = context.createObject("P" + std::to_string(i));
      point.setTag("SpawnPoint");
      point.addComponent<Spawner>().spawnArea = areas[i];
    }
    // The step runs before the map is handed out, so that the tests read its lists with the scene
    // already started.
    context.step();
    return map;
  }
  static std::vector<std::string> names(const MapController::SpawnerList& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(s->name());
    return out;
  }

  engine::GameContext context{"areas"};
  // Declared after the context because members are built in that order and the log attaches to the
  // context's own; it is also destroyed first.
  engine::CapturedLog log{context.log()};
};

// The areas 0 and 7 belong to no group but still count among all spawners. Area 1 stands at places
// 1 and 4 and area 2 at 0 and 6, which gives the names expected below.
TEST_F(SpawnAreasTest, OnlyAreaOneIsAvailableAtTheStart) {
  MapController& map = build({2, 1, 0, 3, 1, 7, 2});
  EXPECT_EQ(names(map.allSpawners).size(), 7u);
  EXPECT_EQ(names(map.area02Spawners), (std::vector<std::string>{"P0", "P6"}));
  EXPECT_EQ(names(map.AvailableSpawners()), (std::vector<std::string>{"P1", "P4"}));
}

// Points are added behind those already available, in the order the areas open: P1 and P4 from the
// start, then P0 and P6 for area 2, then P3 and P7 for area 3. A repeated opening must not list a
// point twice, as it would then get more than its share of robots.
TEST_F(SpawnAreasTest, OpeningAreasAppendsTheirPointsOnceAndOtherNumbersNothing) {
  MapController& map = build({2, 1, 0, 3, 1, 7, 2, 3});
  // A door between areas 2 and 3.
  map.NewAreaOpened(2);
  map.NewAreaOpened(3);
  const std::vector<std::string> afterDoor{"P1", "P4", "P0", "P6", "P3", "P7"};
  EXPECT_EQ(names(map.AvailableSpawners()), afterDoor);
  for (int area : {2, 1, 0, 7, -1, 99}) map.NewAreaOpened(area);
  EXPECT_EQ(names(map.AvailableSpawners()), afterDoor) << "opened again or not an area: nothing added";
}

TEST_F(SpawnAreasTest, WithoutAControllerASpawnPointSaysSoAndStillRunsItsLoop) {
  engine::GameObject& point = context.createObject("Lonely");
  point.setTag("SpawnPoint");
  Spawner& spawner = point.addComponent<Spawner>();
  spawner.Queue(2);
  // Long enough for the loop to take both queued entries.
  context.advance(2.05f);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Controller not found by spawner!"));
  EXPECT_EQ(spawner.Queue(), 0) << "the loop ran (offline it creates nothing)";
}

class SpawnerTest : public MatchFixture {};

TEST_F(SpawnerTest, AQueueOfThreeIsReleasedOnePerDelay) {
  lab.spawnPoints = {{1, 1.f, {3, 0, 4}}};
  join("master");
  join("other");
  ASSERT_TRUE(loadLab());
  Spawner* spawner = clients[0]->spawners()[0];
  // A first robot shows when the loop looks; queue three right then.
  spawner->Queue(1);
  // The robot's appearance marks a moment at which the loop has just run. Queueing right then
  // makes the next releases fall a full delay apart, at 1, 2 and 3 s.
  ASSERT_TRUE(runUntil([&] { return clients[0]->tagged("Robot") == 1; }, 2));
  spawner->Queue(3);
  const double queuedAt = time;
  std::vector<double> appeared;
  int seen = 1;
  runUntil(
      [&] {
        const int now = clients[0]->tagged("Robot");
        // Adds one entry per new robot, so two that came in the same step would both be recorded
        // and fail the spacing check.
        for (; seen < now; ++seen) appeared.push_back(time - queuedAt);
        return seen == 4;
      },
      5);
  ASSERT_EQ(appeared.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(appeared[static_cast<size_t>(i)], i + 1.0, 0.05) << "robot " << i;
  // Two more delays pass to show that an empty queue releases nothing.
  runFor(2);
  EXPECT_EQ(clients[0]->tagged("Robot"), 4);
  EXPECT_EQ(spawner->Queue(), 0);
  // Room objects at the spawn point, on every client.
  ASSERT_TRUE(runUntil([&] { return clients[1]->tagged("Robot") == 4; }, 1));
  EXPECT_EQ(clients[1]->context->scenes().findWithTag("Robot")->transform().position(), engine::Vec3(3, 0, 4));
}

// The queue must drain on each client, as any of them may become the master later. With a delay of
// 0.5 s one entry is gone after 0.6 s, 3 - 1 = 2, and the other two by 1.8 s.
TEST_F(SpawnerTest, QueuesElsewhereThanOnTheMasterDrainWithoutRobots) {
  lab.spawnPoints = {{1, 0.5f, {0, 0, 0}}};
  join("master");
  join("other");
  ASSERT_TRUE(loadLab());
  Spawner* spawner = clients[1]->spawners()[0];
  spawner->Queue(3);
  runFor(0.6);
  EXPECT_EQ(spawner->Queue(), 2);
  runFor(1.2);
  EXPECT_EQ(spawner->Queue(), 0);
  runFor(0.5);
  for (auto& c : clients) EXPECT_EQ(c->tagged("Robot"), 0) << c->context->name();
}

TEST_F(SpawnerTest, WritingTheQueueAddsAndMinusTheQueueEmptiesIt) {
  join("master");
  ASSERT_TRUE(loadLab());
  Spawner* spawner = clients[0]->spawners()[0];
  // Keeps the loop from taking entries while the test does its sums.
  spawner->spawnDelay = 100.f;
  spawner->Queue(1);
  spawner->Queue(2);
  EXPECT_EQ(spawner->Queue(), 3);
  // Writing adds, so a queue is emptied by adding its own negative: 3 - 3 = 0.
  spawner->Queue(-spawner->Queue());
  EXPECT_EQ(spawner->Queue(), 0);
  spawner->Queue(-4);
  EXPECT_EQ(spawner->Queue(), 0) << "a queue never goes below empty";
}

// Client b kept its own copy of the queues while a was master. Left full, they would release
// robots of the old round on top of those of the restarted one.
TEST_F(SpawnerTest, ANewMasterEmptiesItsQueuesBeforeRestartingTheRound) {
  lab.configure = [](RobotController& d) { d.spawnDelay = 0.1f; };
  lab.spawnPoints = {{1, 100.f, {0, 0, 0}}};  // queues fill, nothing is released
  join("a");
  join("b");
  ASSERT_TRUE(loadLab());
  startRound(1);
  runBreak();
  runFor(0.5);
  Spawner* onB = clients[1]->spawners()[0];
  // Makes sure there is something to empty, or the check for 0 would prove nothing.
  ASSERT_GT(onB->Queue(), 2);
  leave(*clients[0]);
  runFor(0.1);
  EXPECT_EQ(onB->Queue(), 0);
}

}  // namespace
}  // namespace bh::test
