// A scene written as data carries a level controller with its rank icons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/loader/blueprint.h"
#include "content/loader/component_registry.h"
#include "platform/engine/context.h"
#include "progression/level_controller.h"
#include "progression/register.h"

namespace bh {
namespace {

TEST(ProgressionRegistrationTest, ASceneSetsTheRankIconsAndTheControllerBecomesCurrent) {
  engine::GameContext context("data");
  context.log().setEcho(false);
  content::ComponentRegistry registry;
  registerProgressionComponents(registry);
  const auto scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Levels", "components": [{"type": "LevelController", "rankIcons":
      ["R/0", "R/1", "R/2", "R/3", "R/4", "R/5", "R/6", "R/7", "R/8", "R/9", "R/10", "R/11", "R/12"]}]}
  ]})");
  content::BlueprintBuilder builder(context, registry, "test scene");
  builder.buildScene(scene);
  EXPECT_EQ(builder.errorCount(), 0);
  context.step();
  const LevelController* levels = LevelController::shared(context).current;
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->GetRankIcon(45), "R/6");
  EXPECT_EQ(levels->GetRankInfo().nextRankIcon, "R/0");
}

}  // namespace
}  // namespace bh
