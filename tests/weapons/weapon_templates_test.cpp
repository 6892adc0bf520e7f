// The real gun and player templates on TestLab: every gun has its clips,
// sound sources with its class's sounds, muzzle flash and tracer; the melee
// weapons sound their swing; and a shot relayed to another client is shown
// on the shooter's remote body with a tracer from the muzzle of its gun.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"
#include "platform/audio/context_audio.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "player/network_player_state.h"
#include "settings/inputs.h"
#include "tests/content/testlab/testlab_fixture.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "settings/settings_list.h"
#include "ui/local_hud.h"
#include "weapons/melee_controller.h"
#include "weapons/network_player_effects.h"
#include "weapons/node_search.h"
#include "weapons/weapon_aiming.h"
#include "weapons/weapon_animations.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_parts.h"
#include "weapons/weapon_recoil.h"
#include "weapons/weapon_sounds.h"

namespace bh {
namespace {

using W = WeaponContainer;

// Polled while the match runs, so each link may still be missing: the player, its controller, the
// gun in hand. Waiting for the switch to end as well means the first gun is fully raised before a
// test touches it.
bool rigReady(engine::GameContext& ctx) {
  engine::GameObject* rig = Inputs::shared(ctx).localPlayer.get();
  auto* weapons = rig ? rig->getComponent<WeaponController>() : nullptr;
  return weapons && weapons->ActiveWeapon() && !weapons->ChangingWeapons();
}

// Whatever is not a pistol, SMG or rifle counts as a shotgun, so a gun of a new class needs its
// own line here. Melee paths must not be passed in; the caller leaves them out beforehand.
std::string shotSoundOf(std::string_view path) {
  if (path.find("PISTOL") != std::string_view::npos) return "Sounds/ShotPistol";
  if (path.find("SMG") != std::string_view::npos) return "Sounds/ShotSMG";
  if (path.find("RIFLE") != std::string_view::npos) return "Sounds/ShotRifle";
  return "Sounds/ShotShotgun";
}

TEST(WeaponTemplates, EveryGunHasItsClipsSoundsAndMuzzle) {
  test::TestLabMatch lab(1);
  engine::GameContext& ctx = lab.ctx(0);
  ASSERT_TRUE(lab.match().runUntil([&] { return rigReady(ctx); }, 30.0));
  const audio::ClipLibrary& clips = audio::audioService(ctx).clips();
  for (int s = 0; s < static_cast<int>(W::WEAPON_PATHS.size()); ++s) {
    const std::string_view path = W::WEAPON_PATHS[static_cast<size_t>(s)];
    SCOPED_TRACE(std::string(path));
    engine::GameObject& gun = *W::weapon(ctx, s);
    // Melee weapons have no gun clips, muzzle or ammunition sounds, so they get their own check
    // and skip the rest.
    if (s == W::kMelee01 || s == W::kMelee02) {
      ASSERT_NE(gun.getComponent<MeleeController>(), nullptr);
      ASSERT_NE(gun.getComponent<MeleeController>()->source, nullptr);
      EXPECT_EQ(gun.getComponent<MeleeController>()->source->clip, clips.find("Sounds/MeleeSwing"));
      continue;
    }
    auto* anims = gun.getComponent<WeaponAnimations>();
    ASSERT_NE(anims, nullptr);
    // Lower bounds rather than exact lengths, so the clips can be retimed without touching the
    // test, while a missing clip that reads 0 still fails.
    EXPECT_GT(anims->EquipAnimationLength(), 0.2f);
    EXPECT_GT(anims->UnequipAnimationLength(), 0.2f);
    EXPECT_GT(anims->ReloadAnimationLength(), 1.f);
    EXPECT_GT(anims->ShootAnimationLength(), 0.f);
    auto* sounds = gun.getComponent<WeaponSounds>();
    ASSERT_NE(sounds, nullptr);
    ASSERT_EQ(sounds->sources.size(), 4u);
    // The clips are compared by identity: each source must hold the very clip the client's library
    // returns for that name.
    EXPECT_EQ(sounds->sources[WeaponSounds::kEquipSource]->clip, clips.find("Sounds/Equip"));
    EXPECT_EQ(sounds->sources[WeaponSounds::kShootSource]->clip, clips.find(shotSoundOf(path)));
    EXPECT_EQ(sounds->sources[WeaponSounds::kReloadSource]->clip, clips.find("Sounds/Reload"));
    EXPECT_EQ(sounds->sources[WeaponSounds::kNoAmmoSource]->clip, clips.find("Sounds/EmptyClick"));
    // The comparison above would also pass if both sides were null, so the shot sound is checked
    // to exist as well.
    EXPECT_NE(sounds->shootSFX, nullptr);
    auto* effects = gun.getComponent<WeaponEffects>();
    ASSERT_NE(effects, nullptr);
    // Searched for by name in the hierarchy rather than read from muzzlePos, which is filled in
    // only on a gun's first frame and so may still be null on guns not yet raised.
    EXPECT_NE(findDescendant(gun.transform(), "MuzzlePos"), nullptr);
    ASSERT_NE(effects->muzzleFlash, nullptr);
    ASSERT_NE(effects->bulletTracer, nullptr);
    EXPECT_GT(effects->minTracerDist, 0.f);
    EXPECT_GT(effects->bulletTracerTime, 0.f);
    // From 1 upward the amount means one tracer in that many pellets; below 1 it would change
    // nothing, as each pellet draws one already.
    EXPECT_GE(effects->tracerRandomAmount, 1.f);
    ASSERT_NE(gun.getComponent<WeaponAiming>(), nullptr);
    EXPECT_NE(gun.getComponent<WeaponAiming>()->weaponSecondParent, nullptr);
    EXPECT_NE(gun.getComponent<WeaponAiming>()->aimingPosObject, nullptr);
    EXPECT_NE(gun.getComponent<WeaponAiming>()->headbob, nullptr);
    ASSERT_NE(gun.getComponent<WeaponRecoil>(), nullptr);
    EXPECT_NE(gun.getComponent<WeaponRecoil>()->weaponFirstParent, nullptr);
    // Looked up through the part's interface, so whichever component implements it will do.
    EXPECT_NE(gun.getComponent<WeaponCrosshairPart>(), nullptr);
  }
  // Only the guns once raised have met their first frame, where the flash
  // and tracer are hung at the muzzle.
  auto* pistol = W::weapon(ctx, W::kPistol01)->getComponent<WeaponEffects>();
  ASSERT_NE(pistol->muzzlePos, nullptr);
  EXPECT_EQ(pistol->muzzleFlash->transform().parent(), pistol->muzzlePos);
  EXPECT_EQ(pistol->bulletTracer->transform().parent(), pistol->muzzlePos);
  EXPECT_FALSE(lab.log(0).contains("One of the necessary animations are missing on this weapons!"));
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(lab.errors().empty()) << lab.errors().front();
}

TEST(WeaponTemplates, AClientWithoutSoundsLoadsThemSilently) {
  test::TestLabMatch lab(1, false);
  // Loading may log other errors here. Only lines that mention the weapon or player data, or a
  // sound not found, count as failures.
  ASSERT_TRUE(lab.match().runUntil([&] { return rigReady(lab.ctx(0)); }, 30.0));
  // The gun and player data's own lines (the loader names the file).
  for (const std::string& line : lab.errors())
    if (line.find("Weapons/") != std::string::npos || line.find("Player") != std::string::npos ||
        line.find("no sound") != std::string::npos)
      ADD_FAILURE() << line;
}

TEST(WeaponTemplates, ARelayedShotDrawsATracerFromTheShootersMuzzleOnTheOtherClient) {
  test::TestLabMatch lab(2);
  ASSERT_TRUE(lab.match().runUntil([&] { return rigReady(lab.ctx(0)) && rigReady(lab.ctx(1)); }, 30.0));
  // Client 0's player as client 1 sees it.
  const int shooter = net::Network::of(lab.ctx(0)).localActor();
  NetworkPlayerEffects* body = nullptr;
  // Inactive bodies are searched too. Client 1 may hold several, so the right one is told by its
  // network view, whose owner must be client 0's actor; effects without a view are passed over.
  for (auto* effects : lab.ctx(1).scenes().findObjectsOfType<NetworkPlayerEffects>(true)) {
    auto* view = effects->gameObject().getComponentInParent<net::NetworkView>(true);
    if (view && view->ownerActor() == shooter) body = effects;
  }
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->MuzzlePos(), nullptr) << "the shown pistol's muzzle";
  ASSERT_NE(body->lr, nullptr);

