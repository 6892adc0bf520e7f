// The health and revive components as player templates and maps write them
// in data: the field names reach the components and references resolve.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/loader/blueprint.h"
#include "content/loader/component_registry.h"
#include "platform/engine/context.h"
#include "player/dmg_pole.h"
#include "player/network_player_state.h"
#include "player/player_health.h"
#include "player/register.h"
#include "player/revive_controller.h"
#include "player/revive_input.h"

namespace bh {
namespace {

// Builds one player template from JSON and checks two things: that plain values land in the fields
// of the same name, and that object references end up at the right place in the hierarchy.
TEST(PlayerDataTest, HealthReviveAndPoleFieldsReachTheComponents) {
  engine::GameContext ctx("data", 1);
  ctx.log().setEcho(false);
  content::ComponentRegistry registry;
  registerPlayerComponents(registry);
  const auto description = nlohmann::json::parse(R"({
    "components": [
      {"type": "ReviveController", "localPlayer": "@Rig", "networkPlayer": "@Body",
       "reviveSpeedNormal": 25, "reviveSpeedUpgraded": 75, "bleedoutSpeed": 4},
      {"type": "DmgPole", "dmg": 45, "waitTime": 0.5, "canDmg": false}
    ],
    "children": [
      {"name": "Rig", "components": [
        {"type": "PlayerHealth", "normalHealth": 120, "upgradedHealth": 310, "initialRegenDelay": 2, "regenTime": 0.1},
        {"type": "ReviveInput"}]},
      {"name": "Body", "components": [
        {"type": "NetworkPlayerState", "nPlayerCanvas": "@Body/Canvas", "reviveButton": "@Body/Canvas/Button",
         "reviveBar": "@Body/Canvas/Bar", "localPlayerLookAtOffset": [0, 2, 0]}],
       "children": [{"name": "Canvas", "children": [{"name": "Button"}, {"name": "Bar"}]}]}
    ]
  })");
  engine::GameObject* root = nullptr;
  {
    // Activation is held back until the inner block closes, so the whole tree is built and its
    // references set before the lookups below run.
    auto deferred = ctx.deferActivation();
    root = &ctx.createObject("Player");
    content::BlueprintBuilder builder(ctx, registry, "player.json");
    builder.buildTemplate(*root, description);
    EXPECT_EQ(builder.errorCount(), 0);
  }
  auto* revive = root->getComponent<ReviveController>();
  auto* pole = root->getComponent<DmgPole>();
  // The argument true includes inactive objects, so the lookup does not depend on whether the rig
  // or the body is switched on.
  auto* health = root->getComponentInChildren<PlayerHealth>(true);
  auto* body = root->getComponentInChildren<NetworkPlayerState>(true);
  ASSERT_TRUE(revive && pole && health && body && root->getComponentInChildren<ReviveInput>(true));

  EXPECT_EQ(revive->localPlayer.get(), &health->gameObject());
  EXPECT_EQ(revive->networkPlayer.get(), &body->gameObject());
  // The data names neither this field nor localPlayerHealth nor the body's reviveController; the
  // components have to fill them in from the hierarchy.
  EXPECT_EQ(revive->networkPlayerState, body) << "found below the root";
  EXPECT_EQ(revive->localPlayerHealth, health);
  EXPECT_EQ(body->reviveController, revive) << "found above the body";
  EXPECT_EQ(revive->reviveSpeedNormal, 25.f);
  EXPECT_EQ(revive->reviveSpeedUpgraded, 75.f);
  EXPECT_EQ(revive->bleedoutSpeed, 4.f);
  // The lab's pole, built without data, deals 60, so 45 can only come from the JSON.
  EXPECT_EQ(pole->dmg, 45.f);
  EXPECT_EQ(pole->waitTime, 0.5f);
  EXPECT_FALSE(pole->canDmg);
  // Without data a player has 115 health, or 300 with the perk. The 120 and 310 here therefore
  // prove that the values arrived and were not defaults.
  EXPECT_EQ(health->normalHealth, 120.f);
  EXPECT_EQ(health->upgradedHealth, 310.f);
  EXPECT_EQ(health->initialRegenDelay, 2.f);
  EXPECT_EQ(health->regenTime, 0.1f);
  // Stops the test here if a reference is null, because the lines below dereference all three.
  ASSERT_TRUE(body->nPlayerCanvas && body->reviveButton && body->reviveBar);
  EXPECT_EQ(body->nPlayerCanvas->name(), "Canvas");
  EXPECT_EQ(body->reviveButton->name(), "Button");
  // This field refers to a component rather than an object, hence the step through gameObject() to
  // reach the name.
  EXPECT_EQ(body->reviveBar->gameObject().name(), "Bar");
  EXPECT_EQ(body->localPlayerLookAtOffset, (engine::Vec3{0, 2, 0}));
}

}  // namespace
}  // namespace bh
