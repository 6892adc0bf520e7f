// Maps written as data add the match-core components by class name and set
// their tunable fields by field name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/loader/blueprint.h"
#include "content/loader/component_registry.h"
#include "core/game_controller.h"
#include "core/hud_message.h"
#include "core/map_controller.h"
#include "core/register.h"
#include "core/register_shared_ui.h"
#include "core/robot_controller.h"
#include "core/spawner.h"
#include "platform/engine/context.h"

namespace bh {
namespace {

// Builds a small scene from JSON text and checks that its numbers arrive in the components' public
// fields. Two register calls fill one registry with class names, which the builder needs before it
// can turn each "type" entry into a component in the context. The test then finds each component
// by its C++ type and compares the fields. No frame is stepped, so the checks see the scene just
// as the builder left it.
TEST(CoreRegistrationTest, AMapSetsTheRoundTablesAndTheSpawnPoints) {
  engine::GameContext context("data");
  context.log().setEcho(false);
  content::ComponentRegistry registry;
  registerCoreComponents(registry);
  registerSharedUiComponents(registry);
  const auto map = nlohmann::json::parse(R"({"objects": [
    {"name": "Controller", "tag": "Controller", "components": [
      {"type": "MapController"},
      {"type": "RobotController", "spawnDelay": 2.5, "timeBetweenRounds": 4, "maxRobotsAmount": 8,
       "enemyAmountEachRound": [3, 5, 7], "absoluteRobotHealth": 5000, "absoluteRobotSpeed": 4},
      {"type": "GameController", "updateRate": 0.5, "gameOverDelay": 3}]},
    {"name": "SP", "tag": "SpawnPoint", "components": [{"type": "Spawner", "spawnArea": 4, "spawnDelay": 0.5}]},
    {"name": "HUD", "components": [{"type": "HUDMessage", "waitTime": 1.5, "startSize": [2, 2, 2]}]}
  ]})");
  content::BlueprintBuilder builder(context, registry, "test map");
  builder.buildScene(map);
  EXPECT_EQ(builder.errorCount(), 0);
  auto* director = context.scenes().findObjectOfType<RobotController>();
  // ASSERT instead of EXPECT, because the field checks below dereference the pointer; the same
  // holds for the other three lookups.
  ASSERT_NE(director, nullptr);
  EXPECT_FLOAT_EQ(director->spawnDelay, 2.5f);
  EXPECT_FLOAT_EQ(director->timeBetweenRounds, 4.f);
  EXPECT_EQ(director->maxRobotsAmount, 8);
  // The order counts as well as the values: the first entry belongs to round 1, the second to
  // round 2.
  EXPECT_EQ(director->enemyAmountEachRound, (std::vector<int32_t>{3, 5, 7}));
  EXPECT_FLOAT_EQ(director->absoluteRobotHealth, 5000.f);
  EXPECT_FLOAT_EQ(director->absoluteRobotSpeed, 4.f);
  auto* gc = context.scenes().findObjectOfType<GameController>();
  ASSERT_NE(gc, nullptr);
  EXPECT_FLOAT_EQ(gc->updateRate, 0.5f);
  EXPECT_FLOAT_EQ(gc->gameOverDelay, 3.f);
  auto* spawner = context.scenes().findObjectOfType<Spawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->spawnArea, 4);
  EXPECT_FLOAT_EQ(spawner->spawnDelay, 0.5f);
  auto* hud = context.scenes().findObjectOfType<HUDMessage>();
  ASSERT_NE(hud, nullptr);
  EXPECT_FLOAT_EQ(hud->waitTime, 1.5f);
  // The one-argument Vec3 sets x, y and z alike, which matches the [2, 2, 2] in the map.
  EXPECT_EQ(hud->startSize, engine::Vec3(2.f));
}

}  // namespace
}  // namespace bh
