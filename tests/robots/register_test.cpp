// The robot components as the robot templates write them in data.
#include "robots/register.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/loader/blueprint.h"
#include "content/loader/component_registry.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "player/player_layers.h"
#include "robots/ai_target.h"
#include "robots/path_follower.h"
#include "robots/robot_attack.h"
#include "robots/robot_effects.h"
#include "robots/robot_path.h"
#include "robots/robot_setup.h"

namespace bh {
namespace {

// Builds a robot from template text in JSON and reads the fields back from its components. build()
// parses the text and hands it to a BlueprintBuilder, which finds the component classes in the
// registry that the constructor has filled, and compares the number of reported errors with the
// one the test expects. The first test gives good values, the second bad ones.
class RobotDataTest : public ::testing::Test {
 protected:
  RobotDataTest() : ctx("data", 1) {
    ctx.log().setEcho(false);
    registerRobotsComponents(registry);
  }

  engine::GameObject& build(const char* json, int expectedErrors = 0) {
    auto description = nlohmann::json::parse(json);
    engine::GameObject* root = nullptr;
    {
      // Held for this block, so the components come to life with their fields already set and the
      // named children in place.
      auto deferred = ctx.deferActivation();
      root = &ctx.createObject("Robot");
      content::BlueprintBuilder builder(ctx, registry, "robot.json");
      builder.buildTemplate(*root, description);
      EXPECT_EQ(builder.errorCount(), expectedErrors);
    }
    return *root;
  }

  engine::GameContext ctx;
  content::ComponentRegistry registry;
};

TEST_F(RobotDataTest, TheTemplateFieldsReachTheComponents) {
  engine::GameObject& robot = build(R"({
    "tag": "Robot",
    "components": [
      {"type": "AITarget"},
      {"type": "PathFollower", "repathRate": 0.25, "pickNextWaypointDist": 1.5, "turningSpeed": 7},
      {"type": "RobotPath", "speed": 0.05},
      {"type": "RobotAttack", "playerMask": [13], "attackDamage": 35, "rangeCheckRaduis": 0.7},
      {"type": "RobotSetup", "isBoss": true, "robotComponentsParent": "@Parts", "hurtSparks": "@Sparks",
       "componentsToDisableOnDeath": ["AITarget", "PathFollower", {"object": "@Parts", "component": "RobotEffects"}]}
    ],
    "children": [
      {"name": "Parts", "components": [{"type": "RobotEffects", "oilMask": 1280, "oilSplatterAmount": 2}]},
      {"name": "Sparks"}
    ]
  })");
  auto* follower = robot.getComponent<PathFollower>();
  EXPECT_FLOAT_EQ(follower->repathRate, 0.25f);
  EXPECT_FLOAT_EQ(follower->pickNextWaypointDist, 1.5f);
  EXPECT_FLOAT_EQ(follower->turningSpeed, 7.f);
  EXPECT_FLOAT_EQ(robot.getComponent<RobotPath>()->speed, 0.05f);
  EXPECT_FLOAT_EQ(robot.getComponent<RobotPath>()->speedWhenHurt, 0.02f) << "its own default";
  auto* attack = robot.getComponent<RobotAttack>();
  // The list holds layer numbers: [13] becomes 1 << 13, the bit of the local player's layer.
  EXPECT_EQ(attack->playerMask, 1u << kLayerLocalPlayer);
  EXPECT_FLOAT_EQ(attack->attackDamage, 35.f);
  EXPECT_FLOAT_EQ(attack->rangeCheckRaduis, 0.7f);
  engine::GameObject& parts = robot.transform().find("Parts")->gameObject();
  auto* effects = parts.getComponent<RobotEffects>();
  // A mask may also be a plain number, taken as it is: 1280 = 1024 + 256, so bits 10 and 8.
  EXPECT_EQ(effects->oilMask, 1280u);
  EXPECT_EQ(effects->oilSplatterAmount, 2);

  auto* setup = robot.getComponent<RobotSetup>();
  EXPECT_TRUE(setup->isBoss);
  EXPECT_EQ(setup->robotComponentsParent.get(), &parts);
  EXPECT_EQ(setup->hurtSparks.get(), &robot.transform().find("Sparks")->gameObject());
  // The order of the list is kept. A bare string means a component on the robot itself, while the
  // object form names another object, here the child Parts.
  ASSERT_EQ(setup->componentsToDisableOnDeath.size(), 3u);
  EXPECT_EQ(setup->componentsToDisableOnDeath[0].get(), robot.getComponent<AITarget>());
  EXPECT_EQ(setup->componentsToDisableOnDeath[1].get(), follower);
  EXPECT_EQ(setup->componentsToDisableOnDeath[2].get(), effects);
}

// Four errors are expected: layer 40 does not fit a 32-bit mask, "walls" is no mask,
// NoSuchComponent is unknown and 12 names no component.
TEST_F(RobotDataTest, BadValuesAreReportedAndKeepTheDefaults) {
  engine::CapturedLog log(ctx.log());
  engine::GameObject& robot = build(R"({
    "components": [
      {"type": "RobotAttack", "playerMask": [13, 40]},
      {"type": "RobotEffects", "oilMask": "walls"},
      {"type": "RobotSetup", "componentsToDisableOnDeath": ["NoSuchComponent", 12, "RobotAttack"]}
    ]
  })", 4);
  EXPECT_EQ(robot.getComponent<RobotAttack>()->playerMask, 1u << kLayerLocalPlayer) << "the default mask";
  EXPECT_EQ(robot.getComponent<RobotEffects>()->oilMask, 0u);
  auto* setup = robot.getComponent<RobotSetup>();
  // The two bad entries are left out rather than kept as empty slots, so the good third one moves
  // to index 0.
  ASSERT_EQ(setup->componentsToDisableOnDeath.size(), 1u);
  EXPECT_EQ(setup->componentsToDisableOnDeath[0].get(), robot.getComponent<RobotAttack>());
  EXPECT_TRUE(log.containsPart("unknown component class 'NoSuchComponent'"));
}

}  // namespace
}  // namespace bh
