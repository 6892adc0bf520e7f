#include "platform/physics/trigger_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/physics/scene_fixture.h"

namespace bh::physics {
namespace {

using engine::Vec3;
using testing::PhysicsScene;

// Writes "enter:Other", "stay:Other", "exit:Other" into a shared journal.
class Recorder : public engine::Component, public TriggerListener {
 public:
  explicit Recorder(std::vector<std::string>* journal, std::string prefix = "")
      : journal_(journal), prefix_(std::move(prefix)) {}
  void onTriggerEnter(Collider& other) override { log("enter", other); }
  void onTriggerStay(Collider& other) override { log("stay", other); }
  void onTriggerExit(Collider& other) override { log("exit", other); }

 private:
  void log(const char* what, Collider& other) { journal_->push_back(prefix_ + what + ":" + other.name()); }
  std::vector<std::string>* journal_;
  std::string prefix_;
};

class TriggerTest : public PhysicsScene {
 protected:
  // The entries starting with `prefix`, each run of equal ones kept once ("stay" x n -> once).
  static std::vector<std::string> squeeze(const std::vector<std::string>& in, const std::string& prefix = "") {
    std::vector<std::string> out;
    for (const auto& s : in)
      if (s.rfind(prefix, 0) == 0 && (out.empty() || out.back() != s)) out.push_back(s);
    return out;
  }
  std::vector<std::string> journal;
};

TEST_F(TriggerTest, MoverWalkingThroughAVolumeGetsEnterStaysExitInOrderOnBothSides) {
  floor();
  auto& pad = box("Pad", {0, 1, 3}, {2, 2, 1}, 0, true);
  pad.gameObject().addComponent<Recorder>(&journal, "pad.");
  auto& cc = mover({0, 0, 0}, "Player");
  cc.gameObject().addComponent<Recorder>(&journal, "player.");
  for (int i = 0; i < 60; ++i) {
    cc.move({0, -0.01f, 0.1f});
    steps(1);
  }
  EXPECT_GT(cc.transform().position().z, 5.f);
  EXPECT_EQ(squeeze(journal, "pad."),
            (std::vector<std::string>{"pad.enter:Player", "pad.stay:Player", "pad.exit:Player"}));
  EXPECT_EQ(squeeze(journal, "player."),
            (std::vector<std::string>{"player.enter:Pad", "player.stay:Pad", "player.exit:Pad"}));
  // Both sides hear of each change in the same step: the trigger's side first.
  EXPECT_EQ(journal[0], "pad.enter:Player");
  EXPECT_EQ(journal[1], "player.enter:Pad");
  // Overlap from z ~2.0 to ~4.0 at 0.1 per step: about 20 steps, one enter, the rest stays.
  const auto stays = std::count(journal.begin(), journal.end(), "pad.stay:Player");
  EXPECT_GE(stays, 15);
  EXPECT_LE(stays, 25);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "pad.enter:Player"), 1);
}

TEST_F(TriggerTest, ExitWhenTheColliderIsDisabledDeactivatedOrDestroyedInside) {
  floor();
  auto& volume = box("Volume", {0, 1, 0}, {4, 2, 4}, 0, true);
  volume.gameObject().addComponent<Recorder>(&journal);
  auto& a = mover({-1, 0, 0}, "A");
  auto& b = mover({1, 0, 0}, "B");
  auto& c = mover({0, 0, 1.2f}, "C");
  steps(2);
  EXPECT_EQ(physics().triggerPairCount(), 3u);
  journal.clear();
  a.setEnabled(false);
  EXPECT_EQ(journal, std::vector<std::string>{"exit:A"}) << "at once, not at the next step";
  b.gameObject().setActive(false);
  EXPECT_EQ(journal.back(), "exit:B");
  engine::destroy(c.gameObject());
  steps(1);  // destruction at the end of the frame
  EXPECT_NE(std::find(journal.begin(), journal.end(), "exit:C"), journal.end());
  EXPECT_EQ(physics().triggerPairCount(), 0u);
  // A teleport out counts as leaving at the next step.
  auto& d = mover({0, 0, 0}, "D");
  steps(2);
  journal.clear();
  d.transform().setPosition({30, 1, 30});
  steps(1);
  EXPECT_EQ(journal, std::vector<std::string>{"exit:D"});
}

