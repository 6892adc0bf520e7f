#include "player/player_force_reciever.h"

#include <cmath>

#include "platform/engine/context.h"
#include "platform/physics/character_controller.h"
#include "settings/inputs.h"

namespace bh {

void PlayerForceReciever::onStart() {
  character = getComponentInParent<physics::CharacterController>(true);
  if (!character) log().error("PlayerForceReciever on \"{}\" found no character controller", name());
}

void PlayerForceReciever::AddImpact(engine::Vec3 dir, float force, float flyingTime) {
  Inputs::shared(context()).flying = true;
  ++pendingLandings_;
  invoke(
      [this] {
        --pendingLandings_;
        NotFlying();
      },
      flyingTime);
  dir = engine::normalized(dir);
  dir.y = std::fabs(dir.y);
  dir = engine::normalized(dir);
  impact += dir * force / mass;
}

void PlayerForceReciever::NotFlying() { Inputs::shared(context()).flying = false; }

void PlayerForceReciever::onFixedUpdate() {
  const float step = clock().fixedDeltaTime;
  if (character && engine::magnitude(impact) > 0.2f) character->move(impact * step);
  impact = impact + (engine::kZero - impact) * engine::clamp(step * 5.f, 0.f, 1.f);
}

// Destroyed in flight (bled out, scene left): the pending reset dies with
// this component, so the next player would otherwise never walk again.
void PlayerForceReciever::onDestroy() {
  if (pendingLandings_ > 0) NotFlying();
  pendingLandings_ = 0;
}

}  // namespace bh
