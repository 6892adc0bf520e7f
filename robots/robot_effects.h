#pragma once
// The robot's visual effects: oil splattered onto the surfaces around it on
// every hit, the sparks and pieces of a badly hurt robot, and the pieces,
// sparks and fireballs of its explosion.
#include "platform/engine/component.h"
#include "platform/physics/collision_matrix.h"

namespace bh::render {
class ParticleSystem;
}

namespace bh {

class RobotEffects : public engine::Component {
 public:
  render::ParticleSystem* sparks = nullptr;  // looping
  render::ParticleSystem* deathSparks = nullptr;
  render::ParticleSystem* fireball = nullptr;
  render::ParticleSystem* pieces = nullptr;
  int deathSparksAmount = 30;
  int fireballAmount = 2;
  int hurtPieces = 1;
  int deathPieces = 7;
  int oilSplatterAmount = 3;
  float oilSplatterRaycastDistance = 5.f;
  physics::LayerMask oilMask = 0;  // surfaces that take oil
  float oilSplatterDecalOffset = 0.05f;

  // Rays in random directions from one unit above the robot; a decal where
  // each one meets a surface, while the decal pool has some.
  void Splatter();
  void DeathEffect();
  void HurtEffect();
};

}  // namespace bh
