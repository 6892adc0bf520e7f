/*
 * Registers the gun parts a player sees and hears, plus the remote body's shot effects, under the
 * names the data uses. Most keys copy straight into a member. Sounds and animation clips are both
 * given as text but handled differently: a sound path is resolved to a clip while the data is
 * read, whereas an animation clip is stored by name for later use. Bad values are reported through
 * the field context and leave the member as it was.
 */
#include "weapons/register_presentation.h"

#include <nlohmann/json.hpp>

#include "content/loader/component_registry.h"
#include "content/platform/data_values.h"
#include "platform/audio/context_audio.h"
#include "platform/render/animation.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "weapons/headbob.h"
#include "weapons/network_player_effects.h"
#include "weapons/weapon_aiming.h"
#include "weapons/weapon_crosshair.h"
#include "weapons/weapon_recoil.h"
#include "weapons/weapon_sway.h"
#include "weapons/weapon_animations.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_sounds.h"

namespace bh {

namespace {

using content::ComponentRegistry;
using content::FieldContext;
using content::Json;

// A sound by resource path. A client made without sounds has no clips at
// all and stays silent; a path its clips do not hold is an error.
void readSound(engine::Component& owner, audio::ClipPtr& out, const Json& v, FieldContext& ctx) {
  // Checked before the library, so a value of the wrong type is reported even on a client made
  // without sounds.
  if (!v.is_string()) return ctx.fieldError("a sound is a resource path");
  const std::string path = v.get<std::string>();
  const audio::ClipLibrary& clips = audio::audioService(owner.context()).clips();
  // The size test comes before the lookup because an empty library would fail every path. With no
  // clips the member is left untouched and nothing is reported; with even one clip loaded, a path
  // that is not found becomes an error.
  if (clips.size() == 0) return;
  if (audio::ClipPtr clip = clips.find(path))
    out = std::move(clip);
  else
    ctx.fieldError("no sound '" + path + "'");
}

// The component itself is handed on as the owner because the clip library is reached through its
// context, and at registration there is no component yet, only the member pointer the lambda
// copies.
template <class T>
void soundField(ComponentRegistry::TypeBuilder<T>& b, const char* name, audio::ClipPtr T::*member) {
  b.setter(name, [member](T& c, const Json& v, FieldContext& ctx) { readSound(c, c.*member, v, ctx); });
}

// A clip of the gun's Animation, by the name it has there.
void clipField(ComponentRegistry::TypeBuilder<WeaponAnimations>& b, const char* name,
               std::string WeaponAnimations::*clipName) {
  b.setter(name, [clipName](WeaponAnimations& c, const Json& v, FieldContext& ctx) {
    if (!v.is_string()) return ctx.fieldError("a clip is named by a text");
    // Only the text is stored; it is not looked up in the Animation here, so a name without a
    // matching clip is not reported at this point.
    c.*clipName = v.get<std::string>();
  });
}

void registerAiming(ComponentRegistry& registry) {
  // Each sight has three values here, an aiming offset, a zoom and an X offset, and
  // WeaponAiming::onCreate takes one such set according to the stored sight choice. The three
  // transforms come from data and may be null. The reticle, the sibling components, the camera and
  // the player have no key because WeaponAiming finds them itself on creation.
  registry.type<WeaponAiming>("WeaponAiming")
      .field("weaponSecondParent", &WeaponAiming::weaponSecondParent)
      .field("aimingPosObject", &WeaponAiming::aimingPosObject)
      .field("ammoUI", &WeaponAiming::ammoUI)
      .field("aimTime", &WeaponAiming::aimTime)
      .field("ironSightAimingOffset", &WeaponAiming::ironSightAimingOffset)
      .field("redDotSightAimingOffset", &WeaponAiming::redDotSightAimingOffset)
      .field("acogSightAimingOffset", &WeaponAiming::acogSightAimingOffset)
      .field("ironSightZoom", &WeaponAiming::ironSightZoom)
      .field("redDotSightZoom", &WeaponAiming::redDotSightZoom)
      .field("acogSightZoom", &WeaponAiming::acogSightZoom)
      .field("ironsightXOffset", &WeaponAiming::ironsightXOffset)
      .field("rdsXOffset", &WeaponAiming::rdsXOffset)
      .field("acogXOffset", &WeaponAiming::acogXOffset);

  auto recoil = registry.type<WeaponRecoil>("WeaponRecoil");
  recoil.field("weaponFirstParent", &WeaponRecoil::weaponFirstParent)
      .field("recoilRecoverTimeX", &WeaponRecoil::recoilRecoverTimeX)
      .field("recoilRecoverTimeY", &WeaponRecoil::recoilRecoverTimeY)
      .field("recoilRecoverTimeZ", &WeaponRecoil::recoilRecoverTimeZ)
      .field("recoilRotationRecoverTime", &WeaponRecoil::recoilRotationRecoverTime);
  // The 24 limits are float members of one class, so a single member pointer type covers them and
  // a table can replace a long chain. They are min and max pairs for X, Y and Z, for position and
  // for rotation, at the hip and when aiming: 2 x 3 x 2 x 2 = 24. Each string repeats its member's
  // name; a mismatched pair would still compile and fill the wrong limit, so change both together.
  const std::pair<const char*, float WeaponRecoil::*> ranges[] = {
      {"minRecoilAmountHipfireX", &WeaponRecoil::minRecoilAmountHipfireX},
      {"maxRecoilAmountHipfireX", &WeaponRecoil::maxRecoilAmountHipfireX},
      {"minRecoilAmountHipfireY", &WeaponRecoil::minRecoilAmountHipfireY},
      {"maxRecoilAmountHipfireY", &WeaponRecoil::maxRecoilAmountHipfireY},
      {"minRecoilAmountHipfireZ", &WeaponRecoil::minRecoilAmountHipfireZ},
      {"maxRecoilAmountHipfireZ", &WeaponRecoil::maxRecoilAmountHipfireZ},
      {"minRecoilRotationAmountHipfireX", &WeaponRecoil::minRecoilRotationAmountHipfireX},
      {"maxRecoilRotationAmountHipfireX", &WeaponRecoil::maxRecoilRotationAmountHipfireX},
      {"minRecoilRotationAmountHipfireY", &WeaponRecoil::minRecoilRotationAmountHipfireY},
      {"maxRecoilRotationAmountHipfireY", &WeaponRecoil::maxRecoilRotationAmountHipfireY},
      {"minRecoilRotationAmountHipfireZ", &WeaponRecoil::minRecoilRotationAmountHipfireZ},
      {"maxRecoilRotationAmountHipfireZ", &WeaponRecoil::maxRecoilRotationAmountHipfireZ},
      {"minRecoilAmountAimingX", &WeaponRecoil::minRecoilAmountAimingX},
      {"maxRecoilAmountAimingX", &WeaponRecoil::maxRecoilAmountAimingX},
      {"minRecoilAmountAimingY", &WeaponRecoil::minRecoilAmountAimingY},
      {"maxRecoilAmountAimingY", &WeaponRecoil::maxRecoilAmountAimingY},
      {"minRecoilAmountAimingZ", &WeaponRecoil::minRecoilAmountAimingZ},
      {"maxRecoilAmountAimingZ", &WeaponRecoil::maxRecoilAmountAimingZ},
      {"minRecoilRotationAmountAimingX", &WeaponRecoil::minRecoilRotationAmountAimingX},
      {"maxRecoilRotationAmountAimingX", &WeaponRecoil::maxRecoilRotationAmountAimingX},
      {"minRecoilRotationAmountAimingY", &WeaponRecoil::minRecoilRotationAmountAimingY},
      {"maxRecoilRotationAmountAimingY", &WeaponRecoil::maxRecoilRotationAmountAimingY},
      {"minRecoilRotationAmountAimingZ", &WeaponRecoil::minRecoilRotationAmountAimingZ},
      {"maxRecoilRotationAmountAimingZ", &WeaponRecoil::maxRecoilRotationAmountAimingZ},
  };
  // The names are string literals and outlive this function, so the pointers passed on stay valid
  // after the local table is gone.
  for (const auto& [name, member] : ranges) recoil.field(name, member);

  auto crosshair = registry.type<WeaponCrosshair>("WeaponCrosshair");
  crosshair.field("crosshairSize", &WeaponCrosshair::crosshairSize)
      .field("redValue", &WeaponCrosshair::redValue)
      .field("clearValue", &WeaponCrosshair::clearValue)
      .field("fullValue", &WeaponCrosshair::fullValue)
      .field("weaponCam", &WeaponCrosshair::weaponCam)
      .field("raycastDistance", &WeaponCrosshair::raycastDistance)
      .field("crosshairUpdatesPerSecond", &WeaponCrosshair::crosshairUpdatesPerSecond)
      .field("shrinkSpeed", &WeaponCrosshair::shrinkSpeed)
      .field("fadeSpeed", &WeaponCrosshair::fadeSpeed);
  // Written out here because the maskField helper in register.cpp sits in an unnamed namespace and
  // cannot be reached from this file.
  crosshair.setter("crosshairMask", [](WeaponCrosshair& c, const Json& v, FieldContext& ctx) {
    content::readLayerMask(v, c.crosshairMask, ctx);
  });

  registry.type<Headbob>("Headbob")
      .field("volume", &Headbob::volume)
      .field("headbobSpeed", &Headbob::headbobSpeed)
      .field("headbobAmountX", &Headbob::headbobAmountX)
      .field("headbobAmountY", &Headbob::headbobAmountY)
      .field("headbobAmountMultiplier", &Headbob::headbobAmountMultiplier)
      .field("eyeHeightRatio", &Headbob::eyeHeightRatio)
      .field("maxMovedPos", &Headbob::maxMovedPos)
      .field("headbobAimingMultiplier", &Headbob::headbobAimingMultiplier)
      .field("headbobHipfireMultiplier", &Headbob::headbobHipfireMultiplier);

  // WeaponCrosshair has a weaponCam key as well; each component holds its own reference, so data
  // has to set both where both are used.
  registry.type<WeaponSway>("WeaponSway")
      .field("weaponCam", &WeaponSway::weaponCam)
      .field("smoothRotation", &WeaponSway::smoothRotation)
      .field("tiltAngle", &WeaponSway::tiltAngle)
      .field("smoothPosition", &WeaponSway::smoothPosition)
      .field("positionOffset", &WeaponSway::positionOffset)
      .field("clampValue", &WeaponSway::clampValue)
      .field("tiltClampValue", &WeaponSway::tiltClampValue);
}

}  // namespace

// Called by registerWeaponsComponents, with the same registry as the other weapon classes. The
// builders for animations and sounds are kept in variables because clipField and soundField take
// them by reference.
void registerWeaponPresentationComponents(ComponentRegistry& registry) {
  registerAiming(registry);
  auto anims = registry.type<WeaponAnimations>("WeaponAnimations");
  anims.field("animationOnRoot", &WeaponAnimations::animationOnRoot)
      .field("reloadAnimationSpeed", &WeaponAnimations::reloadAnimationSpeed);
  // The key is shorter than the member: equipAnimation in the data fills equipAnimationName, and
  // the other three follow the same pattern.
  clipField(anims, "equipAnimation", &WeaponAnimations::equipAnimationName);
  clipField(anims, "unequipAnimation", &WeaponAnimations::unequipAnimationName);
  clipField(anims, "reloadAnimation", &WeaponAnimations::reloadAnimationName);
  clipField(anims, "shootAnimation", &WeaponAnimations::shootAnimationName);

  registry.type<WeaponEffects>("WeaponEffects")
      .field("useMuzzleFlash", &WeaponEffects::useMuzzleFlash)
      .field("useBulletTracer", &WeaponEffects::useBulletTracer)
      .field("useCartridge", &WeaponEffects::useCartridge)
      .field("muzzleFlash", &WeaponEffects::muzzleFlash)
      .field("bulletTracer", &WeaponEffects::bulletTracer)
      .field("bulletTracerTime", &WeaponEffects::bulletTracerTime)
      .field("minTracerDist", &WeaponEffects::minTracerDist)
      .field("tracerRandomAmount", &WeaponEffects::tracerRandomAmount);

  auto sounds = registry.type<WeaponSounds>("WeaponSounds");
  sounds.field("equipSFXVolume", &WeaponSounds::equipSFXVolume)
      .field("shootSFXVolume", &WeaponSounds::shootSFXVolume)
      .field("reloadSFXVolume", &WeaponSounds::reloadSFXVolume)
      .field("noAmmoSFXVolume", &WeaponSounds::noAmmoSFXVolume);
  // Each sound has two independent keys, a path and a volume. The path is resolved as the gun's
  // data is read, so the clip library has to be filled by then; an empty one is taken for a silent
  // client and the clip stays unset.
  soundField(sounds, "equipSFX", &WeaponSounds::equipSFX);
  soundField(sounds, "shootSFX", &WeaponSounds::shootSFX);
  soundField(sounds, "reloadSFX", &WeaponSounds::reloadSFX);
  soundField(sounds, "noAmmoSFX", &WeaponSounds::noAmmoSFX);

  // lr is optional in data: the component looks for a LineRenderer on its own object when it is
  // still null. The muzzle has no key because it is handed over at run time through MuzzlePos, as
  // the shown weapon changes.
  registry.type<NetworkPlayerEffects>("NetworkPlayerEffects")
      .field("lr", &NetworkPlayerEffects::lr)
      .field("minTracerDist", &NetworkPlayerEffects::minTracerDist)
      .field("bulletTracerTime", &NetworkPlayerEffects::bulletTracerTime);
}

}  // namespace bh
