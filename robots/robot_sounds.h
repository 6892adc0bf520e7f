#pragma once
// The robot's sounds, by the position of the sound source on the robot's
// root object (in component order): 0 the base running loop, 1 the attack,
// 2 the sparks loop of a badly hurt robot, 3 the explosion, 4 a hit. Each
// operation does nothing when its source is missing.
#include <vector>

#include "platform/engine/component.h"

namespace bh::audio {
class AudioSource;
}

namespace bh {

class RobotSounds : public engine::Component {
 public:
  enum Slot { kBase = 0, kAttack = 1, kSparks = 2, kExplosion = 3, kHit = 4 };

  // All sound sources of the robot in their component order, found on creation.
  std::vector<audio::AudioSource*> sources;

  void PlayHitSound();
  void PlayAttackSound();
  // Starts the sparks loop unless it is playing already.
  void PlaySparksSound();
  void StopSparksSound();
  void StopBaseSound();
  void PlayExplosionSound();

  void onCreate() override;

 private:
  audio::AudioSource* source(Slot slot) const;
};

}  // namespace bh
