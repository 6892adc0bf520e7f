/*
 * Gives each of the gun's sounds its own audio source, chosen by position in the component list.
 * onCreate loads clips and volumes into the sources, and the play methods then only trigger them.
 * A missing source silences its sound.
 */
#include "weapons/weapon_sounds.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"

namespace bh {

void WeaponSounds::onCreate() {
  sources = getComponents<audio::AudioSource>();
  if (sources.size() < static_cast<size_t>(kSourceCount))
    log().error("{} has {} sound sources; a gun needs {} (equip, shot, reload, empty click)", name(), sources.size(),
                kSourceCount);
  // The order must match the source index constants. Volumes are copied once, so later changes to
  // these fields do not reach the sources.
  const std::pair<const audio::ClipPtr*, float> assigned[] = {
      {&equipSFX, equipSFXVolume}, {&shootSFX, shootSFXVolume}, {&reloadSFX, reloadSFXVolume}, {&noAmmoSFX, noAmmoSFXVolume}};
  for (int i = 0; i < kSourceCount; ++i) {
    if (audio::AudioSource* s = source(i)) {
      s->clip = *assigned[i].first;
      s->volume = assigned[i].second;
    }
  }
}

audio::AudioSource* WeaponSounds::source(int index) const {
  return index < static_cast<int>(sources.size()) ? sources[static_cast<size_t>(index)] : nullptr;
}

void WeaponSounds::onEnable() { PlayEquipSFX(); }

void WeaponSounds::PlayEquipSFX() {
  if (audio::AudioSource* s = source(kEquipSource)) s->play();
}

void WeaponSounds::PlayShootSFX() {
  // The clip is passed on each shot, so a gun without one stops here.
  if (!shootSFX) return;
  if (audio::AudioSource* s = source(kShootSource)) s->playOneShot(shootSFX);
}

void WeaponSounds::PlayReloadSFX() {
  if (audio::AudioSource* s = source(kReloadSource)) s->play();
}

void WeaponSounds::PlayNoAmmoSFX() {
  if (audio::AudioSource* s = source(kNoAmmoSource); s && !s->isPlaying()) s->play();
}

}  // namespace bh
