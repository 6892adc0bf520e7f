/*
 * Pins down which hooks a component gets, in what order and how often, from its creation to its
 * destruction. Recorder components and a recording system write each call into a Journal as
 * "name.hook", and the tests compare that list after driving the context frame by frame. Hooked
 * components run test code inside a chosen hook, to create, destroy or deactivate objects while
 * the engine is in the middle of its own loops. Hooks for activation run at once, whereas starting
 * waits for a frame and destruction for the end of one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "recorder.h"

namespace bh::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::only;
using testing::Recorder;
using testing::RecordingSystem;

// Calls `fn` from the named hook.
struct Hooked : Component {
  // Empty functions are skipped. On an active object onCreate and onEnable run inside
  // addComponent, before a test can set anything here, so a test that needs enable adds the
  // component to an inactive object first.
  std::function<void(Hooked&)> update, start, create, enable, disable, destroyHook;
  void onCreate() override { if (create) create(*this); }
  void onEnable() override { if (enable) enable(*this); }
  void onStart() override { if (start) start(*this); }
  void onUpdate() override { if (update) update(*this); }
  void onDisable() override { if (disable) disable(*this); }
  void onDestroy() override { if (destroyHook) destroyHook(*this); }
};

TEST(Lifecycle, OneFrameRunsTheHooksAndSystemsInFrameOrder) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  RecordingSystem system(j);
  ctx.addSystem(&system);
  GameObject& go = ctx.createObject("A");
  auto& a = go.addComponent<Recorder>(j, "a");
  EXPECT_THAT(j, ElementsAre("a.onCreate", "a.onEnable"));  // at once on an active object
  a.invoke([&] { j.push_back("call"); }, 0.f);
  // The journal is passed as a parameter because a coroutine keeps its parameters in its own
  // frame. A capture would live in the lambda object, which is gone after this statement while the
  // routine still waits.
  a.startRoutine([](Journal& jr) -> Routine {
    co_await nextFixedStep();
    jr.push_back("routine.fixed");
    co_await nextFrame();
    jr.push_back("routine.frame");
  }(j));
  j.clear();

  ctx.frame(0.02f);  // exactly one fixed step
  EXPECT_THAT(j, ElementsAre("system.beforeFrame", "a.onStart", "system.beforeFixedStep", "a.onFixedUpdate",
                             "routine.fixed", "system.afterFixedStep", "a.onUpdate", "call", "system.afterUpdate",
                             "a.onLateUpdate", "system.afterFrame"));
  j.clear();
  // Takes effect at once as a mark: the component gets no further updates, yet its waiting routine
  // is still resumed in the coming frame, before onDisable.
  destroy(go);
  ctx.frame(0.f);  // no fixed step; destruction at the very end
  EXPECT_THAT(j, ElementsAre("system.beforeFrame", "routine.frame", "system.afterUpdate", "system.afterFrame",
                             "a.onDisable", "a.onDestroy"));
}

TEST(Lifecycle, ObjectCreatedInactiveGetsItsFirstCallsOnlyWhenActivated) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  GameObject& go = ctx.createObject("Sleeper");
  // Done before the component is added, so that onCreate and onEnable are held back.
  go.setActive(false);
  go.addComponent<Recorder>(j, "a");
  ctx.step(5);
  EXPECT_THAT(j, IsEmpty());

  go.setActive(true);
  EXPECT_THAT(j, ElementsAre("a.onCreate", "a.onEnable"));
  j.clear();
  ctx.frame(0.004f);  // too short for a fixed step
  EXPECT_THAT(j, ElementsAre("a.onStart", "a.onUpdate", "a.onLateUpdate"));
  j.clear();
  // Both switches call their hook immediately, without a frame in between, so the pair is not
  // merged into nothing.
  go.setActive(false);
  go.setActive(true);
  ctx.frame(0.004f);  // too short for a fixed step
  // onCreate and onStart happen once; enable/disable every time.
  EXPECT_THAT(j, ElementsAre("a.onDisable", "a.onEnable", "a.onUpdate", "a.onLateUpdate"));
}

TEST(Lifecycle, ChildOfInactiveParentFollowsTheParent) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  GameObject& parent = ctx.createObject("Parent");
  parent.setActive(false);
  // Parented at creation, so the inactive parent already applies when the component is added.
  GameObject& child = ctx.createObject("Child", &parent.transform());
  child.addComponent<Recorder>(j, "child");
  // activeSelf is the object's own flag; activeInHierarchy also needs its parents to be active.
  // Hooks follow the second one.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_THAT(j, IsEmpty());

  parent.setActive(true);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_THAT(j, ElementsAre("child.onCreate", "child.onEnable"));
  j.clear();
  parent.setActive(false);
  EXPECT_THAT(j, ElementsAre("child.onDisable"));
  j.clear();
  // Moving the child out from under the inactive parent activates it.
  child.transform().setParent(nullptr);
  EXPECT_THAT(j, ElementsAre("child.onEnable"));
}

TEST(Lifecycle, DisabledComponentGetsNoStartOrUpdatesUntilEnabled) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1000.f;  // no fixed steps here
  GameObject& go = ctx.createObject();
  auto& a = go.addComponent<Recorder>(j, "a");
  // onEnable has already run and is answered by onDisable at once, but onStart is still owed and
  // comes with the first frame after enabling.
  a.setEnabled(false);
  ctx.step(3);
  EXPECT_THAT(j, ElementsAre("a.onCreate", "a.onEnable", "a.onDisable"));
  EXPECT_FALSE(a.isActiveAndEnabled());
  j.clear();
  a.setEnabled(true);
  ctx.step(1);
  EXPECT_THAT(j, ElementsAre("a.onEnable", "a.onStart", "a.onUpdate", "a.onLateUpdate"));
}

TEST(Lifecycle, ComponentAddedDuringAFrameStartsInTheNextFrame) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1000.f;  // no fixed steps here
  GameObject& go = ctx.createObject();
  auto& spawner = go.addComponent<Hooked>();
  spawner.update = [&](Hooked& self) {
    // Without the check a new component would be added in every frame. The addition happens while
    // the update pass is running, and the newcomer must not join that pass or the late updates
    // after it.
    if (!self.getComponent<Recorder>()) self.gameObject().addComponent<Recorder>(j, "late");
  };
  ctx.frame(0.01f);
  EXPECT_THAT(j, ElementsAre("late.onCreate", "late.onEnable")) << "created at once, not started this frame";
  j.clear();
  ctx.frame(0.01f);
  EXPECT_THAT(j, ElementsAre("late.onStart", "late.onUpdate", "late.onLateUpdate"));
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1000.f;  // no fixed steps here
  GameObject& parent = ctx.createObject("Parent");
  GameObject& child = ctx.createObject("Child", &parent.transform());
  auto& p = parent.addComponent<Recorder>(j, "parent");
  child.addComponent<Recorder>(j, "child");
  auto& killer = ctx.createObject("Killer").addComponent<Hooked>();
  // A Ref does not keep its target alive; it turns empty once the target is gone, which the end of
  // this test relies on.
  Ref<GameObject> childRef = makeRef(child);
  Ref<Recorder> parentRecorder = makeRef(p);
  bool stillThereAfterDestroy = false;
  // Gets onStart out of the way so that the journal holds just the frame under test.
  ctx.step(1);
  j.clear();
  killer.update = [&](Hooked&) {
    destroy(parent);
    // Read inside the hook, since after the step the objects no longer exist. destroyed() is
    // already true for the child, although only its parent was named.
    stillThereAfterDestroy = childRef && parentRecorder && child.destroyed() && parent.destroyed();
  };
  ctx.step(1);
  EXPECT_TRUE(stillThereAfterDestroy) << "objects stay until the end of the frame, marked as destroyed";
  // The killer was created last, so both others had their update before it ran.
  EXPECT_THAT(j, ElementsAre("parent.onUpdate", "child.onUpdate", "parent.onDisable", "child.onDisable",
                             "parent.onDestroy", "child.onDestroy"))
      << "no late updates once destroyed; onDisable for all, then onDestroy";
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(parentRecorder);
  // The killer is left.
  EXPECT_EQ(ctx.objectCount(), 1u);
}

TEST(Lifecycle, DestroyingOthersDuringUpdateSkipsThemSafely) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  ctx.clock().fixedDeltaTime = 1000.f;  // no fixed steps here
  GameObject& before = ctx.createObject("Before");
  before.addComponent<Recorder>(j, "before");
  auto& killer = ctx.createObject("Killer").addComponent<Hooked>();
  GameObject& after = ctx.createObject("After");  // updated after the killer
  after.addComponent<Recorder>(j, "after");
  ctx.step(1);
  j.clear();
  killer.update = [&](Hooked& self) {
    destroy(before);
    destroy(after);
    // Destroys the component whose function is running. The self reference and the captures stay
    // valid because removal waits for the end of the frame.
    destroy(self.gameObject());
    destroy(after);  // twice is harmless
  };
  ctx.step(1);
  // Marked before its turn came, it gets no update in this frame, unlike the object created ahead
  // of the killer.
  EXPECT_THAT(only(j, "after"), ElementsAre("after.onDisable", "after.onDestroy"));
  EXPECT_THAT(only(j, "before"), ElementsAre("before.onUpdate", "before.onDisable", "before.onDestroy"));
  EXPECT_EQ(ctx.objectCount(), 0u);
  ctx.step(2);  // nothing left that could be called
}

TEST(Lifecycle, HooksOfDyingObjectsMayDestroyAndCreateMore) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  GameObject& a = ctx.createObject("A");
  GameObject& b = ctx.createObject("B");
  b.addComponent<Recorder>(j, "b");
  auto& hook = a.addComponent<Hooked>();
  hook.destroyHook = [&](Hooked& self) {
    // Runs while the end of the frame is already destroying objects. b has to join that same pass,
    // and the new object below must survive it, so the list may change while it is worked through.
    destroy(b);
    self.context().createObject("Wreck");
  };
  destroy(a);
  ctx.step(1);
  // b lives through the whole frame first, as nothing marks it before a's onDestroy. No fixed
  // update shows because one default step is too short for it.
  EXPECT_THAT(j, ElementsAre("b.onCreate", "b.onEnable", "b.onStart", "b.onUpdate", "b.onLateUpdate",
                             "b.onDisable", "b.onDestroy"));
  // Fatal on failure, since the next line indexes the list.
  ASSERT_EQ(ctx.objectCount(), 1u);
  EXPECT_EQ(ctx.objects()[0]->name(), "Wreck");
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  GameObject& go = ctx.createObject();
  auto& a = go.addComponent<Recorder>(j, "a");
  go.addComponent<Hooked>();
  destroy(a);
  EXPECT_EQ(go.getComponent<Recorder>(), nullptr) << "queries skip components being destroyed";
  ctx.step(1);
  // There is no onStart, as the component was marked before its first frame.
  EXPECT_THAT(j, ElementsAre("a.onCreate", "a.onEnable", "a.onDisable", "a.onDestroy"));
  EXPECT_EQ(go.components().size(), 1u);
  EXPECT_NE(go.getComponent<Hooked>(), nullptr);
}

TEST(Lifecycle, NeverActivatedComponentGetsNoDestroyCall) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  GameObject& go = ctx.createObject();
  go.setActive(false);
  go.addComponent<Recorder>(j, "a");
  destroy(go);
  ctx.step(1);
  // onDestroy answers onCreate, so a component that never got the one does not get the other.
  EXPECT_THAT(j, IsEmpty());
}

TEST(Lifecycle, DelayedDestroyWaitsGameSeconds) {
  GameContext ctx;
  GameObject& go = ctx.createObject();
  Ref<GameObject> ref = makeRef(go);
  destroy(go, 0.5f);
  // Nine frames reach 0.45 s, short of the delay; two more reach 0.55 s and pass it.
  ctx.advance(0.45f, 0.05f);
  EXPECT_TRUE(ref);
  ctx.advance(0.1f, 0.05f);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, HookThatDeactivatesItsObjectDuringActivationStopsTheRest) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  GameObject& go = ctx.createObject();
  go.setActive(false);
  auto& first = go.addComponent<Hooked>();
  // Runs from within setActive(true) below, before the second component has been reached. The
  // activation loop must notice that the object is inactive again and stop.
  first.enable = [](Hooked& self) { self.gameObject().setActive(false); };
  go.addComponent<Recorder>(j, "second");
  go.setActive(true);
  EXPECT_FALSE(go.activeInHierarchy());
  EXPECT_FALSE(first.isActiveAndEnabled());
  EXPECT_THAT(j, IsEmpty()) << "the second component never became active";
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  Journal j;
  GameContext ctx;
  CapturedLog log(ctx.log());
  GameObject& bad = ctx.createObject("Bad");
  bad.addComponent<Hooked>().update = [](Hooked&) { throw std::runtime_error("boom"); };
  // Created after the throwing object, so it is updated only if the exception does not end the
  // pass.
  ctx.createObject("Good").addComponent<Recorder>(j, "good");
  ctx.step(2);
  // Logged once per frame: a component that throws stays enabled and is called again.
  EXPECT_EQ(log.count("Exception in a frame hook of \"Bad\": boom"), 2u);
  EXPECT_EQ(only(j, "good.onUpdate").size(), 2u);
}

TEST(Lifecycle, ComponentsOnlyOverridingSomeHooksStillGetThem) {
  // A subclass of a class that overrides onUpdate must still be updated.
  struct Base : Component {
    int updates = 0;
    void onUpdate() override { ++updates; }
  };
  struct Derived : Base {
    int fixed = 0;
    void onFixedUpdate() override { ++fixed; }
  };
  GameContext ctx;
  auto& d = ctx.createObject().addComponent<Derived>();
  // Frames as long as a fixed step, so that each runs exactly one.
  ctx.step(3, 0.02f);
  EXPECT_EQ(d.updates, 3);
  EXPECT_EQ(d.fixed, 3);
}

TEST(Lifecycle, RefsConvertAndCompare) {
  GameContext ctx;
  auto& r = ctx.createObject().addComponent<Hooked>();
  Ref<Hooked> a = makeRef(r);
  // A Ref to a derived type converts to one of its base and still finds the same component.
  Ref<Component> b = a;
  EXPECT_TRUE(b == a);
  EXPECT_EQ(b.get(), &r);
  Ref<Hooked> none;
  EXPECT_FALSE(none);
  EXPECT_EQ(makeRef<Hooked>(nullptr).get(), nullptr);
  destroy(r.gameObject());
  ctx.step(1);
  EXPECT_FALSE(b);
  // An expired Ref equals one that never had a target, so code can't tell the two apart by
  // comparing.
  EXPECT_TRUE(b == none);
}

}  // namespace
}  // namespace bh::engine
