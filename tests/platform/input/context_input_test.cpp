// Input in a game context: the frame transitions follow the context's frames.
#include "platform/input/context_input.h"

#include <gtest/gtest.h>

#include "platform/engine/context.h"
#include "tests/platform/input/sdl_events.h"

namespace bh::input {
namespace {

// A component reading input in its update, as game code does.
struct ReloadWatcher : engine::Component {
  int presses = 0;
  void onUpdate() override {
    if (inputState(context()).actionDown(actions::kReload)) ++presses;
  }
};

TEST(ContextInput, DownThisFrameLastsExactlyOneFrameOfTheContext) {
  engine::GameContext ctx;
  ReloadWatcher& watcher = ctx.createObject("Player").addComponent<ReloadWatcher>();
  InputState& in = inputState(ctx);
  EXPECT_EQ(&in, &inputState(ctx));
  ctx.step();
  in.handleEvent(test::keyEvent(SDL_SCANCODE_R, true));  // the window polls between frames
  ctx.step(5);
  EXPECT_EQ(watcher.presses, 1);
  EXPECT_TRUE(in.keyHeld(Key::R));
  in.handleEvent(test::keyEvent(SDL_SCANCODE_R, false));
  in.handleEvent(test::keyEvent(SDL_SCANCODE_R, true));
  ctx.step();
  EXPECT_EQ(watcher.presses, 2);

  engine::GameContext other;
  EXPECT_FALSE(inputState(other).keyHeld(Key::R));  // input belongs to one context
}

}  // namespace
}  // namespace bh::input
