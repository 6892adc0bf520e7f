#pragma once
// The shared input state and a few facts about the local player, one copy
// per client. The touch controls (UIInputs), the desktop controls
// (DesktopInputs) and later bots write it; the player, weapon, economy and
// HUD components read it. Button flags are held states; the try* flags are
// one-shot requests that their consumer clears when it acts on one, so
// presses before that merge into one request.
//
// An Inputs component carries no state of its own: enabling one (once per
// match scene) clears the per-match facts and the button flags, while the
// stick and look axes and `flying` keep their values.
#include "core/input_state.h"
#include "platform/engine/component.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class Inputs : public engine::Component {
 public:
  // The state itself is declared in core/, below every layer that reads it.
  using Shared = InputState;
  static Shared& shared(engine::GameContext& context);

  // Clears everything but the four axes and `flying`.
  static void ClearMatchState(engine::GameContext& context);

  void onEnable() override;
};

}  // namespace bh
