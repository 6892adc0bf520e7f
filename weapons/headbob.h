#pragma once
// On a gun (or a node below it): bobs its node with the distance the
// player walks, a sideways swing and a vertical double-rate dip, and plays
// a footstep every 3.5 units of the step counter. Aiming damps the bob.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh::audio {
class AudioSource;
}

namespace bh {

class Headbob : public engine::Component {
 public:
  engine::Transform* t = nullptr;          // own node, when first active
  audio::AudioSource* source = nullptr;    // footsteps, same object
  float volume = 0.02f;
  float headbobSpeed = 1.f;
  float headbobStepCounter = 0.f;
  float headbobAmountX = 1.f;
  float headbobAmountY = 1.f;
  float headbobAmountMultiplier = 0.1f;
  float eyeHeightRatio = 0.9f;
  engine::Vec3 lastPos{0.f};
  float maxMovedPos = 0.18f;               // most counted per frame, at speed 1
  float headbobAimingMultiplier = 0.05f;
  float headbobHipfireMultiplier = 1.f;
  float headbobAimingNotAimingMultiplier = 1.f;  // the one in force
  float f = 2.f;                           // step counter value of the next footstep

  void SwitchAiming(bool aiming);

  void onStart() override;
  void onUpdate() override;
};

}  // namespace bh
