/*
 * Builds a local first-person rig whose guns are put together in code instead of being loaded from
 * content. The constructor opens the stores, saves the options as preferences, registers a
 * template for each weapon path, adds the object pool and the wall, and only then adds the player
 * rig, which needs all of these. It then runs past the first equip clip, so a test starts with a
 * weapon in hand. The accessors look parts up afresh on each call and dereference them unchecked,
 * so a slot must hold a weapon that has the part.
 */
#include "tests/weapons/gun_rig.h"

#include <string>
#include <vector>

#include "core/client_stores.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "core/local_object_pooler.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/physics/collider.h"
#include "platform/render/animation.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "settings/settings_list.h"
#include "tests/weapons/weapon_rig.h"
#include "weapons/headbob.h"
#include "weapons/melee_controller.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_aiming.h"
#include "weapons/weapon_animations.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_crosshair.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_recoil.h"
#include "weapons/weapon_shoot.h"
#include "weapons/weapon_sounds.h"

namespace bh::test {

namespace {

// A steady level rather than a wave: overlapping copies add up whatever
// their offset.
audio::ClipPtr tone(const char* name, float seconds, float amplitude) {
  constexpr int rate = 44100;
  return audio::makeClip(name, std::vector<float>(static_cast<size_t>(seconds * rate), amplitude), 1, rate);
}

// The path runs from the gun's root, where the Animation sits, and must match the node names made
// in buildGun; a renamed node would no longer be moved by the clips.
constexpr const char* kModelPath = "Bob/Aim/Recoil/Model";

// A clip moving "Model" from `from` to `to` over `length` seconds.
render::AnimationClipPtr moveClip(const char* name, float length, engine::Vec3 from, engine::Vec3 to) {
  auto clip = std::make_shared<render::AnimationClip>(name);
  clip->addPositionKey(kModelPath, 0.f, from);
  clip->addPositionKey(kModelPath, length, to);
  return clip;
}

// Head bob, aiming, recoil and clips each have a node of their own, one inside the other, so their
// movements add up instead of overwriting each other.
void buildGun(engine::GameObject& root, const std::string& sku, const GunOptions& options) {
  engine::GameContext& ctx = root.context();
  auto& builder = root.addComponent<WeaponBuilder>();
  builder.weaponName = sku;
  // All the sights share one empty template, which the constructor registers; only the choice of
  // sight matters here, not its looks.
  builder.ironSight = builder.redDotSight = builder.acogSight = "Test/Sight";
  engine::GameObject& bob = ctx.createObject("Bob", &root.transform());
  engine::GameObject& aim = ctx.createObject("Aim", &bob.transform());
  aim.transform().setLocalPosition(kGunHip);
  // A sibling of Aim under Bob: it shares Aim's parent space and sways with it, but stays put when
  // Aim moves towards it.
  engine::GameObject& aimPos = ctx.createObject("AimPos", &bob.transform());
  aimPos.transform().setLocalPosition(kGunAimPos);
  engine::GameObject& recoil = ctx.createObject("Recoil", &aim.transform());
  engine::GameObject& model = ctx.createObject("Model", &recoil.transform());
  model.transform().setLocalPosition(kGunModel);
  // The muzzle and the reticle hang below Model, so they follow the clips and the recoil as well
  // as the aiming.
  engine::GameObject& muzzle = ctx.createObject("MuzzlePos", &model.transform());
  muzzle.transform().setLocalPosition({0.f, 0.f, 0.3f});
  engine::GameObject& reticle = ctx.createObject("ReticlePos", &model.transform());
  reticle.transform().setLocalPosition(kGunReticle);
  engine::GameObject& flash = ctx.createObject("Flash", &root.transform());
  auto& particles = flash.addComponent<render::ParticleSystem>();
  // The flash neither starts by itself nor loops, so a particle seen in a test comes from a shot.
  particles.settings.playOnAwake = false;
  particles.settings.looping = false;
  engine::GameObject& tracerObject = ctx.createObject("Tracer", &root.transform());
  auto& line = tracerObject.addComponent<render::LineRenderer>();
  line.setEnabled(false);

  auto& anim = root.addComponent<render::Animation>();
  // Nothing plays on its own, so playing() reports only clips that the weapon code started.
  anim.playAutomatically = false;
  auto& clips = root.addComponent<WeaponAnimations>();
  clips.animationOnRoot = &anim;
  // Low is 0.3 below the hip pose, y -0.42 against -0.12. Equip ends where unequip begins, so the
  // model does not jump between them.
  const engine::Vec3 low = kGunModel + engine::Vec3{0.f, -0.3f, 0.f}, hip = kGunModel;
  clips.equipAnimation = moveClip("Equip", kGunEquip, low, hip);
  clips.unequipAnimation = moveClip("Unequip", kGunUnequip, hip, low);
  // The reload dips to the low pose at 0.6 s, half of its 1.2 s, and is back at the hip at the
  // end. Without the option reloadAnimation stays unset, for tests of a gun that has no such clip.
  if (options.reloadClip) {
    auto reload = std::make_shared<render::AnimationClip>("Reload");
    reload->addPositionKey(kModelPath, 0.f, hip);
    reload->addPositionKey(kModelPath, kGunReload / 2, low);
    reload->addPositionKey(kModelPath, kGunReload, hip);
    clips.reloadAnimation = reload;
  }
  // The shot clip starts 0.03 behind the hip pose and glides back to it in 0.1 s.
  if (options.shotClip) clips.shootAnimation = moveClip("Shoot", kGunShot, hip + engine::Vec3{0.f, 0.f, -0.03f}, hip);

  // The sources are in place before WeaponSounds joins them, and source() picks one of them by its
  // index.
  for (int i = 0; i < WeaponSounds::kSourceCount; ++i) root.addComponent<audio::AudioSource>();
  auto& sounds = root.addComponent<WeaponSounds>();
  sounds.equipSFX = tone("equip", 0.2f, 0.1f);
  sounds.shootSFX = tone("shot", kShotSoundLength, 0.2f);
  sounds.reloadSFX = tone("reload", 0.5f, 0.1f);
  sounds.noAmmoSFX = tone("click", kClickLength, 0.1f);

  auto& effects = root.addComponent<WeaponEffects>();
  effects.muzzleFlash = &particles;
  effects.bulletTracer = &line;
  effects.tracerRandomAmount = options.tracerRandomAmount;
  effects.minTracerDist = options.minTracerDist;

  auto& ammo = root.addComponent<WeaponAmmunition>();
  ammo.clipSize = 30;
  ammo.maxAmmo = 90;
  auto& shoot = root.addComponent<WeaponShoot>();
  // With no spread at the hip or when aiming, each shot goes straight and its hit point can be
  // predicted.
  shoot.hipfireSpread = 0.f;
  shoot.aimingSpread = 0.f;
  shoot.rateoffFire = 600.f;
  // Bullets hit only the wall's layer, while the crosshair below looks only for the robot layer,
  // so the wall ahead does not count as a target for it.
  shoot.bulletMask = physics::layerMask({kGunWallLayer});

  auto& aiming = root.addComponent<WeaponAiming>();
  aiming.weaponSecondParent = &aim.transform();
  aiming.aimingPosObject = &aimPos.transform();
  root.addComponent<WeaponRecoil>().weaponFirstParent = &recoil.transform();
  auto& crosshair = root.addComponent<WeaponCrosshair>();
  crosshair.crosshairMask = physics::layerMask({kGunRobotLayer});
  crosshair.crosshairSize = 24.f;
  crosshair.crosshairUpdatesPerSecond = 10.f;
  // The step sound's source sits on Bob, not on the root, so it does not shift the indices that
  // source() uses.
  bob.addComponent<audio::AudioSource>().clip = tone("step", 0.1f, 0.1f);
  // Centred on the node's start, and a centimetre of bob as in the templates.
  auto& headbob = bob.addComponent<Headbob>();
  headbob.eyeHeightRatio = 0.5f;
  headbob.headbobAmountMultiplier = 0.01f;
}

void buildMelee(engine::GameObject& root) {
  root.addComponent<audio::AudioSource>();
  auto& melee = root.addComponent<MeleeController>();
  // There are no swing clips here, so the length of an attack is given directly.
  melee.animationLength = kMeleeLength;
  melee.meleeMask = physics::layerMask({kGunWallLayer});
}

}  // namespace

GunRig::GunRig(GunOptions options) {
  // Capture begins before anything else is set up, so complaints during the rig's construction are
  // in log() too.
  log_ = std::make_unique<engine::CapturedLog>(ctx_.log());
  ctx_.log().setEcho(false);
  openClientStores(ctx_, dir_.path());
  UPlayerPrefs::SetBool(ctx_, SettingsList::field_of_view_ads_scaling_key, options.fovScaling);
  ctx_.templates().add("Test/Sight", [](engine::GameObject&) {});
  for (std::string_view path : WeaponContainer::WEAPON_PATHS) {
    // The part after the slash makes the id: "Weapons/PISTOL_01" becomes "WEAPON_PISTOL_01". The
    // stored sight is keyed by it, and has to be there before the gun is built.
    const std::string sku = "WEAPON_" + std::string(path.substr(path.find('/') + 1));
    UPlayerPrefs::SetInt(ctx_, List::sightKey(sku), options.sight);
    if (List::isMelee(sku))
      ctx_.templates().add(std::string(path), [](engine::GameObject& root) { buildMelee(root); });
    else
      ctx_.templates().add(std::string(path),
                           [sku, options](engine::GameObject& root) { buildGun(root, sku, options); });
  }
  ctx_.templates().add("Test/BulletHole", [](engine::GameObject&) {});
  ctx_.templates().add("Test/HitEffect", [](engine::GameObject&) {});
  addObjectPool(ctx_);
  // The box is 1 deep with its centre at 10.5, so its near face is at 10, exactly kWallDistance
  // from the eye.
  addBox(ctx_, "Env", kGunWallLayer, {0.f, kEyeHeight, kWallDistance + 0.5f}, {20.f, 20.f, 1.f});
  addRig(ctx_);
  // The first pistol is raised.
  run(kGunEquip + 0.1);
}

// Members go in reverse order: the captured log before the context it listens to, and the scratch
// directory last, after the stores opened in it.
GunRig::~GunRig() = default;

WeaponController& GunRig::controller() {
  return *ctx_.scenes().findWithTag("LocalPlayer")->getComponent<WeaponController>();
}
engine::GameObject& GunRig::gun(int slot) { return *WeaponContainer::weapon(ctx_, slot); }
render::Animation& GunRig::clips(int slot) { return *gun(slot).getComponent<render::Animation>(); }
WeaponAnimations& GunRig::animations(int slot) { return *gun(slot).getComponent<WeaponAnimations>(); }
WeaponEffects& GunRig::effects(int slot) { return *gun(slot).getComponent<WeaponEffects>(); }
WeaponSounds& GunRig::sounds(int slot) { return *gun(slot).getComponent<WeaponSounds>(); }
WeaponAmmunition& GunRig::ammo(int slot) { return *gun(slot).getComponent<WeaponAmmunition>(); }
WeaponShoot& GunRig::shoot(int slot) { return *gun(slot).getComponent<WeaponShoot>(); }
audio::AudioSource& GunRig::source(int slot, int index) {
  // Unlike the other accessors this one checks its index: at() throws if there is no such source.
  return *gun(slot).getComponents<audio::AudioSource>().at(static_cast<size_t>(index));
}
engine::Transform& GunRig::node(int slot, const char* path) { return *gun(slot).transform().find(path); }
// The line is on the Tracer child, and passing true finds it even while that object is inactive.
render::LineRenderer& GunRig::tracer(int slot) { return *gun(slot).getComponentInChildren<render::LineRenderer>(true); }

// Returns the first playing state; if two clips play at once, the other is not reported.
std::string GunRig::playing(int slot) {
  for (const render::AnimationState& s : clips(slot).states())
    if (s.playing) return s.name;
  return "";
}

}  // namespace bh::test
