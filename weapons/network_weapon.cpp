/*
 * Creation looks up the sound and the particle system once; FireWeapon then plays whichever exist,
 * so either may be missing.
 */
#include "weapons/network_weapon.h"

#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"

namespace bh {

void NetworkWeapon::onCreate() {
  source = getComponent<audio::AudioSource>();
  system = getComponentInChildren<render::ParticleSystem>(true);
}

void NetworkWeapon::FireWeapon() {
  if (source) source->play();
  if (system) system->play();
}

}  // namespace bh
