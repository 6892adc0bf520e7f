#pragma once
// A weapon model on another player's remote body: plays a relayed shot's
// sound and muzzle particles.
#include "platform/engine/component.h"
#include "player/remote_weapon_link.h"

namespace bh::audio {
class AudioSource;
}
namespace bh::render {
class ParticleSystem;
}

namespace bh {

class NetworkWeapon : public engine::Component, public RemoteWeaponLink {
 public:
  audio::AudioSource* source = nullptr;    // same object, on creation
  render::ParticleSystem* system = nullptr;  // first one below, on creation

  void FireWeapon() override;

  void onCreate() override;
};

}  // namespace bh
