#pragma once
// On every gun: its four sounds on the gun's own sound sources, in their
// order: 0 equip, 1 shot, 2 reload, 3 empty click. Shots are one-shots on
// source 1, so rapid fire overlaps; the empty click never restarts itself.
#include <vector>

#include "platform/audio/clip.h"
#include "platform/engine/component.h"
#include "weapons/weapon_parts.h"

namespace bh::audio {
class AudioSource;
}

namespace bh {

class WeaponSounds : public engine::Component, public WeaponSoundsPart {
 public:
  static constexpr int kEquipSource = 0, kShootSource = 1, kReloadSource = 2, kNoAmmoSource = 3;
  static constexpr int kSourceCount = 4;

  std::vector<audio::AudioSource*> sources;  // on the gun object, on creation
  audio::ClipPtr equipSFX, shootSFX, reloadSFX, noAmmoSFX;
  float equipSFXVolume = 1.f;
  float shootSFXVolume = 1.f;
  float reloadSFXVolume = 1.f;
  float noAmmoSFXVolume = 1.f;

  void PlayEquipSFX();
  void PlayShootSFX() override;
  void PlayReloadSFX() override;
  void PlayNoAmmoSFX() override;

  void onCreate() override;
  void onEnable() override;

 private:
  audio::AudioSource* source(int index) const;
};

}  // namespace bh
