#pragma once
// What a player's network character needs of the remote body's shot
// effects: the tracer and impact of a relayed shot. The remote body's
// effects component implements this; the character finds it beside the
// remote body's NetworkPlayerState. It may be missing: the shot is then
// still played by the body's weapon.
#include "platform/engine/math.h"

namespace bh::engine {
class Transform;
}

namespace bh {

class PlayerShotEffectsLink {
 public:
  virtual ~PlayerShotEffectsLink() = default;
  virtual void NetworkPlayerHit(engine::Vec3 hitPoint, engine::Vec3 hitNormal) = 0;
  // Where the tracer starts: the muzzle of the weapon model the body shows
  // (null: no tracer).
  virtual void MuzzlePos(engine::Transform* /*muzzle*/) {}
};

}  // namespace bh
