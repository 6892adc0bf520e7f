// Aiming down the sight, the gun's recoil, the crosshair, the head bob and
// the weapon camera's sway, through the real controller, shooting, camera
// and physics.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/player_camera_fov.h"
#include "tests/weapons/gun_rig.h"
#include "tests/weapons/weapon_rig.h"
#include "weapons/headbob.h"
#include "weapons/weapon_aiming.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_crosshair.h"
#include "weapons/weapon_recoil.h"
#include "weapons/weapon_sway.h"

namespace bh {
namespace {

using W = WeaponContainer;
using test::GunRig;

// Runs a fully built gun through aiming, recoil, crosshair, head bob and sway, and checks where
// its nodes and cameras end up. GunRig supplies the player, the guns and the input flags; the
// tests set a flag or move an object, run frames and read the result. Target values are often
// checked right after the change, while drawn values need time to ease towards them. The helpers
// find the player camera by tag, express the reticle in its space and press the aim input once.
render::Camera& camera(GunRig& rig) {
  return *rig.ctx().scenes().findWithTag("PlayerCamera")->getComponent<render::Camera>();
}

// Where the reticle is, seen from the camera.
engine::Vec3 reticleInView(GunRig& rig) {
  // In the camera's own space x and y are the offset from the centre of the view and z is the
  // depth, so a centred reticle reads 0, 0, depth.
  engine::Transform& cam = camera(rig).transform();
  return cam.inverseTransformPoint(rig.node(W::kPistol01, "Bob/Aim/Recoil/Model/ReticlePos").position());
}

// The flag is a request that one frame turns into a change of state, so calling this again leaves
// the aim.
void toggleAim(GunRig& rig) {
  rig.inputs().tryAiming = true;
  rig.run(1.0 / 60);
}

TEST(WeaponAiming, AGunWithoutASightIgnoresTheAimInput) {
  GunRig rig({.sight = 0, .fovScaling = true});
  auto& aiming = rig.part<WeaponAiming>(W::kPistol01);
  toggleAim(rig);
  rig.run(1.0);
  EXPECT_FALSE(aiming.CurrentlyAiming());
  EXPECT_TRUE(rig.inputs().tryAiming) << "the request waits for the next switch";
  EXPECT_NEAR(camera(rig).fieldOfView, 70.f, 0.01f);
  EXPECT_LT(glm::distance(rig.node(W::kPistol01, "Bob/Aim").localPosition(), test::kGunHip), 1e-4f);
  // Changing guns clears the request that was left over, so the new gun does not come up already
  // aiming.
  rig.controller().AddNewWeapon(&rig.gun(W::kSmg01));
  rig.run(1.0);
  EXPECT_FALSE(rig.inputs().tryAiming);
}

TEST(WeaponAiming, AimingPutsTheReticleOnTheViewZoomsAndSwitchesTheRecoil) {
  struct Case {
    int sight;
    bool fovScaling;
    float fov;
    float reticleDepth;  // AimPos's depth plus the sight's depth offset
  };
  // Sights 3, 2 and 1 divide the view of 70 by 3, 2 and 1.5. The second case turns scaling off:
  // the view stays at 70, but the reticle still has to reach the same place.
  for (const Case c : {Case{3, true, 70.f / 3, 0.1f}, Case{3, false, 70.f, 0.1f}, Case{2, true, 35.f, 0.2f},
                       Case{1, true, 70.f / 1.5f, 0.2f}}) {
    SCOPED_TRACE(testing::Message() << "sight " << c.sight << ", scaling " << c.fovScaling);
    GunRig rig({.sight = c.sight, .fovScaling = c.fovScaling});
    auto& aiming = rig.part<WeaponAiming>(W::kPistol01);
    auto& recoil = rig.part<WeaponRecoil>(W::kPistol01);
    toggleAim(rig);
    ASSERT_TRUE(aiming.CurrentlyAiming());
    EXPECT_FALSE(rig.inputs().tryAiming);
    // Both the zoom and the gun's position ease in, so they are given time to settle before being
    // measured.
    rig.run(1.5);
    EXPECT_NEAR(camera(rig).fieldOfView, c.fov, 0.05f);
    // The head bob (at rest, aimed) still lowers the gun by half a millimetre.
    const engine::Vec3 reticle = reticleInView(rig);
    EXPECT_NEAR(reticle.x, 0.f, 0.002f);
    EXPECT_NEAR(reticle.y, 0.f, 0.002f);
    EXPECT_NEAR(reticle.z, c.reticleDepth, 0.002f);
    // One rotation and one position limit stand for the whole set that is exchanged between hip
    // and aim.
    EXPECT_FLOAT_EQ(recoil.currentMinRotationRecoilX, recoil.minRecoilRotationAmountAimingX);
    EXPECT_FLOAT_EQ(recoil.currentMaxPositionRecoilZ, recoil.maxRecoilAmountAimingZ);

    toggleAim(rig);
    rig.run(1.5);
    EXPECT_FALSE(aiming.CurrentlyAiming());
    EXPECT_NEAR(camera(rig).fieldOfView, 70.f, 0.05f);
    EXPECT_LT(glm::distance(rig.node(W::kPistol01, "Bob/Aim").localPosition(), test::kGunHip), 1e-3f);
    EXPECT_FLOAT_EQ(recoil.currentMinRotationRecoilX, recoil.minRecoilRotationAmountHipfireX);
  }
}

TEST(WeaponAiming, AReloadTakesTheGunOutOfAim) {
  GunRig rig({.sight = 2});
  toggleAim(rig);
  ASSERT_TRUE(rig.part<WeaponAiming>(W::kPistol01).CurrentlyAiming());
  // A partly used clip, so that there is something to reload.
  rig.ammo(W::kPistol01).bulletsInClip = 3;
  rig.inputs().tryReload = true;
  rig.run(1.0 / 60);
  // Checked one frame after the request: the aim ends when the reload starts, not when it
  // finishes.
  EXPECT_FALSE(rig.part<WeaponAiming>(W::kPistol01).CurrentlyAiming());
  // The crosshair goes back to its hip size of 24 along with the aim.
  EXPECT_FLOAT_EQ(rig.part<WeaponCrosshair>(W::kPistol01).currentSize.x, 24.f);
}

TEST(WeaponRecoil, AHipShotKicksTheGunBackAndUpAndItRecovers) {
  GunRig rig;
  auto& recoil = rig.part<WeaponRecoil>(W::kPistol01);
  engine::Transform& node = rig.node(W::kPistol01, "Bob/Aim/Recoil");
  // The amounts are random, so many kicks are tried. No frame runs between them, and each still
  // stays in range, so kicks do not add up.
  for (int i = 0; i < 40; ++i) {
    recoil.AddRecoil();
    const float back = recoil.gunOriginalZ - recoil.currentRecoilZPos;
    EXPECT_GE(back, 0.02f);
    EXPECT_LE(back, 0.03f);
    // Pitch as a signed angle about x.
    const engine::Vec3 up = node.localRotation() * engine::Vec3{0.f, 0.f, 1.f};
    // The forward axis is turned by the node. A rotation of -2 degrees about x lifts it, giving y
    // = sin 2 and z = cos 2, which reads as +2 degrees here.
    const float pitch = glm::degrees(std::atan2(up.y, up.z));
    EXPECT_GE(pitch, 1.f - 1e-3f) << "nose up: a rotation of -2 to -1 degrees about x";
    EXPECT_LE(pitch, 2.f + 1e-3f);
  }
  // One frame moves the node towards the kick and already starts the recovery, so only a clear
  // backward offset is asked for.
  rig.run(1.0 / 60);
  EXPECT_LT(node.localPosition().z, -0.005f) << "kicked back, recovering";
  // A third of a second is enough for position and rotation to return to rest.
  rig.run(0.3);
  EXPECT_LT(glm::length(node.localPosition()), 1e-4f);
  EXPECT_LT(engine::angle(node.localRotation(), engine::identityRotation()), 0.1f);
}

TEST(WeaponCrosshair, TurnsRedOverARobotShrinksAndFadesWhenAimed) {
  GunRig rig({.sight = 3});
  auto& crosshair = rig.part<WeaponCrosshair>(W::kPistol01);
  // The screen element, as the HUD hands it over.
  engine::GameObject& element = rig.ctx().createObject("Crosshair");
  auto& rect = element.addComponent<ui::RectTransform>();
  element.addComponent<ui::Image>();
  crosshair.SetCrosshair(&element);
  rig.run(3.0);
  EXPECT_NEAR(crosshair.currentColor.a, crosshair.fullValue, 0.05f) << "faded in";
  EXPECT_NEAR(element.getComponent<ui::Image>()->color().a, crosshair.currentColor.a, 1e-5f);
  EXPECT_NEAR(rect.sizeDelta().x, 24.f, 1e-3f);
  // Kept for comparison, so the test does not depend on a particular crosshair colour.
  const engine::Vec4 normal = crosshair.customColor;
  EXPECT_NEAR(crosshair.lerpToColor.r, normal.r, 1e-5f);

  engine::GameObject& robot = test::addBox(rig.ctx(), "RobotBody", test::kGunRobotLayer,
                                           {0.f, test::kEyeHeight, 5.f}, {1.f, 1.f, 1.f});
  rig.run(0.2);
  // lerpToColor is the colour being faded to. It changes at once, so it can be compared exactly
  // while the drawn colour is still on its way.
  EXPECT_FLOAT_EQ(crosshair.lerpToColor.r, crosshair.redValue);
  EXPECT_FLOAT_EQ(crosshair.lerpToColor.g, crosshair.clearValue);
  EXPECT_FLOAT_EQ(crosshair.lerpToColor.b, crosshair.clearValue);
  // With the box gone, the same line of sight goes on to whatever stands behind it.
  rig.ctx().destroy(robot);
  rig.run(0.2);
  EXPECT_FLOAT_EQ(crosshair.lerpToColor.r, normal.r) << "the wall behind is not a target";

  toggleAim(rig);
  // The target size and alpha switch in the frame the aim begins; the element on screen follows
  // over the next seconds.
  EXPECT_FLOAT_EQ(crosshair.currentSize.x, 8.f);
  EXPECT_FLOAT_EQ(crosshair.lerpToColor.a, crosshair.clearValue);
  rig.run(6.0);
  EXPECT_NEAR(rect.sizeDelta().x, 8.f, 0.1f);
  EXPECT_NEAR(crosshair.currentColor.a, 0.f, 0.01f);
}

TEST(Headbob, StepsAreCappedPerFrameAndFootstepsFollowTheCounter) {
  GunRig rig;
  auto& bob = *rig.node(W::kPistol01, "Bob").gameObject().getComponent<Headbob>();
  audio::AudioSource& steps = *bob.getComponent<audio::AudioSource>();
  engine::Transform& player = rig.ctx().scenes().findWithTag("LocalPlayer")->transform();
  const float before = bob.headbobStepCounter;
  // Each move of 0.5 is capped at 0.18, so eleven frames add 11 * 0.18 = 1.98, just short of the
  // first footstep. The twelfth brings it to 2.16 and the sound plays. Without the cap the fourth
  // frame would already reach 2.
  for (int frame = 1; frame <= 11; ++frame) {
    player.setPosition(player.position() + engine::Vec3{0.f, 0.f, 0.5f});
    rig.run(1.0 / 60);
  }
  EXPECT_NEAR(bob.headbobStepCounter - before, 11 * 0.18f, 1e-4f) << "0.5 a frame counts as 0.18";
  EXPECT_FALSE(steps.isPlaying()) << "the first footstep comes at 2";
  player.setPosition(player.position() + engine::Vec3{0.f, 0.f, 0.5f});
  rig.run(1.0 / 60);
  EXPECT_TRUE(steps.isPlaying());
  EXPECT_NEAR(bob.f, bob.headbobStepCounter + 3.5f, 1e-4f);
  EXPECT_NEAR(bob.headbobAmountX, 0.01f, 1e-6f) << "the amounts were scaled once";
}

TEST(WeaponSway, TheWeaponCameraTiltsWithTheLookAndRollIsClamped) {
  GunRig rig;
  engine::GameObject& weaponCam = rig.ctx().createObject("WeaponCam");
  // Set before the component is added, because the sway later eases back to the position it
  // started from.
  weaponCam.transform().setLocalPosition({0.f, 1.f, 0.f});
  auto& sway = weaponCam.addComponent<WeaponSway>();
  sway.weaponCam = &weaponCam.transform();
  sway.tiltAngle = 3.f;
  sway.smoothRotation = 10.f;
  // One frame for the sway to start at its rest position, before any input is given.
  rig.run(1.0 / 60);
  // A look of 1 with a tilt angle of 3 turns the camera by 3 degrees, against the direction of the
  // input. The sideways input of 5 would roll it by 5 * 3 = 15 degrees.
  rig.inputs().mouseX = 1.f;
  rig.inputs().horizontal = 5.f;  // a roll of 15 degrees is clamped to 4
  rig.run(2.0);
  EXPECT_LT(engine::angle(weaponCam.transform().localRotation(), engine::euler(0.f, -3.f, 4.f)), 0.05f);
  rig.inputs().mouseX = 0.f;
  rig.inputs().horizontal = 0.f;
  // Pushes the camera off its rest position by hand while the inputs are zero, so the return of
  // position and rotation is tested together.
  weaponCam.transform().setLocalPosition({0.05f, 1.f, 0.05f});
  rig.run(2.0);
  EXPECT_LT(engine::angle(weaponCam.transform().localRotation(), engine::identityRotation()), 0.05f);
  EXPECT_LT(glm::distance(weaponCam.transform().localPosition(), engine::Vec3{0.f, 1.f, 0.f}), 1e-3f)
      << "the position eases back to where it started";
}

}  // namespace
}  // namespace bh
