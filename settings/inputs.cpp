/*
 * Resets the match input by filling a default state with the values that survive and then
 * replacing the shared one, so a new field is cleared unless copied.
 */
#include "settings/inputs.h"

#include "platform/engine/context.h"

namespace bh {

Inputs::Shared& Inputs::shared(engine::GameContext& context) { return context.state<Shared>(); }

void Inputs::ClearMatchState(engine::GameContext& context) {
  Shared& s = shared(context);
  Shared cleared;
  cleared.vertical = s.vertical;
  cleared.horizontal = s.horizontal;
  cleared.mouseX = s.mouseX;
  cleared.mouseY = s.mouseY;
  cleared.flying = s.flying;
  s = std::move(cleared);
}

void Inputs::onEnable() { ClearMatchState(context()); }

}  // namespace bh
