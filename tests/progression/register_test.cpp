// A scene written as data carries a level controller with the game's rank
// icons; an icon the client has no texture for is reported.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/loader/blueprint.h"
#include "content/loader/component_registry.h"
#include "content/textures/rank_icons.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/render/render_world.h"
#include "progression/level_controller.h"
#include "progression/register.h"

namespace bh {
namespace {

// Builds scenes from JSON and checks that the level controller in them receives its list of rank
// icons. The fixture first registers the progression components and the icon textures, because the
// builder looks up the type by name and each icon is checked against the material library. build
// then creates the scene, runs one step and returns the number of errors, while the captured log
// holds their text.
class ProgressionRegistrationTest : public ::testing::Test {
 protected:
  ProgressionRegistrationTest() {
    context.log().setEcho(false);
    registerProgressionComponents(registry);
    content::registerRankIcons(render::RenderWorld::of(context).materials());
  }
  int build(const char* json) {
    content::BlueprintBuilder builder(context, registry, "test scene");
    builder.buildScene(nlohmann::json::parse(json));
    // The step lets the new controller start, so that it is the current one when the test looks
    // for it.
    context.step();
    return builder.errorCount();
  }
  engine::GameContext context{"data"};
  engine::CapturedLog log{context.log()};
  content::ComponentRegistry registry;
};

TEST_F(ProgressionRegistrationTest, ASceneSetsTheRankIconsAndTheControllerBecomesCurrent) {
  EXPECT_EQ(build(R"({"objects": [
    {"name": "Levels", "components": [{"type": "LevelController", "rankIcons":
      ["Ranks/Rank0", "Ranks/Rank1", "Ranks/Rank2", "Ranks/Rank3", "Ranks/Rank4", "Ranks/Rank5", "Ranks/Rank6",
       "Ranks/Rank7", "Ranks/Rank8", "Ranks/Rank9", "Ranks/Rank10", "Ranks/Rank11", "Ranks/Rank12"]}]}
  ]})"),
            0);
  const LevelController* levels = LevelController::shared(context).current;
  ASSERT_NE(levels, nullptr);
  // Level 45 lies in the band from 40 to 49, whose icon index is 6, and level 100 uses the last
  // entry, 12.
  EXPECT_EQ(levels->GetRankIcon(45), "Ranks/Rank6");
  EXPECT_EQ(levels->GetRankIcon(100), "Ranks/Rank12");
  // With no experience the player is at level 0, and the next level, 1, is still in band 0, so the
  // next icon is the same as the current one.
  EXPECT_EQ(levels->GetRankInfo().nextRankIcon, "Ranks/Rank0");
}

TEST_F(ProgressionRegistrationTest, AnUnknownIconIsReportedAndItsBandHasNoIcon) {
  // The list has one registered icon and one unknown name. The unknown one counts as a single
  // error and does not stop the controller from being built.
  EXPECT_EQ(build(R"({"objects": [
    {"name": "Levels", "components": [{"type": "LevelController", "rankIcons": ["Ranks/Rank0", "Ranks/Nope"]}]}
  ]})"),
            1);
  const LevelController* levels = LevelController::shared(context).current;
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->GetRankIcon(0), "Ranks/Rank0");
  // Level 5 is the first that needs index 1, the place of the unknown icon, and gets an empty
  // name; level 0 keeps its valid one.
  EXPECT_EQ(levels->GetRankIcon(5), "");
  EXPECT_TRUE(log.containsPart("no texture 'Ranks/Nope' for a rank icon"));
}

}  // namespace
}  // namespace bh
