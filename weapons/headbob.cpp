/*
 * Turns the distance its node travels into a counter that drives both the sway and the footsteps,
 * so the bob freezes when movement stops.
 */
#include "weapons/headbob.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine/context.h"

namespace bh {

void Headbob::onStart() {
  t = &transform();
  source = getComponent<audio::AudioSource>();
  if (source) source->volume = volume;
  lastPos = t->position();
  headbobAmountX *= headbobAmountMultiplier;
  headbobAmountY *= headbobAmountMultiplier;
}

void Headbob::onUpdate() {
  if (!t) return;
  const engine::Vec3 now = t->position();
  // Caps a sudden jump: at speed 1 and limit 0.18, moving 5 units adds only 0.18.
  const float step = engine::clamp(glm::distance(lastPos, now) * headbobSpeed, 0.f, headbobSpeed * maxMovedPos);
  headbobStepCounter += step;
  if (headbobStepCounter >= f) {
    f = headbobStepCounter + 3.5f;
    if (source && source->isActiveAndEnabled()) source->play();
  }
  const float c = headbobStepCounter;
  const float m = headbobAimingNotAimingMultiplier;
  const float s = t->localScale().y;
  t->setLocalPosition({std::sin(c) * headbobAmountX * m,
                       s * eyeHeightRatio - 0.5f * s - m * headbobAmountY * std::cos(2.f * c), 0.f});
  // Read after the bob is applied, so the next frame does not count this node's own sway as
  // walking.
  lastPos = t->position();
}

void Headbob::SwitchAiming(bool aiming) {
  headbobAimingNotAimingMultiplier = aiming ? headbobAimingMultiplier : headbobHipfireMultiplier;
}

}  // namespace bh
