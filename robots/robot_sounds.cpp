/*
 * Plays and stops a robot's sounds by looking up a fixed slot in the list of audio sources that
 * onCreate() collects, so calls made before it find no source and do nothing.
 */
#include "robots/robot_sounds.h"

#include "platform/audio/audio_source.h"

namespace bh {

void RobotSounds::onCreate() { sources = getComponents<audio::AudioSource>(); }

audio::AudioSource* RobotSounds::source(Slot slot) const {
  const auto i = static_cast<size_t>(slot);
  // With three sources, indexes 0 to 2 resolve, and kExplosion (3) gives null.
  return i < sources.size() ? sources[i] : nullptr;
}

void RobotSounds::PlayHitSound() {
  if (auto* s = source(kHit)) s->play();
}

void RobotSounds::PlayAttackSound() {
  if (auto* s = source(kAttack)) s->play();
}

void RobotSounds::PlaySparksSound() {
  if (auto* s = source(kSparks); s && !s->isPlaying()) s->play();
}

void RobotSounds::StopSparksSound() {
  if (auto* s = source(kSparks)) s->stop();
}

void RobotSounds::StopBaseSound() {
  if (auto* s = source(kBase)) s->stop();
}

void RobotSounds::PlayExplosionSound() {
  if (auto* s = source(kExplosion)) s->play();
}

}  // namespace bh
