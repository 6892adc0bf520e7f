#pragma once
// Where game components of a client find its raw keyboard, mouse and touch
// input. The window layer hands over the InputState it fills from SDL
// (use()); it pumps the events before each frame and ends the input frame
// after it. Until then (headless runs, tests) the client has an input state
// of its own that nobody feeds except tests, whose frame ends with every
// engine frame.
#include "platform/engine/system.h"
#include "platform/input/input_state.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class RawInput final : public engine::System {
 public:
  RawInput() = default;
  ~RawInput() override;
  RawInput(const RawInput&) = delete;
  RawInput& operator=(const RawInput&) = delete;

  // Class-wide state of a client.
  static RawInput& of(engine::GameContext& context);

  // The window's input state while one is handed over, else the own one.
  input::InputState& state() { return external_ ? *external_ : own_; }
  // Not owned; nullptr goes back to the own state.
  void use(input::InputState* external) { external_ = external; }
  bool external() const { return external_ != nullptr; }
  input::InputState& own() { return own_; }

  // Ends the own state's input frame after every engine frame.
  void afterFrame() override;

 private:
  engine::GameContext* context_ = nullptr;
  input::InputState own_;
  input::InputState* external_ = nullptr;
};

}  // namespace bh
