// The TestLab map as every client builds it from data.
#include <gtest/gtest.h>

#include <set>

#include "core/spawner.h"
#include "platform/net/network_view.h"
#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "player/jump_pad.h"
#include "player/players_setup.h"
#include "player/void_controller.h"
#include "tests/content/testlab/testlab_fixture.h"

namespace bh::test {
namespace {

TEST(TestLabMap, LoadsOnEveryClientWithoutAnErrorLineAndBringsEveryPlayer) {
  TestLabMatch lab(2);
  lab.runFor(5.0);  // the timed start creates the players after 3 s
  // Comparing with an empty vector, instead of asking for its size, makes a failure print the
  // error lines themselves.
  EXPECT_EQ(lab.errors(), std::vector<std::string>{});
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lab.ctx(i).scenes().activeScene().name, "TestLab");
    // With two clients each scene must hold two players, the client's own and the other's, so a
    // player missing on one side fails under that client's number.
    EXPECT_EQ(lab.ctx(i).scenes().findGameObjectsWithTag("Player").size(), 2u) << "client " << i;
    EXPECT_NE(lab.ctx(i).scenes().findWithTag("PlayerScore"), nullptr) << "client " << i;
  }
}

// Nothing here advances the match, so all that is looked up must exist once the fixture is
// constructed.
TEST(TestLabMap, HoldsWhatTheMatchLooksUp) {
  TestLabMatch lab(1);
  engine::GameContext& ctx = lab.ctx(0);
  auto& scenes = ctx.scenes();

  // A set folds several spawn points of one area into one entry, and the exact comparison below
  // fails for a missing area as well as for an extra one such as 0 or 7.
  std::set<int> areas;
  for (engine::GameObject* point : scenes.findGameObjectsWithTag("SpawnPoint")) {
    Spawner* spawner = point->getComponent<Spawner>();
    // This stops the test because the next line dereferences the spawner.
    ASSERT_NE(spawner, nullptr) << point->name();
    areas.insert(spawner->spawnArea);
  }
  EXPECT_EQ(areas, (std::set<int>{1, 2, 3, 4, 5, 6}));

  auto* setup = scenes.findObjectOfType<PlayersSetup>();
  ASSERT_NE(setup, nullptr);
  EXPECT_GE(setup->spawnPoints.size(), 4u);
  for (const auto& slot : setup->spawnPoints) EXPECT_TRUE(slot.get()) << "a spawn slot names no object";

  for (const char* name : {"BossSpawnLoc", "DmgPole", "Void", "OBSTACLE_DOOR_01", "OBSTACLE_DOOR_07",
                           "Station_AMMO"})
    EXPECT_NE(scenes.find(name), nullptr) << name;
  EXPECT_NE(scenes.findWithTag("DefaultTarget"), nullptr);
  EXPECT_NE(scenes.findWithTag("Controller"), nullptr);
  EXPECT_NE(scenes.findObjectOfType<JumpPad>(), nullptr);
  EXPECT_NE(scenes.findObjectOfType<VoidController>(), nullptr);
  EXPECT_NE(render::Camera::main(ctx), nullptr) << "the room camera";

  // Scene views are matched across clients by id: no two may share one.
  std::set<int> viewIds;
  for (net::NetworkView* view : scenes.findObjectsOfType<net::NetworkView>(true))
    if (view->isSceneView()) {
      // The second member of insert's result is false when the id is already in the set: ids 1, 2,
      // 1 fail at the third view.
      EXPECT_TRUE(viewIds.insert(view->viewId()).second) << "view id " << view->viewId() << " twice";
    }
  EXPECT_TRUE(viewIds.count(1)) << "the Controller's view";
  // The name is built with a fixed 0 before the digit, giving 01 to 07; a door 10 would come out
  // as 010 and need other padding.
  for (int door = 1; door <= 7; ++door) {
    engine::GameObject* o = scenes.find("OBSTACLE_DOOR_0" + std::to_string(door));
    ASSERT_NE(o, nullptr) << door;
    EXPECT_NE(o->getComponent<net::NetworkView>(), nullptr) << o->name();
  }
}

}  // namespace
}  // namespace bh::test
