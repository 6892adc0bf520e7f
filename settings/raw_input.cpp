/*
 * Gives each client one input holder, which joins the client's systems on first use and leaves
 * them when destroyed.
 */
#include "settings/raw_input.h"

#include "platform/engine/context.h"

namespace bh {

RawInput::~RawInput() {
  if (context_) context_->removeSystem(this);
}

RawInput& RawInput::of(engine::GameContext& context) {
  RawInput& raw = context.state<RawInput>();
  // The null pointer marks first use, so the system is added once.
  if (!raw.context_) {
    raw.context_ = &context;
    context.addSystem(&raw);
  }
  return raw;
}

void RawInput::afterFrame() {
  if (!external_) own_.endFrame();
}

}  // namespace bh
