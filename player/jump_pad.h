#pragma once
// A scene trigger volume that launches the local player. Whatever collider
// stays in the volume (a robot too) plays the pad's sound and disarms it for
// `waitTime` seconds; only the local player is launched, along `dir` with
// `force`, without stick control for `time` seconds.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/trigger_listener.h"

namespace bh::audio {
class AudioSource;
}

namespace bh {

class JumpPad : public engine::Component, public physics::TriggerListener {
 public:
  audio::AudioSource* source = nullptr;  // same object, when first active
  bool canJump = true;
  float waitTime = 1.f;                  // seconds disarmed after firing
  engine::Vec3 dir{0.f, 1.f, 0.f};       // launch direction
  float force = 30.f;
  float time = 0.5f;                     // seconds without stick control

  void Enable() { canJump = true; }
  void Disable() { canJump = false; }

  void onStart() override;
  void onTriggerEnter(physics::Collider& other) override { fire(other); }
  void onTriggerStay(physics::Collider& other) override { fire(other); }

 private:
  void fire(physics::Collider& other);
};

}  // namespace bh
