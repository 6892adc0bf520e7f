/*
 * Fires once per armed period: enter and stay both reach fire, which clears canJump until the
 * invoked timer restores it.
 */
#include "player/jump_pad.h"

#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "player/player_force_reciever.h"
#include "player/player_setup.h"

namespace bh {

void JumpPad::onStart() {
  source = getComponent<audio::AudioSource>();
  canJump = true;
}

void JumpPad::fire(physics::Collider& other) {
  if (!canJump) return;
  if (source) source->play();
  engine::GameObject& hit = other.gameObject();
  // PlayerSetup must sit on the collider's own object, while the force receiver may be on a child.
  if (auto* setup = hit.getComponent<PlayerSetup>(); setup && setup->isLocalPlayer)
    if (auto* receiver = hit.getComponentInChildren<PlayerForceReciever>()) receiver->AddImpact(dir, force, time);
  canJump = false;
  invoke([this] { Enable(); }, waitTime);
}

}  // namespace bh
