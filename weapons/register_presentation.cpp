#include "weapons/register_presentation.h"

#include <nlohmann/json.hpp>

#include "content/loader/component_registry.h"
#include "platform/audio/context_audio.h"
#include "platform/render/animation.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "weapons/network_player_effects.h"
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
  if (!v.is_string()) return ctx.fieldError("a sound is a resource path");
  const std::string path = v.get<std::string>();
  const audio::ClipLibrary& clips = audio::audioService(owner.context()).clips();
  if (clips.size() == 0) return;
  if (audio::ClipPtr clip = clips.find(path))
    out = std::move(clip);
  else
    ctx.fieldError("no sound '" + path + "'");
}

template <class T>
void soundField(ComponentRegistry::TypeBuilder<T>& b, const char* name, audio::ClipPtr T::*member) {
  b.setter(name, [member](T& c, const Json& v, FieldContext& ctx) { readSound(c, c.*member, v, ctx); });
}

// A clip of the gun's Animation, by the name it has there.
void clipField(ComponentRegistry::TypeBuilder<WeaponAnimations>& b, const char* name,
               std::string WeaponAnimations::*clipName) {
  b.setter(name, [clipName](WeaponAnimations& c, const Json& v, FieldContext& ctx) {
    if (!v.is_string()) return ctx.fieldError("a clip is named by a text");
    c.*clipName = v.get<std::string>();
  });
}

}  // namespace

void registerWeaponPresentationComponents(ComponentRegistry& registry) {
  auto anims = registry.type<WeaponAnimations>("WeaponAnimations");
  anims.field("animationOnRoot", &WeaponAnimations::animationOnRoot)
      .field("reloadAnimationSpeed", &WeaponAnimations::reloadAnimationSpeed);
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
  soundField(sounds, "equipSFX", &WeaponSounds::equipSFX);
  soundField(sounds, "shootSFX", &WeaponSounds::shootSFX);
  soundField(sounds, "reloadSFX", &WeaponSounds::reloadSFX);
  soundField(sounds, "noAmmoSFX", &WeaponSounds::noAmmoSFX);

  registry.type<NetworkPlayerEffects>("NetworkPlayerEffects")
      .field("lr", &NetworkPlayerEffects::lr)
      .field("minTracerDist", &NetworkPlayerEffects::minTracerDist)
      .field("bulletTracerTime", &NetworkPlayerEffects::bulletTracerTime);
}

}  // namespace bh
