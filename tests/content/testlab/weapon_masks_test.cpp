// What a shot or a swing of the real weapon templates hits on the real robot
// templates: the robot's hit boxes, never its movement capsule, so one
// pellet damages a robot once per hit box it crosses and not once more for
// the capsule around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/physics/physics.h"
#include "robots/robot_health.h"
#include "settings/inputs.h"
#include "weapons/weapon_controller.h"
#include "tests/content/testlab/testlab_fixture.h"
#include "weapons/melee_controller.h"
#include "weapons/weapon_shoot.h"

namespace bh {
namespace {

struct RobotCase {
  const char* robot;
  const char* weapon;
};

class WeaponMasks : public ::testing::TestWithParam<RobotCase> {};

TEST_P(WeaponMasks, APelletThroughARobotMeetsOnlyItsHitBoxes) {
  test::TestLabMatch lab(1, false);
  engine::GameContext& ctx = lab.ctx(0);
  const engine::Vec3 at{0.f, 200.f, 0.f};  // open air above the map
  engine::GameObject* robot = ctx.templates().instantiate(GetParam().robot, at, engine::identityRotation());
  engine::GameObject* weapon = ctx.templates().instantiate(GetParam().weapon);
  ASSERT_TRUE(robot && weapon);
  physics::LayerMask mask = physics::kAllLayers;
  if (auto* shoot = weapon->getComponentInChildren<WeaponShoot>(true)) mask = shoot->bulletMask;
  else if (auto* melee = weapon->getComponentInChildren<MeleeController>(true)) mask = melee->meleeMask;
  else FAIL() << GetParam().weapon << " has neither a gun nor a melee controller";

  physics::Physics& physics = physics::Physics::of(ctx);
  physics.syncTransforms();
  const engine::Vec3 from = at + engine::Vec3{0.f, 1.f, -10.f};
  std::vector<physics::RaycastHit> hits = physics.raycastAll(from, {0.f, 0.f, 1.f}, 20.f, mask);
  int robotHits = 0;
  for (const physics::RaycastHit& hit : hits) {
    const std::string& tag = hit.gameObject().tag();
    if (tag.find("Robot") == std::string::npos) continue;
    ++robotHits;
    EXPECT_NE(tag, "Robot") << GetParam().weapon << " hits the robot's movement capsule";
  }
  EXPECT_GE(robotHits, 1) << GetParam().weapon << " passes through " << GetParam().robot;
}

INSTANTIATE_TEST_SUITE_P(Templates, WeaponMasks,
                         ::testing::Values(RobotCase{"Robot", "Weapons/PISTOL_01"}, RobotCase{"Robot", "Weapons/SHOTGUN_01"},
                                           RobotCase{"RobotBoss", "Weapons/RIFLE_01"},
                                           RobotCase{"Robot", "Weapons/MELEE_01"}));

// The swing's sphere starts inside the swinger's own capsule; the wrench must
// still reach the robot in front instead of stopping at the player's body.
TEST(WeaponMasks, TheWrenchOfTheRealRigHitsARobotInFront) {
  test::TestLabMatch lab(1, false);
  engine::GameContext& ctx = lab.ctx(0);
  Inputs::Shared& in = Inputs::shared(ctx);
  ASSERT_TRUE(lab.match().runUntil(
      [&] {
        engine::GameObject* rig = in.localPlayer.get();
        auto* weapons = rig ? rig->getComponent<WeaponController>() : nullptr;
        return weapons && !weapons->changingWeapons && RobotController::shared(ctx).robotHealthThisRound > 0.f;
      },
      60.0))
      << "no player with its weapons in a running round";
  engine::Transform& rig = in.localPlayer.get()->transform().root();
  engine::Vec3 forward = rig.forward();
  forward.y = 0.f;
  forward = glm::normalize(forward);
  const engine::Vec3 spot = rig.position() + forward * 1.4f;
  engine::GameObject* robot = lab.match().client(0).network().instantiateRoomObject(
      "Robot", spot, engine::lookRotation(-forward));
  ASSERT_NE(robot, nullptr);
  RobotHealth* health = robot->getComponentInChildren<RobotHealth>();
  ASSERT_NE(health, nullptr);
  lab.match().step(5);
  const float before = health->currentHealth;
  ASSERT_GT(before, 0.f);
  in.meleeState = true;
  // The first swings land within a second and a half; a blow stopped by the
  // swinger's own body would only get through later by luck of sort order.
  const bool hurt = lab.match().runUntil([&] { return health->currentHealth < before || health->dead; }, 1.5);
  in.meleeState = false;
  EXPECT_TRUE(hurt) << "the first swings at a robot 1.4 units ahead did no damage";
}

}  // namespace
}  // namespace bh
