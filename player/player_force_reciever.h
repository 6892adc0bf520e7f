#pragma once
// Jump-pad launches for the local player, on the local rig. A launch adds
// an impulse velocity (never downwards) that moves the character capsule
// each fixed step and dies away at a rate of 5 per second; for the flying
// time the stick is ignored (Inputs.flying).
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh::physics {
class CharacterController;
}

namespace bh {

class PlayerForceReciever : public engine::Component {
 public:
  float mass = 3.f;
  engine::Vec3 impact{0.f};                           // current impulse velocity, units per second
  physics::CharacterController* character = nullptr;  // on a parent, when first active

  void AddImpact(engine::Vec3 dir, float force, float flyingTime);
  void NotFlying();

  void onStart() override;
  void onFixedUpdate() override;
  void onDestroy() override;

 private:
  int pendingLandings_ = 0;  // flying resets still scheduled
};

}  // namespace bh