TEST_F(TriggerTest, StaticCollidersInAStaticVolumeAreNoPair) {
  auto& volume = box("Volume", {0, 1, 0}, {4, 2, 4}, 0, true);
  volume.gameObject().addComponent<Recorder>(&journal);
  box("Crate", {0, 1, 0}, {1, 1, 1});
  steps(3);
  EXPECT_TRUE(journal.empty());
  // A rigid body's collider is a mover.
  auto& ball = ctx.createObject("Ball");
  ball.transform().setPosition({1, 1, 1});
  ball.addComponent<SphereCollider>();
  auto& rb = ball.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  steps(1);
  EXPECT_EQ(journal, std::vector<std::string>{"enter:Ball"});
}

TEST_F(TriggerTest, LayersThatDoNotCollideAreNoPair) {
  physics().collisionMatrix().setCollides(4, 13, false);
  floor();
  auto& volume = box("Volume", {0, 1, 0}, {4, 2, 4}, 4, true);
  volume.gameObject().addComponent<Recorder>(&journal);
  mover({0, 0, 0}, "Player", 13);
  mover({1, 0, 0}, "Robot", 5);
  steps(1);
  EXPECT_EQ(journal, std::vector<std::string>{"enter:Robot"});
}

// A listener that, on enter, destroys the other object and disables another
// collider inside the same volume: later events of the step must not reach
// the ended pairs, and nothing may crash.
class Breaker : public engine::Component, public TriggerListener {
 public:
  Collider* disableOnEnter = nullptr;
  std::vector<std::string>* journal = nullptr;
  void onTriggerEnter(Collider& other) override {
    journal->push_back("enter:" + other.name());
    engine::destroy(other.gameObject());
    if (disableOnEnter) disableOnEnter->setEnabled(false);
  }
  void onTriggerStay(Collider& other) override { journal->push_back("stay:" + other.name()); }
  void onTriggerExit(Collider& other) override { journal->push_back("exit:" + other.name()); }
};

TEST_F(TriggerTest, CallbacksMayDestroyObjectsAndDisableCollidersDuringDispatch) {
  floor();
  auto& volume = box("Volume", {0, 1, 0}, {4, 2, 4}, 0, true);
  auto& breaker = volume.gameObject().addComponent<Breaker>();
  breaker.journal = &journal;
  auto& a = mover({-1, 0, 0}, "A");
  auto& b = mover({1, 0, 0}, "B");
  breaker.disableOnEnter = &b;
  steps(1);
  // The first enter disabled B: B got its exit at once (if it had entered)
  // or never entered; A is destroyed at the frame's end with an exit.
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front().rfind("enter:", 0), 0u);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "stay:A"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "stay:B"), 0);
  steps(3);
  EXPECT_EQ(physics().triggerPairCount(), 0u);
  EXPECT_FALSE(b.isActiveAndEnabled());
  (void)a;
}

TEST_F(TriggerTest, DisabledListenersAreNotCalled) {
  floor();
  auto& volume = box("Volume", {0, 1, 0}, {4, 2, 4}, 0, true);
  auto& rec = volume.gameObject().addComponent<Recorder>(&journal);
  rec.setEnabled(false);
  mover({0, 0, 0}, "A");
  steps(2);
  EXPECT_TRUE(journal.empty());
  rec.setEnabled(true);
  steps(1);
  EXPECT_EQ(journal, std::vector<std::string>{"stay:A"});
}

}  // namespace
}  // namespace bh::physics
