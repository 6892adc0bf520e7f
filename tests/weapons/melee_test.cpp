// Melee: the hit lands a third into the swing, between the two camera
// kicks; only the nearest hitAmount colliders of the sweep count.
#include "weapons/melee_controller.h"

#include <gtest/gtest.h>

#include "player/player_camera_recoil.h"
#include "robots/robot_health.h"
#include "tests/weapons/weapon_rig.h"
#include "core/local_object_pooler.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"

namespace bh {
namespace {

using W = WeaponContainer;

// Checks when a melee swing kicks the camera and lands its hit, and which colliders its sweep
// damages. startWithRobot sets up one client with a rig at the origin and a robot at the given
// distance with 300 health. The tests then start a swing by showing the melee object, by calling
// Sweep, or through the input flag. Camera rotation and robot health are the two signals they
// read.
class MeleeTest : public test::WeaponMatch {
 protected:
  void startWithRobot(float robotZ) {
    startWeapons(1);
    roundStats(300.f, 500.f, 0.f);
    robot = spawn({0, 0, robotZ});
    test::addRig(client(0));
    runSeconds(1.0);
  }
  engine::Transform& camera() { return client(0).scenes().findWithTag("PlayerCamera")->transform(); }
  int robot = 0;
};

TEST_F(MeleeTest, TheHitLandsAtOneThirdBetweenTheTwoKicks) {
  startWithRobot(0.8f);
  hitbox(0, robot, "RobotBody", {0, test::kEyeHeight, 0}, {0.6f, 0.6f, 0.3f});
  auto& recoil = *camera().gameObject().getComponent<PlayerCameraRecoil>();
  recoil.recoilRecoverTime = 0.f;  // kicks stay visible
  auto& melee = *slot(0, W::kMelee01).getComponent<MeleeController>();
  melee.recoilMultiplier = 1.f;
  // More than a tenth of a degree away from rest counts as kicked, which ignores rounding.
  auto rotated = [&] { return engine::angle(camera().localRotation(), engine::identityRotation()) > 0.1f; };
  auto health = [&] { return on<RobotHealth>(0, robot)->currentHealth; };

  const float dt = 1.f / 60.f;
  // Showing the melee object is what starts an attack. Doing it by hand leaves out the gun's
  // lowering, so the times below count from the swing itself.
  rig(0).ActiveWeapon()->setActive(false);
  slot(0, W::kMelee01).setActive(true);  // one attack, as the controller shows it
  float firstKick = -1, hit = -1;
  engine::Quat afterFirst{};
  for (int frame = 1; frame <= 60; ++frame) {
    step(1);
    const float t = frame * dt;
    if (firstKick < 0 && rotated()) {
      firstKick = t;
      afterFirst = camera().localRotation();
    }
    // Catches the first frame in which health has dropped. The camera must have left its first
    // kicked pose by then, which ties the second kick to the hit.
    if (hit < 0 && health() < 300.f) {
      hit = t;
      EXPECT_GT(engine::angle(camera().localRotation(), afterFirst), 0.01f) << "the second kick comes with the hit";
    }
  }
  // Events are seen only once a frame, so the time may be off by one frame plus rounding.
  EXPECT_NEAR(firstKick, MeleeController::kStartDelay, dt + 1e-4f);
  EXPECT_NEAR(hit, MeleeController::kStartDelay + test::kMeleeLength / 3, dt + 1e-4f);
  EXPECT_FLOAT_EQ(health(), 300.f - melee.attackDamage);
  EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::Bullethole)), 0) << "melee leaves no hole";
  EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::HitEffect)), 1);
}

// The wall box starts at 0.55 and the robot's at 0.95, so the wall is nearer and uses up the first
// hit. With a hitAmount of 1 nothing reaches the robot; with 2 it takes the full 100, or 100 - 30
// = 70 once the drop-off for the wall is taken off.
TEST_F(MeleeTest, HitAmountDecidesWhetherAWallInFrontAbsorbsTheBlow) {
  struct Case {
    int hitAmount;
    int dropOff;
    float expectedLoss;
  };
  for (const Case c : {Case{1, 0, 0.f}, Case{2, 0, 100.f}, Case{2, 30, 70.f}}) {
    SCOPED_TRACE(testing::Message() << "hitAmount " << c.hitAmount << ", drop-off " << c.dropOff);
    startWithRobot(1.1f);
    test::addBox(client(0), "Env", test::kWallLayer, {0, test::kEyeHeight, 0.6f}, {2, 2, 0.1f});
    hitbox(0, robot, "RobotBody", {0, test::kEyeHeight, 0}, {0.6f, 0.6f, 0.3f});
    auto& melee = *slot(0, W::kMelee01).getComponent<MeleeController>();
    melee.hitAmount = c.hitAmount;
    melee.dmgDropOff = c.dropOff;
    // Just long enough to reach the robot's front face at 0.95 behind the wall.
    melee.raycastDist = 1.f;
    // Called directly, because the timing of a swing does not matter here.
    melee.Sweep();
    step(3);
    EXPECT_FLOAT_EQ(on<RobotHealth>(0, robot)->currentHealth, 300.f - c.expectedLoss);
    match.reset();
    logs.clear();
  }
}

TEST_F(MeleeTest, ASwingAtNothingStillKicksTwice) {
  startWithRobot(10.f);
  auto& recoil = *camera().gameObject().getComponent<PlayerCameraRecoil>();
  int kicks = 0;
  engine::Quat last = camera().localRotation();
  // Without recovery the camera stands still between kicks. Otherwise every frame of easing back
  // would be counted as a kick below.
  recoil.recoilRecoverTime = 0.f;
  inputs(0).meleeState = true;
  // The input is held for a single frame, so one swing follows and not a chain.
  step(1);
  inputs(0).meleeState = false;
  for (int frame = 0; frame < 90; ++frame) {
    step(1);
    // Compares with the previous frame and not with rest, so a second kick counts even though the
    // camera is already turned.
    if (engine::angle(camera().localRotation(), last) > 0.01f) ++kicks;
    last = camera().localRotation();
  }
  EXPECT_EQ(kicks, 2);
  EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::HitEffect)), 0);
}

}  // namespace
}  // namespace bh
