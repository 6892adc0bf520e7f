/*
 * Registers a context's input as a system on first use, and takes it off again when the input is
 * destroyed.
 */
#include "platform/input/context_input.h"

#include "platform/engine/context.h"

namespace bh::input {

ContextInput::~ContextInput() {
  if (context_) context_->removeSystem(this);
}

InputState& inputState(engine::GameContext& context) {
  ContextInput& input = context.state<ContextInput>();
  if (!input.context_) {
    input.context_ = &context;
    context.addSystem(&input);
  }
  return input.state();
}

}  // namespace bh::input
