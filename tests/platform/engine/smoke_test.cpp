/*
 * Drives one counting component through three frames of a game context, then destroys its object
 * and checks that a Ref to the component turns empty after one more frame.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace bh::engine {
namespace {

struct Counter : Component {
  int updates = 0;
  void onUpdate() override { ++updates; }
};

TEST(EngineSmoke, ComponentUpdatesEveryFrameAndLeavesWithItsObject) {
  GameContext ctx("smoke");
  GameObject& go = ctx.createObject("Thing");
  Counter& counter = go.addComponent<Counter>();
  Ref<Counter> ref = makeRef(counter);
  ctx.step(3);
  EXPECT_EQ(counter.updates, 3);
  destroy(go);
  ctx.step();
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace bh::engine