  // Only client 0 pulls the trigger, while everything checked below is read on client 1, so a
  // tracer there can only have come through the relay.
  Inputs::shared(lab.ctx(0)).triggerState = true;
  bool drawn = false;
  engine::Vec3 from{0.f}, muzzle{0.f};
  // The condition doubles as a probe run while the match advances. A tracer is short-lived and the
  // muzzle moves, so both points are taken in the same call that first sees the line enabled; read
  // after the run, they could belong to different moments. The result is carried by drawn, and the
  // trigger is released before it is asserted so that the firing stops either way.
  lab.match().runUntil(
      [&] {
        if (body->lr->enabled()) {
          drawn = true;
          from = body->lr->getPosition(0);
          muzzle = body->MuzzlePos()->position();
        }
        return drawn;
      },
      10.0);
  Inputs::shared(lab.ctx(0)).triggerState = false;
  ASSERT_TRUE(drawn);
  EXPECT_LT(glm::distance(from, muzzle), 0.05f);
  EXPECT_TRUE(lab.errors().empty()) << lab.errors().front();
}

TEST(WeaponTemplates, AnAcogAimsTheRealPistolDownItsSightAndTheHudCrosshairFollows) {
  test::TestLabMatch lab(1, false);
  engine::GameContext& ctx = lab.ctx(0);
  // Chosen in the armory before the match: the rig is made a few seconds in.
  UPlayerPrefs::SetInt(ctx, List::sightKey("WEAPON_PISTOL_01"), WeaponBuilder::kAcogSight);
  // This setting makes aiming narrow the field of view, which is checked further down. Like the
  // sight, it is stored before the rig comes up.
  UPlayerPrefs::SetBool(ctx, SettingsList::field_of_view_ads_scaling_key, true);
  ASSERT_TRUE(lab.match().runUntil([&] { return rigReady(ctx); }, 30.0));
  engine::GameObject& pistol = *W::weapon(ctx, W::kPistol01);
  ASSERT_TRUE(pistol.getComponent<WeaponBuilder>()->hasSight);
  auto* aiming = pistol.getComponent<WeaponAiming>();
  ASSERT_NE(aiming, nullptr);
  ASSERT_NE(aiming->reticlePos, nullptr);
  ASSERT_NE(pistol.getComponent<WeaponRecoil>()->weaponFirstParent, nullptr);
  engine::GameObject* cameraObject = ctx.scenes().findWithTag("PlayerCamera");
  auto* camera = cameraObject->getComponent<render::Camera>();
  // Layer n is bit n of the mask, so a gun on layer 8 would test the bit worth 256, which has to
  // be clear.
  EXPECT_EQ(camera->cullingMask & (1u << pistol.layer()), 0u) << "the world camera leaves the guns out";
  LocalHUD* hud = ctx.scenes().findObjectsOfType<LocalHUD>().front();
  auto* hair = hud->crosshair->getComponent<ui::RectTransform>();
  // Time for the crosshair to settle at its hip size and opacity, the starting point that the
  // aimed values are compared with.
  lab.runFor(2.0);
  EXPECT_NEAR(hair->sizeDelta().x, 24.f, 0.5f);
  EXPECT_GT(hud->crosshairBars[0]->color().a, 0.8f) << "the gun in hand faded it in";

  // Left on to the end, since all the checks below are made while aiming.
  Inputs::shared(ctx).tryAiming = true;
  lab.runFor(2.0);
  ASSERT_TRUE(aiming->CurrentlyAiming());
  // The sight magnifies three times: a field of view of 70 becomes about 23.3, and the crosshair
  // shrinks by the same factor, from 24 to 8.
  EXPECT_NEAR(camera->fieldOfView, 70.f / 3, 0.1f);
  // Seen from the camera, x and y are the reticle's offsets from the line of sight. Both near 0
  // put it in the middle of the view, wherever the player stands or looks.
  const engine::Vec3 reticle = cameraObject->transform().inverseTransformPoint(aiming->reticlePos->position());
  EXPECT_NEAR(reticle.x, 0.f, 0.003f);
  EXPECT_NEAR(reticle.y, 0.f, 0.003f);
  EXPECT_GT(reticle.z, 0.05f) << "in front of the eye, past the near plane";
  EXPECT_NEAR(hair->sizeDelta().x, 8.f, 0.5f) << "a third of its size";
  EXPECT_LT(hud->crosshairBars[0]->color().a, 0.1f) << "and faded out";
}

}  // namespace
}  // namespace bh
