#include "player/revive_input.h"

#include <limits>

#include "core/global.h"
#include "platform/engine/context.h"
#include "platform/input/bindings.h"
#include "platform/input/context_input.h"
#include "player/network_player_state.h"
#include "player/revive_controller.h"
#include "settings/inputs.h"

namespace bh {

ReviveInput::Shared& ReviveInput::shared(engine::GameContext& context) { return context.state<Shared>(); }

// The key counts only while the pointer is locked to the game, like the
// other desktop controls: an unlocked pointer belongs to menus and chat.
bool ReviveInput::held() const {
  // Tested first, so the shared flag counts even while the pointer is not locked.
  if (shared(context()).reviveHeld) return true;
  return Global::MouseLocked(context()) && input::inputState(context()).actionHeld(kReviveAction);
}

ReviveController* ReviveInput::candidate() const {
  ReviveController* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const engine::Vec3 here = transform().position();
  for (engine::GameObject* o : context().scenes().findGameObjectsWithTag(ReviveController::kDownedTag)) {
    auto* controller = o->getComponent<ReviveController>();
    if (!controller || controller->isMine() || !controller->bleedingOut || controller->gettingRevived) continue;
    const NetworkPlayerState* body = controller->networkPlayerState;
    if (!body || !body->localPlayerInRange) continue;
    const float d = engine::distance(here, o->transform().position());
    // The strict comparison keeps the first one found when two bodies are equally far away.
    if (d < bestDistance) {
      bestDistance = d;
      best = controller;
    }
  }
  return best;
}

void ReviveInput::onUpdate() {
  const bool isHeld = held() && !Inputs::shared(context()).localPlayerDowned;
  if (active_) {
    // The target's object goes when its player leaves the room.
    const NetworkPlayerState* body = target_ ? target_->networkPlayerState : nullptr;
    // A vanished target or body makes this false, and stop() copes with a target that is gone.
    const bool stillValid = target_ && target_->thisClientRevives && target_->bleedingOut && body && body->localPlayerInRange;
    if (!isHeld || !stillValid) stop();
  }
  // Walking up to a downed team-mate with the input already held starts too.
  if (isHeld && !active_) {
    if (ReviveController* next = candidate()) {
      next->RevivePlayer(true);
      // The start counts only if the controller took it; otherwise nothing is recorded here and
      // the next frame tries again while the input is held.
      if (next->thisClientRevives) {
        target_ = engine::makeRef(next);
        active_ = true;
        Inputs::shared(context()).localPlayerReviving = true;
      }
    }
  }
}

void ReviveInput::onDisable() { stop(); }

void ReviveInput::stop() {
  if (target_) {
    // A revive that has already ended has this flag cleared, so no stop is sent for it.
    if (target_->thisClientRevives) target_->RevivePlayer(false);
  }
  target_.reset();
  active_ = false;
  Inputs::shared(context()).localPlayerReviving = false;
}

}  // namespace bh
