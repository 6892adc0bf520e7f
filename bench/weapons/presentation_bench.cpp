// One game frame with the gun in hand and all its presentation parts
// working: a clip playing, aiming easing the gun, a recoil kick every
// frame, the bob, and the crosshair sizing, colouring and checking the view
// against a box. Compared with the same frame without the gun.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/context.h"
#include "platform/physics/collider.h"
#include "platform/render/animation.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "weapons/headbob.h"
#include "weapons/weapon_aiming.h"
#include "weapons/weapon_crosshair.h"
#include "weapons/weapon_recoil.h"

namespace {

using bh::engine::GameObject;

// A single chain of transforms under the camera: Gun, Bob, Aim, Recoil, Model, ReticlePos. Headbob
// sits on Bob, aiming is given Aim, recoil is given Recoil and the clip moves Model, so each
// effect has its own transform and they add up instead of overwriting one another.
struct Hand {
  bh::engine::GameContext context{"bench"};
  // Stays null without the gun; the frame loop tests it to decide whether to kick.
  bh::WeaponRecoil* recoil = nullptr;

  explicit Hand(bool withGun) {
    context.log().setEcho(false);
    // The guard lives until the constructor returns, by the early return too, so the objects and
    // the pointers set below are in place before it is released.
    auto deferred = context.deferActivation();
    GameObject& camera = context.createObject("PlayerCamera");
    camera.setTag("PlayerCamera");
    GameObject& box = context.createObject("Box");
    box.transform().setPosition({0, 0, 20});
    box.addComponent<bh::physics::BoxCollider>().setSize({2, 2, 2});
    // The camera and the box exist in both variants, so the difference between the two timings is
    // the gun's share alone.
    if (!withGun) return;
    GameObject& gun = context.createObject("Gun", &camera.transform());
    GameObject& bob = context.createObject("Bob", &gun.transform());
    GameObject& aim = context.createObject("Aim", &bob.transform());
    aim.transform().setLocalPosition({0.16f, -0.05f, 0.35f});
    GameObject& aimPos = context.createObject("AimPos", &bob.transform());
    // A sibling of Aim under Bob, so both local positions are in the same space and can be
    // compared directly.
    aimPos.transform().setLocalPosition({0, 0, 0.25f});
    GameObject& kick = context.createObject("Recoil", &aim.transform());
    GameObject& model = context.createObject("Model", &kick.transform());
    context.createObject("ReticlePos", &model.transform()).transform().setLocalPosition({0, 0.065f, 0.05f});
    auto& anim = gun.addComponent<bh::render::Animation>();
    auto clip = std::make_shared<bh::render::AnimationClip>("Idle", bh::render::WrapMode::Loop);
    // The path starts below Gun, which holds the Animation, and must match the object names above.
    clip->addPositionKey("Bob/Aim/Recoil/Model", 0.f, {0, 0, 0});
    clip->addPositionKey("Bob/Aim/Recoil/Model", 1.f, {0, -0.05f, 0});
    anim.addClip(clip);
    anim.defaultClip = "Idle";
    auto& aiming = gun.addComponent<bh::WeaponAiming>();
    aiming.weaponSecondParent = &aim.transform();
    aiming.aimingPosObject = &aimPos.transform();
    recoil = &gun.addComponent<bh::WeaponRecoil>();
    recoil->weaponFirstParent = &kick.transform();
    auto& crosshair = gun.addComponent<bh::WeaponCrosshair>();
    GameObject& element = context.createObject("Crosshair");
    element.addComponent<bh::ui::RectTransform>();
    element.addComponent<bh::ui::Image>();
    crosshair.SetCrosshair(&element);
    bob.addComponent<bh::Headbob>();
  }
};

void BM_GunFrame(benchmark::State& state) {
  Hand hand(state.range(0) != 0);
  // Two frames run before the timed loop, which keeps start-up work out of the result.
  hand.context.step(2);
  for (auto _ : state) {
    if (hand.recoil) hand.recoil->AddRecoil();
    hand.context.step(1);
  }
  state.SetLabel(state.range(0) ? "gun in hand" : "no gun");
}
BENCHMARK(BM_GunFrame)->Arg(0)->Arg(1);

}  // namespace
