/*
 * Checks calls that a component schedules for later, once or repeating, against simulated time.
 * The tests schedule callbacks that count their own runs, move the clock with advance or step, and
 * compare the counts. They also cover cancelling from outside and from inside a callback, an
 * inactive object, and a destroyed component.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace bh::engine {
namespace {

struct CallHost : Component {};

struct DelayedCallTest : ::testing::Test {
  // Order matters: go is made from ctx and host from go, and members are initialised top to
  // bottom.
  GameContext ctx;
  GameObject& go = ctx.createObject("Host");
  CallHost& host = go.addComponent<CallHost>();
};

TEST_F(DelayedCallTest, InvokeRunsOnceAfterTheDelay) {
  int calls = 0;
  double at = -1;
  CallHandle h = host.invoke(
      [&] {
        ++calls;
        at = ctx.clock().time;
      },
      0.5f);
  EXPECT_TRUE(host.isInvoking(h));
  ctx.advance(0.4f, 0.1f);
  EXPECT_EQ(calls, 0);
  ctx.advance(1.f, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(at, 0.5, 1e-6);
  EXPECT_FALSE(host.isInvoking(h));
  EXPECT_FALSE(host.isInvoking());
}

TEST_F(DelayedCallTest, RepeatingCallKeepsItsRateAtAnyFrameRate) {
  for (float fps : {20.f, 30.f, 60.f, 144.f}) {
    GameContext local;
    auto& h = local.createObject().addComponent<CallHost>();
    int calls = 0;
    // At 144 fps an interval lasts 14.4 frames. Timing the next call from the frame that ran the
    // last one would round that up to 15 and fall short of 11 calls.
    h.invokeRepeating([&] { ++calls; }, 0.f, 0.1f);
    local.advance(1.f, 1.f / fps);
    EXPECT_EQ(calls, 11) << fps << " fps: at 0, 0.1, ..., 1.0 s";
  }
}

TEST_F(DelayedCallTest, RepeatZeroRunsEveryFrame) {
  int calls = 0;
  host.invokeRepeating([&] { ++calls; }, 0.f, 0.f);
  ctx.step(5);
  EXPECT_EQ(calls, 5);
}

TEST_F(DelayedCallTest, CancelBeforeAndFromInside) {
  int a = 0, b = 0;
  CallHandle ha = host.invoke([&] { ++a; }, 0.2f);
  // Declared first because the callback captures hb by reference and reads it only when it runs,
  // after the assignment.
  CallHandle hb{};
  hb = host.invokeRepeating(
      [&] {
        if (++b == 3) host.cancelInvoke(hb);
      },
      0.f, 0.1f);
  host.cancelInvoke(ha);
  ctx.advance(2.f, 0.05f);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(ctx.delayedCalls().count(), 0u);
}

TEST_F(DelayedCallTest, CallsGoOnWhileInactiveAndEndWithTheComponent) {
  int calls = 0;
  host.invokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
  go.setActive(false);
  ctx.advance(0.5f, 0.05f);
  EXPECT_EQ(calls, 5);
  destroy(host);
  ctx.advance(0.5f, 0.05f);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(ctx.delayedCalls().count(), 0u);
}

TEST_F(DelayedCallTest, CancelAllAndCallsScheduledByCalls) {
  int outer = 0, inner = 0;
  host.invoke(
      [&] {
        ++outer;
        host.invoke([&] { ++inner; }, 0.f);  // runs in the next pass, not this one
        EXPECT_EQ(inner, 0);
      },
      0.f);
  host.invokeRepeating([] {}, 1.f, 1.f);
  ctx.step(1);
  EXPECT_EQ(outer, 1);
  ctx.step(1);
  EXPECT_EQ(inner, 1);
  EXPECT_TRUE(host.isInvoking());
  host.cancelAllInvokes();
  EXPECT_FALSE(host.isInvoking());
}

}  // namespace
}  // namespace bh::engine
