/*
 * Runs coroutines on a component and checks when they resume, how they nest and what ends them.
 * startRoutine runs a body up to its first wait; after that the frames and fixed steps of the game
 * context drive it on. The tests record progress in locals, advance the context by hand and
 * compare. Sentinel objects inside the coroutines show when their frames are freed, at a normal
 * end as well as on a stop, a deactivation or the destruction of the owner.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

namespace bh::engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;

struct Host : Component {};

// Counts how many of its kind are alive, to see coroutine frames freed.
struct Sentinel {
  int* alive;
  explicit Sentinel(int* a) : alive(a) { ++*alive; }
  ~Sentinel() { --*alive; }
};

// The members initialise in this order: the context must exist before the object, and the object
// before its component.
struct RoutineTest : ::testing::Test {
  GameContext ctx;
  GameObject& go = ctx.createObject("Host");
  Host& host = go.addComponent<Host>();
};

Routine waitThenMark(float seconds, int* frameSeen, const Clock* clock) {
  co_await waitSeconds(seconds);
  *frameSeen = static_cast<int>(clock->frameCount);
}

TEST_F(RoutineTest, WaitSecondsResumesAtTheFirstFrameThatReachesTheTime) {
  struct Case {
    float wait, frameDt;
    int expectedFrame;  // counted from the frame that started the routine (frame 0)
  } cases[] = {
      {2.f, 1.f / 60.f, 120}, {0.5f, 0.1f, 5}, {0.25f, 0.1f, 3}, {0.f, 0.1f, 1}, {1.f, 0.08f, 13}, {1.f, 0.3f, 10} /* frames clamped to 0.1 s */,
  };
  // The wait ends at the first frame whose summed time reaches it: 0.25 s in frames of 0.1 s sums
  // to 0.1, 0.2, 0.3, so frame 3. A wait of zero still gives up one frame, and frames of 0.3 s
  // count as 0.1 s, so 1 s takes ten.
  for (const Case& c : cases) {
    GameContext local;
    auto& h = local.createObject().addComponent<Host>();
    int seen = -1;
    h.startRoutine(waitThenMark(c.wait, &seen, &local.clock()));
    // The two spare frames let a late resumption record its frame number instead of leaving -1.
    for (int i = 0; i < c.expectedFrame + 2; ++i) local.frame(c.frameDt);
    EXPECT_EQ(seen, c.expectedFrame) << "wait " << c.wait << " frames of " << c.frameDt;
  }
}

TEST_F(RoutineTest, WaitSecondsFollowsTimeScaleAndRealSecondsDoNot) {
  int game = -1, real = -1;
  host.startRoutine(waitThenMark(1.f, &game, &ctx.clock()));
  // State goes in as parameters, not captures: a lambda's captures live in the lambda object,
  // which is gone after this statement, while parameters are kept in the coroutine frame.
  host.startRoutine([](int* seen, const Clock* clock) -> Routine {
    co_await waitRealSeconds(1.f);
    *seen = static_cast<int>(clock->frameCount);
  }(&real, &ctx.clock()));
  // Set after both routines started and still applied to the game wait: 20 frames of 0.1 s at half
  // speed make 1 s, while the real wait needs 10.
  ctx.clock().timeScale = 0.5f;
  ctx.step(20, 0.1f);
  EXPECT_EQ(real, 10);
  EXPECT_EQ(game, 20);
}

TEST_F(RoutineTest, RoutineRunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
  Journal j;
  host.startRoutine([](Journal& jr, const Clock& clock) -> Routine {
    for (int i = 0; i < 3; ++i) {
      jr.push_back("step " + std::to_string(clock.frameCount));
      co_await nextFrame();
    }
  }(j, ctx.clock()));
  EXPECT_THAT(j, ElementsAre("step 0"));
  // Frames 1 and 2 write a step each, frame 3 leaves the loop and ends the routine, and frame 4
  // finds nothing to run.
  ctx.step(4);
  EXPECT_THAT(j, ElementsAre("step 0", "step 1", "step 2"));
  EXPECT_EQ(ctx.routines().count(), 0u);
}

