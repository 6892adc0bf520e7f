// Global: the persistent object, the pointer lock with F1, and coin grants.
#include <gtest/gtest.h>

#include "core/client_stores.h"
#include "core/global.h"
#include "core/list.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/input/pointer_lock.h"
#include "platform/store/scratch_dir.h"

namespace bh {
namespace {

using engine::GameContext;

// Each test gets a bare client context. The pointer-lock tests call GameStart themselves, while
// the coin tests run without a Global object, as the coin grant is a static call on the context.
class GlobalTest : public ::testing::Test {
 protected:
  // Pressed and released between frames: down during the next frame only.
  void pressF1() {
    input::inputState(context).pressKey(input::Key::F1);
    input::inputState(context).releaseKey(input::Key::F1);
  }

  GameContext context{"global-client"};
};

TEST_F(GlobalTest, GameStartMakesOnePersistentGlobalObject) {
  engine::GameObject& object = Global::GameStart(context);
  EXPECT_EQ(object.name(), "Global");
  EXPECT_NE(object.getComponent<Global>(), nullptr);
  EXPECT_EQ(&Global::GameStart(context), &object) << "a second start must not add a second F1 handler";

  // An ordinary object for contrast: it has to vanish in the loads, or the survival of Global
  // would prove nothing.
  context.createObject("SceneThing");
  for (int scene : {engine::kSceneMenu, engine::kSceneLobby, engine::kSceneTestLab}) {
    context.scenes().loadScene(scene);
    context.step();
  }
  EXPECT_EQ(context.scenes().find("SceneThing"), nullptr);
  EXPECT_EQ(context.scenes().find("Global"), &object);
  EXPECT_EQ(context.scenes().findObjectsOfType<Global>().size(), 1u);
}

TEST_F(GlobalTest, F1FlipsThePointerLockAndTwicePressedRestoresIt) {
  Global::GameStart(context);
  for (bool start : {false, true}) {
    Global::SetMouseLocked(context, start);
    context.step();
    pressF1();
    context.step();
    EXPECT_EQ(Global::MouseLocked(context), !start);
    context.step(5);
    EXPECT_EQ(Global::MouseLocked(context), !start) << "one press flips once, not every frame";
    pressF1();
    context.step();
    EXPECT_EQ(Global::MouseLocked(context), start);
  }
}

// A pointer lock that only locks when asked and remembers each request, as
// the real window layer will.
class RecordingPointerLock final : public input::PointerLock {
 public:
  bool isLocked() const override { return locked; }
  void setLocked(bool value) override {
    locked = value;
    requests.push_back(value);
  }
  // Public so that a test can change the state without adding a request, as when the window drops
  // the lock itself.
  bool locked = false;
  std::vector<bool> requests;
};

TEST_F(GlobalTest, MouseLockedGoesThroughTheInstalledPointerLock) {
  RecordingPointerLock window;
  // The slot is handed the address of a local that dies before the fixture's context, so the test
  // takes it out again with use(nullptr).
  input::PointerLockSlot::of(context).use(&window);
  Global::GameStart(context);
  Global::SetMouseLocked(context, true);
  EXPECT_TRUE(window.locked);
  window.locked = false;  // the window lost the lock on its own (alt-tab)
  EXPECT_FALSE(Global::MouseLocked(context));
  pressF1();
  context.step();
  // The first true is from SetMouseLocked, the second from F1: the lock read false by then, so the
  // flip asked for true. Flipping a remembered true would have recorded false.
  EXPECT_EQ(window.requests, (std::vector<bool>{true, true}));
  input::PointerLockSlot::of(context).use(nullptr);
  EXPECT_EQ(Global::MouseLocked(context), window.locked) << "the headless lock carries on from the window's state";
}

TEST_F(GlobalTest, GiveCoinsAddsToTheShopBalance) {
  store::ScratchDir dir("global-coins");
  openClientStores(context, dir.path());
  Global::GiveCoins(context, List::cfa);
  Global::GiveCoins(context, 10);
  // A new shop starts at nothing, so 60 also pins List::cfa at 50: 50 + 10.
  EXPECT_EQ(clientStores(context).shop()->balance(List::currencyName), 60);

  engine::CapturedLog log(context.log());
  // A negative grant is refused whole and logged; taking it as a withdrawal would leave 40.
  Global::GiveCoins(context, -20);
  EXPECT_EQ(clientStores(context).shop()->balance(List::currencyName), 60);
  EXPECT_TRUE(log.containsPart("-20 coins were not given"));

  // A second context on the same folder stands for a restarted client, so the 60 must come from
  // what was stored. The literal "coins" also ties List::currencyName to the stored name.
  GameContext restarted("global-again");
  openClientStores(restarted, dir.path());
  EXPECT_EQ(clientStores(restarted).shop()->balance("coins"), 60);
}

TEST_F(GlobalTest, GiveCoinsWithoutAShopSaysSo) {
  engine::CapturedLog log(context.log());
  // No stores were opened on this context, so the grant has to end in a log line.
  Global::GiveCoins(context, 50);
  EXPECT_TRUE(log.containsPart("shop store is not open"));
}

}  // namespace
}  // namespace bh
