/*
 * Checks that a GameContext owns its world: state kept by type, singleton slots, scenes, log,
 * clock and random numbers are separate from those of another context. It also covers what happens
 * when things leave that world, from a destroyed singleton to the teardown order at shutdown and a
 * system removed in the middle of a frame. Effects are read back through captured logs and through
 * lists that outlive the context.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

namespace bh::engine {
namespace {

using ::testing::ElementsAre;

// Class-wide state as game code keeps it: events and flags of one class.
struct RoundEvents {
  Event<bool> onRoundDataChanged;
  int round = 0;
};

// Fills the slot itself but never clears it; emptying it on destruction is left to the context.
struct Director : Component {
  void onCreate() override { context().singleton<Director>() = this; }
};

TEST(Context, TwoContextsShareNothing) {
  GameContext a("alice", 1), b("bob", 1);
  CapturedLog logA(a.log()), logB(b.log());
  a.state<RoundEvents>().round = 5;
  int raisedInB = 0;
  // The token has to stay in scope, since dropping it ends the subscription and the zero count
  // below would prove nothing.
  Subscription sub = b.state<RoundEvents>().onRoundDataChanged.subscribe([&](bool) { ++raisedInB; });
  a.state<RoundEvents>().onRoundDataChanged.raise(true);
  auto& director = a.createObject("Director").addComponent<Director>();
  a.log().info("hello from {}", a.name());

  EXPECT_EQ(b.state<RoundEvents>().round, 0);
  EXPECT_EQ(raisedInB, 0);
  EXPECT_EQ(a.singleton<Director>(), &director);
  EXPECT_EQ(b.singleton<Director>(), nullptr);
  EXPECT_EQ(b.scenes().find("Director"), nullptr);
  EXPECT_THAT(logA.texts(), ElementsAre("hello from alice"));
  EXPECT_TRUE(logB.lines().empty());
  a.step(10);
  EXPECT_EQ(b.clock().frameCount, 0u);
  EXPECT_EQ(a.random().value(), b.random().value()) << "same seed, separate generators";
  EXPECT_NE(a.createObject().id(), 0u);
}

TEST(Context, DestroyedSingletonIsTakenOutOfItsSlot) {
  GameContext ctx;
  auto& director = ctx.createObject().addComponent<Director>();
  EXPECT_EQ(ctx.singleton<Director>(), &director);
  destroy(director.gameObject());
  // destroy() only marks the object; the slot is checked after the frame that removes it.
  ctx.step(1);
  EXPECT_EQ(ctx.singleton<Director>(), nullptr);
}

TEST(Context, ObjectIdsAreNeverReused) {
  GameContext ctx;
  std::set<uint64_t> ids;
  for (int i = 0; i < 20; ++i) {
    GameObject& o = ctx.createObject();
    EXPECT_TRUE(ids.insert(o.id()).second);
    destroy(o);
    // Lets the object really go before the next is created, so an id tied to a freed place would
    // show up as a repeat.
    ctx.step(1);
  }
}

// Writes into a journal owned by the test when destroyed.
struct Farewell {
  std::vector<std::string>* out = nullptr;
  std::string name;
  ~Farewell() {
    if (out) out->push_back(name);
  }
};
// Two types, because state() keeps one object per type.
struct FirstState : Farewell {};
struct SecondState : Farewell {};

struct Unsubscriber : Component {
  Subscription sub;
  std::vector<std::string>* out = nullptr;
  void onEnable() override { sub = context().state<RoundEvents>().onRoundDataChanged.subscribe([](bool) {}); }
  void onDisable() override {
    // Shutdown must reach this while the object behind out still exists, as the line below writes
    // through it unchecked.
    sub.reset();
    out->push_back("component disabled");
  }
};

TEST(Context, ShutdownDisablesObjectsBeforeStateGoesInReverseOrder) {
  std::vector<std::string> order;
  {
    GameContext ctx;
    auto& first = ctx.state<FirstState>();
    // Set after state() has built the object; with out left null the destructor would write
    // nothing.
    first.out = &order;
    first.name = "first state";
    auto& second = ctx.state<SecondState>();
    second.out = &order;
    second.name = "second state";
    // onEnable has already run by now, which works because out is first used in onDisable.
    ctx.createObject().addComponent<Unsubscriber>().out = &order;
  }
  EXPECT_THAT(order, ElementsAre("component disabled", "second state", "first state"));
}

TEST(Context, SystemsMayBeRemovedWhileTheFrameRuns) {
  testing::Journal j;
  GameContext ctx;
  struct SelfRemover : System {
    GameContext* ctx;
    int frames = 0;
    void beforeFrame() override {
      ++frames;
      // Changes the list of systems while the context is walking it; the recorder behind it must
      // still get its call in this frame.
      ctx->removeSystem(this);
    }
  } remover;
  remover.ctx = &ctx;
  testing::RecordingSystem recorder(j);
  ctx.addSystem(&remover);
  ctx.addSystem(&recorder);
  ctx.addSystem(&recorder);  // once only
  ctx.step(2);
  EXPECT_EQ(remover.frames, 1);
  // Two frames give two calls; a second registration would have given four.
  EXPECT_EQ(testing::only(j, "system.beforeFrame").size(), 2u);
}

TEST(Log, CaptureSeesExactLinesWithTheirLevels) {
  GameContext ctx("capture");
  ctx.log().setEcho(false);
  CapturedLog log(ctx.log());
  ctx.log().info("gamecontroller could not find playerscore");
  ctx.log().warning("{} sights missing on {}", 2, "WEAPON_SMG_01");
  ctx.log().error("Controller not found by spawner!");
  EXPECT_THAT(log.texts(), ElementsAre("gamecontroller could not find playerscore",
                                       "2 sights missing on WEAPON_SMG_01", "Controller not found by spawner!"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "2 sights missing on WEAPON_SMG_01"));
  EXPECT_FALSE(log.contains(LogLevel::Info, "Controller not found by spawner!"));
  EXPECT_TRUE(log.containsPart("playerscore"));
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
  // Without arguments the text is not read as a format, so the braces stay.
  ctx.log().info("a literal {brace} needs no arguments");
  EXPECT_TRUE(log.contains("a literal {brace} needs no arguments"));
}

}  // namespace
}  // namespace bh::engine