TEST_F(RoutineTest, NextFrameStartedDuringUpdateWaitsForTheFollowingFrame) {
  struct Starter : Component {
    std::vector<uint64_t> resumedAt;
    bool started = false;
    void onUpdate() override {
      if (started) return;
      started = true;
      startRoutine(run());
    }
    Routine run() {
      co_await nextFrame();
      resumedAt.push_back(clock().frameCount);
    }
  };
  auto& s = ctx.createObject().addComponent<Starter>();
  // The update that starts the routine belongs to frame 1, so the wait must not end later in that
  // same frame but in frame 2.
  ctx.step(3);
  EXPECT_THAT(s.resumedAt, ElementsAre(2u));
}

TEST_F(RoutineTest, NextFixedStepResumesAfterEachStepsFixedUpdates) {
  struct Physics : Component {
    Journal* j;
    explicit Physics(Journal& jr) : j(&jr) {}
    void onFixedUpdate() override { j->push_back("fixed"); }
  };
  Journal j;
  go.addComponent<Physics>(j);
  // The wait ends once per step, not per frame, so a frame with two steps resumes the routine
  // twice, each time after that step's onFixedUpdate.
  host.startRoutine([](Journal& jr) -> Routine {
    for (;;) {
      co_await nextFixedStep();
      jr.push_back("after");
    }
  }(j));
  ctx.frame(0.05f);  // two steps
  ctx.frame(0.01f);  // 0.01 carried + 0.01: one more step
  EXPECT_THAT(j, ElementsAre("fixed", "after", "fixed", "after", "fixed", "after"));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckOncePerFrame) {
  bool open = false;
  int checks = 0;
  std::vector<std::string> events;
  host.startRoutine([](bool& flag, int& n, std::vector<std::string>& ev) -> Routine {
    co_await waitUntil([&] {
      ++n;
      return flag;
    });
    ev.push_back("opened");
    co_await waitWhile([&] { return flag; });
    ev.push_back("closed");
    co_await waitUntil([] { return true; });  // already true: no wait
    ev.push_back("done");
  }(open, checks, events));
  EXPECT_EQ(checks, 1);  // checked once at the start
  ctx.step(3);
  EXPECT_EQ(checks, 4);
  EXPECT_TRUE(events.empty());
  open = true;
  ctx.step(1);
  EXPECT_THAT(events, ElementsAre("opened"));
  open = false;
  // One frame carries the routine through both remaining waits, since a condition that already
  // holds doesn't suspend it.
  ctx.step(1);
  EXPECT_THAT(events, ElementsAre("opened", "closed", "done"));
}

Routine child(Journal& j, int* alive) {
  Sentinel s(alive);
  j.push_back("child begins");
  co_await nextFrame();
  j.push_back("child ends");
}

Routine parent(Journal& j, int* alive) {
  Sentinel s(alive);
  j.push_back("parent begins");
  co_await child(j, alive);
  j.push_back("parent after child");
  co_await child(j, alive);
  j.push_back("parent ends");
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndInsideTheCaller) {
  Journal j;
  int alive = 0;
  host.startRoutine(parent(j, &alive));
  // Awaiting a child runs it at once up to its own wait, so both frames exist before the first
  // step.
  EXPECT_EQ(alive, 2);
  // Each step ends one child and goes straight on in the parent: the first step also begins the
  // second child, the second ends the parent.
  ctx.step(1);
  ctx.step(1);
  EXPECT_THAT(j, ElementsAre("parent begins", "child begins", "child ends", "parent after child", "child begins",
                             "child ends", "parent ends"));
  EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StoppingFreesTheWholeChainOfNestedFrames) {
  Journal j;
  int alive = 0;
  RoutineHandle h = host.startRoutine(parent(j, &alive));
  EXPECT_TRUE(host.isRunning(h));
  EXPECT_EQ(alive, 2);
  // Destroying the frames runs the destructors of their locals right here, without running the
  // rest of either body.
  host.stopRoutine(h);
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(host.isRunning(h));
  ctx.step(3);
  EXPECT_THAT(j, ElementsAre("parent begins", "child begins"));
}

TEST_F(RoutineTest, ExceptionOfANestedRoutineReachesTheCaller) {
  std::string caught;
  host.startRoutine([](std::string& out) -> Routine {
    try {
      // The throw comes after a wait, so it reaches the caller's catch during a step, not during
      // startRoutine.
      co_await []() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("jammed");
      }();
    } catch (const std::exception& e) {
      out = e.what();
    }
  }(caught));
  ctx.step(1);
  EXPECT_EQ(caught, "jammed");
}

