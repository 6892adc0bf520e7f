// The YfelCorp map as every client builds it from data: it loads as scene 3
// without an error line and holds what the match looks up.
#include <gtest/gtest.h>

#include <set>

#include "core/game_controller.h"
#include "core/local_object_pooler.h"
#include "core/map_controller.h"
#include "core/scores_manager.h"
#include "core/robot_controller.h"
#include "economy/inventory.h"
#include "economy/obstacle_controller.h"
#include "economy/world_ui_action.h"
#include "economy/world_ui_controller.h"
#include "platform/engine/context.h"
#include "platform/engine/scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "player/jump_pad.h"
#include "player/players_setup.h"
#include "player/void_controller.h"
#include "tests/content/yfelcorp/yfelcorp_fixture.h"
#include "core/sound_effects_manager.h"

namespace bh::test {
namespace {

TEST(YfelCorpMap, LoadsAsSceneThreeOnTwoClientsWithoutAnErrorLine) {
  YfelCorpMatch map(2, /*withSounds=*/true);
  ASSERT_TRUE(map.waitForPlayers());
  map.runFor(1.0);
  EXPECT_EQ(map.errors(), std::vector<std::string>{});
  for (int i = 0; i < 2; ++i) {
    const engine::SceneInfo& scene = map.ctx(i).scenes().activeScene();
    EXPECT_EQ(scene.name, "YfelCorp");
    EXPECT_EQ(scene.buildIndex, engine::kSceneYfelCorp);
    EXPECT_EQ(map.ctx(i).scenes().findGameObjectsWithTag("Player").size(), 2u) << "client " << i;
    EXPECT_NE(map.ctx(i).scenes().findWithTag("PlayerScore"), nullptr) << "client " << i;
  }
}

TEST(YfelCorpMap, HoldsWhatTheMatchLooksUp) {
  YfelCorpMatch map(1);
  auto& scenes = map.ctx().scenes();

  const auto spawns = map.spawnsByArea();
  for (int area = 1; area <= 6; ++area)
    EXPECT_GE(spawns.count(area) ? spawns.at(area).size() : 0u, 2u) << "spawn points of area " << area;
  EXPECT_EQ(spawns.size(), 6u) << "only areas 1 to 6";
  EXPECT_EQ(map.playerSlots().size(), 4u);

  engine::GameObject* controller = scenes.findWithTag("Controller");
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->getComponent<RobotController>(), nullptr);
  EXPECT_NE(controller->getComponent<MapController>(), nullptr);
  EXPECT_NE(controller->getComponent<GameController>(), nullptr);
  EXPECT_NE(controller->getComponent<ScoresManager>(), nullptr);
  EXPECT_NE(controller->getComponent<PlayersSetup>(), nullptr);
  ASSERT_NE(controller->getComponent<net::NetworkView>(), nullptr);
  EXPECT_EQ(controller->getComponent<net::NetworkView>()->viewId(), 1);

  EXPECT_NE(scenes.find("BossSpawnLoc"), nullptr);
  EXPECT_NE(scenes.findWithTag("DefaultTarget"), nullptr);
  EXPECT_NE(scenes.findObjectOfType<JumpPad>(), nullptr);
  EXPECT_NE(scenes.findObjectOfType<VoidController>(), nullptr);
  EXPECT_NE(scenes.findObjectOfType<LocalObjectPooler>(), nullptr);
  EXPECT_NE(scenes.findObjectOfType<SoundEffectsManager>(), nullptr);
  EXPECT_NE(scenes.findObjectOfType<WorldUIController>(), nullptr);

  // Every door is a real door named by its id, each id once.
  std::set<std::string> doors;
  for (ObstacleController* door : scenes.findObjectsOfType<ObstacleController>(true)) {
    EXPECT_EQ(door->ourSku, door->gameObject().name());
    EXPECT_TRUE(doors.insert(door->ourSku).second) << door->ourSku << " twice";
    EXPECT_LT(Inventory::ReturnPointsPrice(door->ourSku), 9999999) << door->ourSku << " has no catalogue price";
    EXPECT_EQ(door->openAreas.size(), 2u) << door->ourSku;
    EXPECT_TRUE(door->navmeshBlocker) << door->ourSku;
  }
  EXPECT_GE(doors.size(), 6u);
  EXPECT_LE(doors.size(), 10u);

  // The stations: max ammo, wall guns, the five perks and the weapon upgrade.
  std::set<std::string> skus;
  for (WorldUIAction* action : scenes.findObjectsOfType<WorldUIAction>(true)) skus.insert(action->sku);
  for (const char* sku : {"AMMO", "WEAPON_SMG_01", "WEAPON_UPGRADE", "UPGRADE_PERK_HEALTH", "UPGRADE_PERK_SPEED",
                          "UPGRADE_PERK_HANDS", "UPGRADE_PERK_FALL", "UPGRADE_PERK_CARRY"})
    EXPECT_TRUE(skus.count(sku)) << sku;

  // Scene views are matched across clients by id: no two may share one.
  std::set<int> viewIds;
  for (net::NetworkView* view : scenes.findObjectsOfType<net::NetworkView>(true))
    if (view->isSceneView()) {
      EXPECT_TRUE(viewIds.insert(view->viewId()).second) << "view id " << view->viewId() << " twice";
    }
}

// The room camera, which a player sees until its own rig takes over and
// again after bleeding out, looks at the start: every player slot is in its
// picture with nothing in the way.
TEST(YfelCorpMap, TheRoomCameraShowsTheStartArea) {
  YfelCorpMatch map(1);
  engine::GameObject* room = map.ctx().scenes().findWithTag("MainCamera");
  ASSERT_NE(room, nullptr);
  auto* camera = room->getComponent<render::Camera>();
  ASSERT_NE(camera, nullptr);
  const engine::Vec3 eye = room->transform().position();
  auto& physics = physics::Physics::of(map.ctx());
  for (const engine::Vec3& slot : map.playerSlots()) {
    const engine::Vec3 v = camera->worldToViewportPoint(slot);
    EXPECT_GT(v.z, 0.f);
    EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f) << "slot at " << v.x << ", " << v.y;
    const engine::Vec3 to = slot + engine::Vec3(0, 1, 0) - eye;
    EXPECT_FALSE(physics.raycast(eye, engine::normalized(to), engine::magnitude(to) - 0.2f)) << "a wall hides a slot";
  }
}

}  // namespace
}  // namespace bh::test
