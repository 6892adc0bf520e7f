// A robot made from data the way the "Robot" template is written: the
// reference for the template contract in docs/robots.md.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game/component_catalog.h"
#include "content/loader/blueprint.h"
#include "content/loader/component_registry.h"
#include "core/game_controller.h"
#include "core/robot_controller.h"
#include "robots/path_follower.h"
#include "robots/robot_health.h"
#include "robots/robot_setup.h"
#include "robots/robot_sounds.h"
#include "tests/robots/robot_match.h"

namespace bh {
namespace {

using engine::Vec3;

// Plays a two-client match with a robot built from the JSON description: both clients register the
// template, one spawn shows on each, and death dealt on one client must reach the other. The
// clients' builders share the registry, the description and one error total.
class DataRobotTest : public test::RobotMatch {
 protected:
  void SetUp() override {
    game::registerGameComponents(registry);
    std::ifstream file(BH_ROBOT_DATA_DIR "/DataRobot.json");
    ASSERT_TRUE(file.good());
    description = nlohmann::json::parse(file);
  }
  void addTemplate(engine::GameContext& ctx) {
    // The builder keeps references to the fixture and the context, so both must outlive the
    // template. Errors are added up, not assigned, because each client builds its own copy.
    ctx.templates().add("DataRobot", [this, &ctx](engine::GameObject& root) {
      content::BlueprintBuilder builder(ctx, registry, "DataRobot.json");
      builder.buildTemplate(root, description);
      errors += builder.errorCount();
    });
  }

  content::ComponentRegistry registry;
  nlohmann::json description;
  int errors = 0;
};

TEST_F(DataRobotTest, ARobotFromDataHuntsThePlayerAndDiesEverywhere) {
  start(2);
  for (int i = 0; i < 2; ++i) addTemplate(client(i));
  const int view = spawn({-4, 0, -4}, "DataRobot");
  EXPECT_EQ(errors, 0);
  ASSERT_EQ(on<RobotSounds>(0, view)->sources.size(), 5u);
  for (int i = 0; i < 2; ++i) test::addPlayer(client(i), {4, 0, 4});
  for (int tick = 0; tick < 9; ++tick) {
    // Nothing else in the test raises the path tick, so it is raised by hand on both clients, nine
    // times over 7.2 seconds.
    for (int i = 0; i < 2; ++i) GameController::shared(client(i)).onPathTick.raise();
    runFor(0.8);
  }
  for (int i = 0; i < 2; ++i) {
    const Vec3 at = copy(i, view)->transform().position();
    EXPECT_LT(engine::distance(Vec3(at.x, 0, at.z), Vec3(4, 0, 4)), 1.5f) << "client " << i;
  }
  // The damage is dealt on client 1 only; the three steps let it reach client 0 before both are
  // compared.
  on<RobotHealth>(1, view)->TakeDamage(250.f, true);
  step(3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(copy(i, view)->tag(), "DisabledRobot");
    EXPECT_FALSE(on<PathFollower>(i, view)->enabled());
    EXPECT_FALSE(copy(i, view)->transform().find("Parts")->gameObject().activeSelf());
    EXPECT_EQ(RobotController::KillsThisRound(client(i)), 1);
  }
}

}  // namespace
}  // namespace bh