TEST_F(RoutineTest, UncaughtExceptionEndsTheRoutineWithAnErrorLine) {
  CapturedLog log(ctx.log());
  RoutineHandle h = host.startRoutine([]() -> Routine {
    co_await nextFrame();
    throw std::runtime_error("broken");
  }());
  ctx.step(2);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Exception in a routine of \"Host\": broken"));
  EXPECT_FALSE(host.isRunning(h));
}

TEST_F(RoutineTest, StopOneStopAllAndStopFromInside) {
  int ticksA = 0, ticksB = 0, ticksSelf = 0;
  auto ticker = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await nextFrame();
    }
  };
  RoutineHandle a = host.startRoutine(ticker(ticksA));
  host.startRoutine(ticker(ticksB));
  RoutineHandle self{};
  // The handle is passed by reference because it is assigned only after startRoutine returns; the
  // third pass, in frame 2, finds it set.
  self = host.startRoutine([](int& n, Host& h, RoutineHandle& me) -> Routine {
    for (;;) {
      if (++n == 3) h.stopRoutine(me);  // stops at its next wait
      co_await nextFrame();
    }
  }(ticksSelf, host, self));
  ctx.step(4);
  EXPECT_EQ(ticksSelf, 3);
  host.stopRoutine(a);
  ctx.step(2);
  // One tick at the start and one per frame: 1 + 4 for A, 1 + 4 + 2 for B.
  EXPECT_EQ(ticksA, 5);
  EXPECT_EQ(ticksB, 7);
  host.stopAllRoutines();
  ctx.step(2);
  EXPECT_EQ(ticksB, 7);
  EXPECT_EQ(ctx.routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivatingStopsRoutinesButDisablingDoesNot) {
  int alive = 0, ticks = 0;
  auto forever = [](int* a, int& n) -> Routine {
    Sentinel s(a);
    for (;;) {
      ++n;
      co_await nextFrame();
    }
  };
  host.startRoutine(forever(&alive, ticks));
  host.setEnabled(false);
  ctx.step(2);
  EXPECT_EQ(ticks, 3) << "a disabled component's routines keep running";
  host.setEnabled(true);
  // Deactivation frees the coroutine frame at once, unlike setEnabled(false).
  go.setActive(false);
  EXPECT_EQ(alive, 0);
  go.setActive(true);
  ctx.step(2);
  EXPECT_EQ(ticks, 3) << "reactivation does not restart them";
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsThere) {
  int alive = 0;
  Journal j;
  host.startRoutine([](GameObject& self, Journal& jr, int* a) -> Routine {
    Sentinel s(a);
    co_await nextFrame();
    // A running coroutine can't have its frame destroyed under it, so the frame is freed only when
    // it next suspends.
    self.setActive(false);
    jr.push_back("after deactivation");  // runs on to its next wait
    co_await nextFrame();
    jr.push_back("never");
  }(go, j, &alive));
  ctx.step(3);
  EXPECT_THAT(j, ElementsAre("after deactivation"));
  EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  int alive = 0;
  host.startRoutine([](int* a) -> Routine {
    Sentinel s(a);
    co_await waitSeconds(100.f);
  }(&alive));
  destroy(go);
  // destroy takes effect during the next step, so the coroutine frame is still alive here.
  EXPECT_EQ(alive, 1);
  ctx.step(1);
  EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  CapturedLog log(ctx.log());
  go.setActive(false);
  bool ran = false;
  // Calling the lambda only creates the coroutine; its body would first run inside startRoutine,
  // which refuses here.
  RoutineHandle h = host.startRoutine([](bool& r) -> Routine {
    r = true;
    co_return;
  }(ran));
  EXPECT_FALSE(h);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.contains(LogLevel::Error,
                           "Routine couldn't be started because the game object \"Host\" is inactive!"));
}

TEST_F(RoutineTest, RoutineStartingAnotherThatStopsTheFirst) {
  // B is started from inside A and stops A while A is still running.
  int afterStop = 0;
  RoutineHandle a{};
  a = host.startRoutine([](Host& h, RoutineHandle& self, int& after) -> Routine {
    co_await nextFrame();  // so that `a` is known
    h.startRoutine([](Host& hh, RoutineHandle& target) -> Routine {
      hh.stopRoutine(target);
      co_return;
    }(h, self));
    ++after;  // A still runs to its next wait
    co_await nextFrame();
    ++after;
  }(host, a, afterStop));
  ctx.step(2);
  EXPECT_EQ(afterStop, 1);
  EXPECT_FALSE(host.isRunning(a));
}

}  // namespace
}  // namespace bh::engine
