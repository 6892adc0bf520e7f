// The guns' clips, muzzle effects and sounds through the real controller,
// shooting and ammunition: clip lengths time switching and reloading, the
// shot clip never cuts a reload, melee doubles the clip speed, tracers are
// drawn about one pellet in tracerRandomAmount and never short ones, the
// empty click never restarts itself and shots overlap as one-shots.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_source.h"
#include "platform/audio/context_audio.h"
#include "platform/audio/wav.h"
#include "platform/physics/collider.h"
#include "platform/render/animation.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/store/scratch_dir.h"
#include "tests/weapons/gun_rig.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_animations.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_shoot.h"
#include "weapons/weapon_sounds.h"
#include "weapons/weapon_upgrades.h"

namespace bh {
namespace {

using W = WeaponContainer;
using test::GunRig;

// Only the point and the normal are set, and the other fields keep their defaults. The normal
// faces back along -z, toward a muzzle firing along +z.
physics::RaycastHit hitAt(engine::Vec3 point) {
  physics::RaycastHit hit;
  hit.point = point;
  hit.normal = {0.f, 0.f, -1.f};
  return hit;
}

TEST(WeaponAnimations, ClipLengthsTimeTheSwitchAndTheReload) {
  GunRig rig;
  WeaponController& controller = rig.controller();
  EXPECT_FLOAT_EQ(rig.animations(W::kPistol01).EquipAnimationLength(), test::kGunEquip);
  EXPECT_FLOAT_EQ(rig.animations(W::kPistol01).UnequipAnimationLength(), test::kGunUnequip);
  EXPECT_FLOAT_EQ(rig.animations(W::kPistol01).ReloadAnimationLength(), test::kGunReload);
  EXPECT_FALSE(controller.ChangingWeapons());

  // Adding a gun starts the switch by itself: the pistol is lowered first and the SMG is raised
  // only after that, so the two clip lengths are waited out one after the other.
  controller.AddNewWeapon(&rig.gun(W::kSmg01));
  rig.run(0.05);
  EXPECT_EQ(rig.playing(W::kPistol01), "Unequip");
  // With the 0.05 s already run this stops 0.05 s before the unequip clip ends, and the next 0.1 s
  // goes 0.05 s past it. Checking on both sides of the end pins the wait to the clip's length
  // within that margin.
  rig.run(test::kGunUnequip - 0.1);
  EXPECT_TRUE(rig.gun(W::kPistol01).activeSelf()) << "the old gun is lowered for its whole unequip clip";
  rig.run(0.1);
  EXPECT_FALSE(rig.gun(W::kPistol01).activeSelf());
  EXPECT_TRUE(rig.gun(W::kSmg01).activeSelf());
  EXPECT_EQ(rig.playing(W::kSmg01), "Equip");
  // The SMG has been rising for about 0.05 s by now, so this again stops about 0.05 s short of the
  // end of its equip clip.
  rig.run(test::kGunEquip - 0.1);
  EXPECT_TRUE(controller.ChangingWeapons()) << "the switch lasts the new gun's equip clip";
  rig.run(0.1);
  EXPECT_FALSE(controller.ChangingWeapons());

  WeaponAmmunition& ammo = rig.ammo(W::kSmg01);
  // A part-used clip gives the reload something to fill; it ends at 31 rounds.
  ammo.bulletsInClip = 10;
  rig.inputs().tryReload = true;
  rig.run(0.05);
  EXPECT_TRUE(ammo.Reloading());
  EXPECT_EQ(rig.playing(W::kSmg01), "Reload");
  // The reload has run 0.05 s, so this ends 0.1 s before its clip does; the following 0.15 s
  // carries it 0.05 s past the end.
  rig.run(test::kGunReload - 0.15);
  EXPECT_TRUE(ammo.Reloading()) << "the reload lasts its clip";
  rig.run(0.15);
  EXPECT_FALSE(ammo.Reloading());
  EXPECT_EQ(ammo.BulletsInClip(), 31);
}

TEST(WeaponAnimations, EachShotRestartsTheShotClipButNeverCutsTheReload) {
  GunRig rig;
  WeaponAnimations& clips = rig.animations(W::kPistol01);
  // The trigger is held for a single 60 Hz step and then released, otherwise the later runs would
  // go on firing and restart the clip being timed.
  rig.inputs().triggerState = true;
  rig.run(1.0 / 60);
  rig.inputs().triggerState = false;
  EXPECT_EQ(rig.playing(W::kPistol01), "Shoot");
  rig.run(0.05);
  const float before = rig.clips(W::kPistol01).state("Shoot")->time;
  EXPECT_GT(before, 0.03f);
  // Called directly, past the trigger and the rate of fire, and with no step run before the check,
  // so a lower time can only come from the clip being rewound by this call.
  clips.PlayShootAnim();
  EXPECT_LT(rig.clips(W::kPistol01).state("Shoot")->time, before) << "a second shot kicks from the start";

  rig.ammo(W::kPistol01).bulletsInClip = 3;
  rig.inputs().tryReload = true;
  rig.run(0.2);
  ASSERT_TRUE(rig.ammo(W::kPistol01).Reloading());
  // A shot clip asked for in the middle of a reload must be ignored. The reload has run 0.2 s plus
  // one step, about 0.217 s, so a time above 0.2 shows it was neither replaced nor started again.
  clips.PlayShootAnim();
  rig.run(1.0 / 60);
  EXPECT_EQ(rig.playing(W::kPistol01), "Reload");
  EXPECT_GT(rig.clips(W::kPistol01).state("Reload")->time, 0.2f);
}

TEST(WeaponAnimations, AGunWithoutAShotClipStillFires) {
  GunRig rig({.shotClip = false});
  // The shot clip is optional: leaving it out must not raise the warning that a missing reload
  // clip does in the next test.
  EXPECT_FALSE(rig.log().contains("One of the necessary animations are missing on this weapons!"));
  const int before = rig.ammo(W::kPistol01).BulletsInClip();
  rig.inputs().triggerState = true;
  rig.run(1.0 / 60);
  rig.inputs().triggerState = false;
  EXPECT_EQ(rig.ammo(W::kPistol01).BulletsInClip(), before - 1);
  EXPECT_EQ(rig.playing(W::kPistol01), "");
  EXPECT_TRUE(rig.effects(W::kPistol01).muzzleFlash->isPlaying());
}

TEST(WeaponAnimations, AGunWithoutAReloadClipSaysSoAndReloadsAtOnce) {
  GunRig rig({.reloadClip = false});
  EXPECT_TRUE(rig.log().contains("One of the necessary animations are missing on this weapons!"));
  // Only the reload clip was left out, yet the equip length reads 0 too: one missing necessary
  // clip costs the gun its other lengths as well.
  EXPECT_FLOAT_EQ(rig.animations(W::kPistol01).EquipAnimationLength(), 0.f);
  rig.ammo(W::kPistol01).bulletsInClip = 3;
  rig.inputs().tryReload = true;
  // With no clip there is nothing to wait for, so 0.05 s is enough for the whole reload.
  rig.run(0.05);
  EXPECT_TRUE(rig.log().contains("The reload animation on the weapon is missing"));
  EXPECT_FALSE(rig.ammo(W::kPistol01).Reloading());
  EXPECT_EQ(rig.ammo(W::kPistol01).BulletsInClip(), 31);
}

TEST(WeaponAnimations, MeleeRunsTheClipsAtDoubleSpeed) {
  GunRig rig;
  // One step of melee input starts the whole sequence: the gun is lowered, the swing is made and
  // the gun is raised again, with both gun clips at the melee speed.
  rig.inputs().meleeState = true;
  rig.run(1.0 / 60);
  rig.inputs().meleeState = false;
  EXPECT_EQ(rig.playing(W::kPistol01), "Unequip");
  EXPECT_FLOAT_EQ(rig.clips(W::kPistol01).state("Unequip")->speed, WeaponAnimations::kMeleeAnimationSpeed);
  rig.run(test::kGunUnequip / 2 + 0.05);
  EXPECT_FALSE(rig.gun(W::kPistol01).activeSelf()) << "the gun is put away after half its unequip clip";
  // Long enough for the swing to end and the gun to come back, yet short enough that its equip
  // clip is still playing when it is looked at.
  rig.run(0.6);
  ASSERT_TRUE(rig.gun(W::kPistol01).activeSelf());
  EXPECT_EQ(rig.playing(W::kPistol01), "Equip");
  EXPECT_FLOAT_EQ(rig.clips(W::kPistol01).state("Equip")->speed, WeaponAnimations::kMeleeAnimationSpeed);
  rig.run(test::kGunEquip / 2 + 0.1);
  EXPECT_FALSE(rig.inputs().meleeing);
  // The clip is played once more because the speed under test is the one set by a fresh play after
  // the swing.
  rig.animations(W::kPistol01).PlayEquipAnim();
  EXPECT_FLOAT_EQ(rig.clips(W::kPistol01).state("Equip")->speed, 1.f) << "normal speed once the swing is over";
}

TEST(WeaponAnimations, TheReloadUpgradeSpeedsTheClipAndShortensTheWait) {
  GunRig rig;
  auto& upgrades = rig.gun(W::kPistol01).addComponent<WeaponUpgrades>();
  // One step lets the component, added to a gun already in play, take part in a frame before it is
  // used.
  rig.run(1.0 / 60);
  upgrades.UpgradeWeaponInGame();
  upgrades.UpgradeWeaponInGame();
  WeaponAnimations& clips = rig.animations(W::kPistol01);
  // Two upgrades are expected to compound: a factor of 1.2 applied twice gives 1.44, and the
  // length is divided by the same number.
  EXPECT_NEAR(clips.ReloadAnimationSpeed(), 1.44f, 1e-5f);
  EXPECT_NEAR(clips.ReloadAnimationLength(), test::kGunReload / 1.44f, 1e-5f);

  WeaponAmmunition& ammo = rig.ammo(W::kPistol01);
  ammo.bulletsInClip = 3;
  rig.inputs().tryReload = true;
  rig.run(1.0 / 60);
  ASSERT_TRUE(ammo.Reloading());
  EXPECT_NEAR(rig.clips(W::kPistol01).state("Reload")->speed, 1.44f, 1e-5f);
  // The reload has run one step, so this stops about 0.08 s before the shortened wait is over, and
  // the next 0.1 s ends just after it.
  rig.run(test::kGunReload / 1.44 - 0.1);
  EXPECT_TRUE(ammo.Reloading());
  rig.run(0.1);
  EXPECT_FALSE(ammo.Reloading()) << "the wait is the clip's length at its new speed";
  EXPECT_FALSE(rig.clips(W::kPistol01).isPlaying("Reload")) << "and the clip ends with it";

  upgrades.ResetWeapon();
  EXPECT_FLOAT_EQ(clips.ReloadAnimationSpeed(), 1.f);
  EXPECT_FLOAT_EQ(clips.ReloadAnimationLength(), test::kGunReload);
}

TEST(WeaponEffects, TracersRunFromTheMuzzleToTheFirstHitForAShortWhile) {
  // No shot clip: it would move the muzzle away from the tracer's start.
  GunRig rig({.shotClip = false, .tracerRandomAmount = 1.f});
  // A tracerRandomAmount of 1 gives every pellet a tracer, so the single shot below does not
  // depend on chance.
  WeaponEffects& effects = rig.effects(W::kPistol01);
  render::LineRenderer& line = rig.tracer(W::kPistol01);
  EXPECT_EQ(line.transform().parent(), effects.muzzlePos) << "the tracer hangs at the muzzle";
  EXPECT_EQ(effects.muzzleFlash->transform().parent(), effects.muzzlePos);
  rig.inputs().triggerState = true;
  rig.run(1.0 / 60);
  rig.inputs().triggerState = false;
  ASSERT_TRUE(line.enabled());
  ASSERT_EQ(line.positionCount(), 2);
  // The recoil has kicked the muzzle by a few centimetres since.
  EXPECT_LT(glm::distance(line.getPosition(0), effects.muzzlePos->position()), 0.05f);
  EXPECT_NEAR(line.getPosition(1).z, test::kWallDistance, 1e-3f) << "it ends on the wall";
  // The extra 0.02 s is a little more than one 60 Hz step, which leaves room for the frame that
  // switches the line off.
  rig.run(effects.bulletTracerTime + 0.02);
  EXPECT_FALSE(line.enabled());
}

TEST(WeaponEffects, HowManyPelletsDrawATracer) {
  struct Case {
    float randomAmount;
    float hitDistance;
    double expectedShare;
  };
  // An amount of 3 draws about one pellet in three; 1 draws each one, and 0.5 can do no more than
  // that. In the last case the hit at 1.5 is nearer than the minimum distance of 2, so nothing is
  // drawn even though chance would allow it.
  for (const Case c : {Case{3.f, 10.f, 1.0 / 3}, Case{1.f, 10.f, 1.0}, Case{0.5f, 10.f, 1.0}, Case{1.f, 1.5f, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "tracerRandomAmount " << c.randomAmount << ", hit at " << c.hitDistance);
    GunRig rig({.tracerRandomAmount = c.randomAmount, .minTracerDist = 2.f});
    WeaponEffects& effects = rig.effects(W::kPistol01);
    render::LineRenderer& line = rig.tracer(W::kPistol01);
    const engine::Vec3 muzzle = effects.muzzlePos->position();
    constexpr int pellets = 600;
    int drawn = 0;
    for (int i = 0; i < pellets; ++i) {
      // Pellets are handed straight to the effects with no frames run in between, so nothing
      // switches the line off by itself. It is cleared by hand after each pellet, or one tracer
      // would be counted again for the pellets after it.
      effects.BulletHit({hitAt(muzzle + engine::Vec3{0.f, 0.f, c.hitDistance})});
      if (line.enabled()) ++drawn;
      line.setEnabled(false);
    }
    // For a share of 1/3 over 600 pellets the standard deviation is about 0.019, so 0.06 allows
    // roughly three of them. A smaller sample would need a wider tolerance.
    EXPECT_NEAR(drawn / static_cast<double>(pellets), c.expectedShare, 0.06);
  }
}

TEST(WeaponSounds, TheEmptyClickWaitsForTheLastOneToEnd) {
  GunRig rig;
  WeaponAmmunition& ammo = rig.ammo(W::kPistol01);
  // Clip and reserve are both emptied, so the held trigger has no round to fire or to load.
  ammo.bulletsInClip = 0;
  ammo.ammoLeft = 0;
  audio::AudioSource& click = rig.source(W::kPistol01, WeaponSounds::kNoAmmoSource);
  rig.inputs().triggerState = true;
  rig.run(1.0 / 60);
  ASSERT_TRUE(click.isPlaying());
  rig.run(0.05);
  EXPECT_TRUE(click.isPlaying());
  // About 0.067 s have passed since the trigger went down. A click restarted each frame would
  // never get beyond one step, about 0.017 s.
  EXPECT_GT(click.time(), 0.04f) << "held on, the click is not started again every frame";
  rig.run(test::kClickLength);
  EXPECT_TRUE(click.isPlaying()) << "a finished click is followed by the next";
  // One click length later the first click is over and the second is only as far in as the first
  // was before, about 0.067 s at most.
  EXPECT_LT(click.time(), 0.07f);
}

TEST(WeaponSounds, EachSourceGetsItsSound) {
  GunRig rig;
  WeaponSounds& sounds = rig.sounds(W::kPistol01);
  EXPECT_EQ(rig.source(W::kPistol01, WeaponSounds::kEquipSource).clip, sounds.equipSFX);
  EXPECT_EQ(rig.source(W::kPistol01, WeaponSounds::kShootSource).clip, sounds.shootSFX);
  EXPECT_EQ(rig.source(W::kPistol01, WeaponSounds::kReloadSource).clip, sounds.reloadSFX);
  EXPECT_EQ(rig.source(W::kPistol01, WeaponSounds::kNoAmmoSource).clip, sounds.noAmmoSFX);
  rig.controller().AddNewWeapon(&rig.gun(W::kSmg01));
  // Just past the pistol's unequip clip, when the SMG has begun to rise.
  rig.run(test::kGunUnequip + 0.05);
  EXPECT_TRUE(rig.source(W::kSmg01, WeaponSounds::kEquipSource).isPlaying()) << "raising a gun sounds";
  // The raising is waited out so that the switch is over before the reload is asked for.
  rig.run(test::kGunEquip);
  rig.ammo(W::kSmg01).bulletsInClip = 3;
  rig.inputs().tryReload = true;
  rig.run(1.0 / 60);
  EXPECT_TRUE(rig.source(W::kSmg01, WeaponSounds::kReloadSource).isPlaying());
}

// Peak of the absolute samples of a stereo capture between two times.
float peakBetween(const audio::AudioClip& clip, float from, float to) {
  float peak = 0.f;
  const auto first = static_cast<size_t>(from * static_cast<float>(clip.sampleRate()));
  // The end is clamped to the capture, so a window may reach past it. One that lies wholly outside
  // has no frames and yields 0, the same as silence.
  const auto last = std::min(clip.frames(), static_cast<size_t>(to * static_cast<float>(clip.sampleRate())));
  for (size_t f = first; f < last; ++f) peak = std::max(peak, std::abs(clip.sample(f, 0)));
  return peak;
}

TEST(WeaponSounds, ShotsAreHeardAndOverlap) {
  store::ScratchDir dir("shots");
  const std::filesystem::path file = dir.path() / "shots.wav";
  {
    // The rig lives in an inner scope, so it and its audio are gone before the file is read back.
    GunRig rig;
    ASSERT_EQ(audio::openAudioDevice(rig.ctx(), audio::DeviceKind::Loopback), audio::DeviceKind::Loopback);
    // The first gun's raising sound would otherwise spill into the stretch that has to be silent.
    rig.source(W::kPistol01, WeaponSounds::kEquipSource).stop();
    ASSERT_TRUE(audio::audioService(rig.ctx()).startCapture(file));
    rig.run(0.2);  // silence
    // Two shots 0.1 s apart (the pistol fires 600 a minute), each sound 0.3 s long.
    rig.inputs().triggerState = true;
    // At 0.1 s between shots, holding for 0.15 s fires at the start and once more at about 0.1 s;
    // a third would need 0.2 s. The 28 rounds left confirm that exactly two of 30 were used.
    rig.run(0.15);
    rig.inputs().triggerState = false;
    rig.run(0.6);
    EXPECT_EQ(rig.ammo(W::kPistol01).BulletsInClip(), 28);
    audio::audioService(rig.ctx()).stopCapture();
  }
  const audio::ClipPtr out = audio::loadWav(file);
  ASSERT_TRUE(out);
  // On the capture's clock the shots start at about 0.2 s and 0.3 s and last until about 0.5 s and
  // 0.6 s. The windows keep clear of those edges: before both, the first alone, the two together,
  // and after both, where the capture stops at about 0.95 s.
  const float silence = peakBetween(*out, 0.02f, 0.18f);
  const float first = peakBetween(*out, 0.21f, 0.29f);
  const float both = peakBetween(*out, 0.32f, 0.48f);
  const float after = peakBetween(*out, 0.9f, 1.0f);
  EXPECT_LT(silence, 0.01f);
  EXPECT_GT(first, 0.05f) << "a shot is audible";
  // Two equal sounds added in step peak at about twice one of them, while a second shot that
  // replaced the first would stay near the level of one; 1.8 tells the two apart.
  EXPECT_GT(both, first * 1.8f) << "the second shot plays over the first, not instead of it";
  EXPECT_LT(after, 0.01f) << "and both end";
}

}  // namespace
}  // namespace bh
