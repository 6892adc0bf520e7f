/*
 * Feeds chosen frame times to a GameContext and checks how they turn into fixed steps, scaled game
 * time, real time and a frame count. A component counts its fixed steps and notes the deltaTime
 * seen inside them, so time carried between frames can be checked as well as the totals. The last
 * test runs a seeded simulation through fixed steps, random numbers and repeating calls, and
 * compares the recorded trails exactly.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace bh::engine {
namespace {

struct FixedCounter : Component {
  int steps = 0;
  std::vector<float> deltas;
  void onFixedUpdate() override {
    ++steps;
    deltas.push_back(clock().deltaTime);
  }
};

TEST(Clock, FixedStepsAccumulateAcrossFrames) {
  struct Case {
    std::vector<float> frames;
    int expectedSteps;
    double expectedCarry;
  } cases[] = {
      {{0.05f}, 2, 0.01},
      {{0.05f, 0.01f}, 3, 0.0},
      {{0.01f, 0.01f, 0.01f}, 1, 0.01},
      {{0.06f}, 3, 0.0},
      {{0.019f}, 0, 0.019},
      {{1.f / 60, 1.f / 60, 1.f / 60, 1.f / 60, 1.f / 60, 1.f / 60}, 5, 0.0},
  };
  for (const Case& c : cases) {
    GameContext ctx;
    auto& counter = ctx.createObject().addComponent<FixedCounter>();
    for (float dt : c.frames) ctx.frame(dt);
    EXPECT_EQ(counter.steps, c.expectedSteps) << "first frame " << c.frames[0];
    EXPECT_NEAR(ctx.clock().fixedAccumulator, c.expectedCarry, 1e-6) << "first frame " << c.frames[0];
    for (float d : counter.deltas) EXPECT_FLOAT_EQ(d, 0.02f) << "deltaTime inside a fixed step";
  }
}

TEST(Clock, LongFramesAreClampedAndTimeScaleScalesGameTime) {
  GameContext ctx;
  auto& counter = ctx.createObject().addComponent<FixedCounter>();
  // Game time takes 0.1 s of the 2 s, which makes five fixed steps; realTime takes it all.
  ctx.frame(2.f);  // a stall
  EXPECT_FLOAT_EQ(ctx.clock().deltaTime, 0.1f);
  EXPECT_NEAR(ctx.clock().time, 0.1, 1e-6);
  EXPECT_NEAR(ctx.clock().realTime, 2.0, 1e-6);
  EXPECT_EQ(counter.steps, 5);

  ctx.clock().timeScale = 0.f;  // paused
  ctx.step(10, 0.05f);
  EXPECT_EQ(counter.steps, 5);
  EXPECT_NEAR(ctx.clock().time, 0.1, 1e-6);
  EXPECT_FLOAT_EQ(ctx.clock().unscaledDeltaTime, 0.05f);

  ctx.clock().timeScale = 2.f;
  // At double speed 0.02 s becomes 0.04 s of game time, hence two more steps.
  ctx.frame(0.02f);
  EXPECT_FLOAT_EQ(ctx.clock().deltaTime, 0.04f);
  EXPECT_EQ(counter.steps, 7);
}

TEST(Clock, BadFrameTimesCountAsZero) {
  GameContext ctx;
  ctx.frame(-1.f);
  ctx.frame(std::numeric_limits<float>::quiet_NaN());
  ctx.frame(std::numeric_limits<float>::infinity());
  EXPECT_EQ(ctx.clock().frameCount, 3u);
  EXPECT_EQ(ctx.clock().time, 0.0);
}

TEST(Clock, AdvanceRunsWholeFramesAndARemainder) {
  GameContext ctx;
  ctx.advance(1.f);
  EXPECT_EQ(ctx.clock().frameCount, 60u);
  EXPECT_NEAR(ctx.clock().time, 1.0, 1e-5);
  // Runs frames of 0.1, 0.1 and 0.05 s.
  ctx.advance(0.25f, 0.1f);
  EXPECT_EQ(ctx.clock().frameCount, 63u);
  EXPECT_NEAR(ctx.clock().time, 1.25, 1e-5);
}

// A small simulation using every time source: the same inputs must give
// bit-identical results.
struct Wanderer : Component {
  Vec3 velocity{0.f};
  std::vector<Vec3> trail;
  void onFixedUpdate() override {
    // A fixed step more or less would shift the later random draws and so the rest of the trail.
    velocity += random().insideUnitSphere() * clock().deltaTime;
    transform().translate(velocity * clock().deltaTime, true);
  }
  void onStart() override {
    invokeRepeating([this] { trail.push_back(transform().position()); }, 0.f, 0.25f);
  }
};

std::vector<Vec3> simulate(uint64_t seed) {
  GameContext ctx("sim", seed);
  auto& w = ctx.createObject().addComponent<Wanderer>();
  float dt = 0.013f;
  for (int i = 0; i < 3600; ++i) {  // a minute of play at uneven frame times
    ctx.frame(dt);
    dt = i % 7 == 0 ? 0.031f : 0.0167f;
  }
  return w.trail;
}

TEST(Clock, AMinuteOfPlayRepeatsExactly) {
  const auto a = simulate(42), b = simulate(42), c = simulate(43);
  // About 67 s sampled every 0.25 s gives some 270 points; the bound keeps two empty trails from
  // passing as equal.
  ASSERT_GT(a.size(), 200u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace bh::engine
