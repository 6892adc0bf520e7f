// The player rig of the real template: a shot goes where the camera looks,
// also when the player looks up or down, on a client that is not the master.
#include <gtest/gtest.h>

#include <cmath>

#include "core/local_object_pooler.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/physics/physics.h"
#include "player/player_movement.h"
#include "settings/inputs.h"
#include "tests/content/testlab/testlab_fixture.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_shoot.h"

namespace bh {
namespace {

// Searches depth first, the root itself before its children, and returns the first match, or null
// when the subtree has none.
engine::GameObject* findTagged(engine::Transform& root, std::string_view tag) {
  if (root.gameObject().compareTag(tag)) return &root.gameObject();
  for (engine::Transform* child : root.children())
    if (engine::GameObject* found = findTagged(*child, tag)) return found;
  return nullptr;
}

// Counts the active holes in the pool and leaves the position of the last one, in pool order, in
// where. With no pool or no active hole it returns 0 and where keeps its value.
int activeBulletHoles(engine::GameContext& ctx, engine::Vec3& where) {
  int n = 0;
  if (LocalObjectPooler* pool = LocalObjectPooler::singleton(ctx))
    for (const auto& hole : pool->pooledBulletHoles)
      if (hole && hole->activeInHierarchy()) {
        where = hole->transform().position();
        ++n;
      }
  return n;
}

TEST(PlayerAim, AShotLookingDownStrikesWhereTheCameraLooksAndKeepsThePitch) {
  test::TestLabMatch lab(2, false);
  engine::GameContext& ctx = lab.ctx(1);  // not the room's master
  Inputs::Shared& in = Inputs::shared(ctx);
  WeaponController* weapons = nullptr;
  // The condition also fills weapons, which is used after the wait. It holds only once the gun is
  // loaded, no weapon change is under way and the round's rules allow shooting, so the single
  // trigger pull below can fire.
  ASSERT_TRUE(lab.match().runUntil(
      [&] {
        engine::GameObject* rig = in.localPlayer.get();
        weapons = rig ? rig->getComponent<WeaponController>() : nullptr;
        const RobotController* rounds = RobotController::shared(ctx).Instance.get();
        return weapons && weapons->activeWeaponAmmunition && weapons->activeWeaponAmmunition->bulletsInClip > 0 &&
               !weapons->changingWeapons && rounds && rounds->rules().AllowedToShoot;
      },
      60.0))
      << "the second client never had a loaded gun in hand";
  engine::GameObject& rig = *in.localPlayer.get();
  auto* movement = rig.getComponent<PlayerMovement>();
  ASSERT_NE(movement, nullptr);
  engine::GameObject* camera = findTagged(rig.transform(), "PlayerCamera");
  ASSERT_NE(camera, nullptr);
  auto* shoot = weapons->ActiveWeapon()->getComponent<WeaponShoot>();
  ASSERT_NE(shoot, nullptr);
  ASSERT_EQ(shoot->camTransform, &camera->transform()) << "the gun fires from the rig's own camera";

  // Look 40 degrees down through the controls.
  if (movement->currentSensitivity < 1e-3f) movement->currentSensitivity = 1.f;
  ASSERT_TRUE(lab.match().runUntil(
      [&] {
        // Dividing by the sensitivity keeps the product of the two at -2 whatever the setting: at
        // a sensitivity of 4 the input is -0.5. The line above keeps the divisor away from zero.
        // Negative input raises the rotation, which looks down.
        in.mouseY = movement->currentCameraRotationX < 40.f ? -2.f / movement->currentSensitivity : 0.f;
        return movement->currentCameraRotationX >= 40.f;
      },
      10.0));
  in.mouseY = 0.f;
  lab.match().step(3);  // any recoil of the last seconds has recovered

  const engine::Vec3 eye = camera->transform().position();
  const engine::Vec3 look = camera->transform().forward();
  // At 40 degrees down, y is about -0.64; the limit of -0.5 corresponds to 30 degrees.
  ASSERT_LT(look.y, -0.5f) << "the camera looks down with the head";
  physics::RaycastHit aimed;
  // The gun's own range and mask are used, so the ray can meet what a bullet can. It is cast
  // before the shot, because the kick moves the camera.
  ASSERT_TRUE(physics::Physics::of(ctx).raycast(eye, look, aimed, shoot->raycastDistance, shoot->bulletMask));

  engine::Vec3 hole{};
  const int holesBefore = activeBulletHoles(ctx, hole);
  // The trigger is held for one step and released for the next, and exactly one new hole is
  // expected.
  in.triggerState = true;
  lab.match().step(1);
  in.triggerState = false;
  lab.match().step(1);
  ASSERT_EQ(activeBulletHoles(ctx, hole), holesBefore + 1) << "the shot left one bullet hole";
  // The spread is a few centimetres at this range; a shot fired level lands metres away.
  EXPECT_LT(engine::distance(hole, aimed.point), 0.5f)
      << "the hole at " << hole.x << " " << hole.y << " " << hole.z << ", the aim at " << aimed.point.x << " "
      << aimed.point.y << " " << aimed.point.z;
  EXPECT_LT(camera->transform().forward().y, -0.5f) << "the shot's kick does not level the view";
}

}  // namespace
}  // namespace bh
