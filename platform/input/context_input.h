#pragma once
// The raw input of one game context, kept in its class-wide state. The
// window hands it every SDL event it polls (InputState::handleEvent); after
// each frame (the systems' afterFrame hook) the "this frame" facts end, so
// game code reads them during the frame's updates.
#include "platform/engine/system.h"
#include "platform/input/input_state.h"

namespace bh::engine {
class GameContext;
}

namespace bh::input {

class ContextInput final : public engine::System {
 public:
  ContextInput() = default;
  ~ContextInput() override;
  ContextInput(const ContextInput&) = delete;
  ContextInput& operator=(const ContextInput&) = delete;

  InputState& state() { return state_; }
  void afterFrame() override { state_.endFrame(); }

 private:
  friend InputState& inputState(engine::GameContext& context);
  engine::GameContext* context_ = nullptr;
  InputState state_;
};

// The context's input state, set up on first use.
InputState& inputState(engine::GameContext& context);

}  // namespace bh::input
