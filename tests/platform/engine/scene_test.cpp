/*
 * Checks how scenes are loaded and searched, and how templates build objects. A load is only
 * requested by loadScene; the frame that follows runs in full, then the old scene's objects are
 * torn down, the builder runs and sceneLoaded fires. The search tests compare results by name, tag
 * and component type with the scene order while objects are retagged, deactivated and destroyed.
 * The template tests register a build function under a path and check that fields and placement
 * are in place before onCreate.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

namespace bh::engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

// Reads a field in onCreate that a builder sets after addComponent.
struct Configured : Component {
  int speed = 1;
  // The two recorded values start at something no test configures, so -1 means that onCreate has
  // not run yet.
  int speedSeenOnCreate = -1;
  Vec3 positionSeenOnCreate{-1.f};
  void onCreate() override {
    speedSeenOnCreate = speed;
    positionSeenOnCreate = transform().position();
  }
};

TEST(Scenes, BuildListHasTheFourScenes) {
  GameContext ctx;
  EXPECT_EQ(ctx.scenes().sceneCount(), 4);
  const char* names[] = {"Menu", "Lobby", "TestLab", "YfelCorp"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ctx.scenes().scene(i));
    EXPECT_EQ(ctx.scenes().scene(i)->name, names[i]);
    EXPECT_EQ(ctx.scenes().scene(names[i])->buildIndex, i);
  }
  // Nothing has been loaded, so the active scene has an index outside the build list's 0 to 3.
  EXPECT_EQ(ctx.scenes().activeScene().buildIndex, -1);
}

TEST(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  ctx.scenes().setBuilder(kSceneLobby, [&](GameContext& c) {
    j.push_back("build lobby");
    c.createObject("LobbyThing");
  });
  GameObject& keeper = ctx.createObject("Global");
  keeper.markPersistent();
  GameObject& keeperChild = ctx.createObject("GlobalChild", &keeper.transform());
  GameObject& doomed = ctx.createObject("Doomed");
  doomed.addComponent<Recorder>(j, "doomed");
  // The load destroys Doomed, so the later checks go through refs, which then test false, and not
  // through the plain reference.
  Ref<GameObject> doomedRef = makeRef(doomed), childRef = makeRef(keeperChild);
  std::vector<SceneInfo> loaded;
  Subscription sub = ctx.scenes().sceneLoaded().subscribe([&](SceneInfo s) {
    loaded.push_back(s);
    j.push_back("loaded");
  });

  ASSERT_TRUE(ctx.scenes().loadScene("Lobby"));
  EXPECT_TRUE(doomedRef) << "deferred";
  // One step covers both halves: Doomed still gets its start and updates, and only then is it
  // disabled and destroyed. The builder runs after that teardown, and the loaded event comes last,
  // when the new objects exist.
  ctx.step(1);
  EXPECT_THAT(j, ElementsAre("doomed.onCreate", "doomed.onEnable", "doomed.onStart", "doomed.onUpdate",
                             "doomed.onLateUpdate", "doomed.onDisable", "doomed.onDestroy", "build lobby", "loaded"));
  EXPECT_FALSE(doomedRef);
  EXPECT_TRUE(childRef) << "children go with their persistent root";
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], (SceneInfo{1, "Lobby"}));
  EXPECT_EQ(ctx.scenes().activeScene(), (SceneInfo{1, "Lobby"}));
  EXPECT_NE(ctx.scenes().find("LobbyThing"), nullptr);
  EXPECT_NE(ctx.scenes().find("Global"), nullptr);

  // Loading again replaces the scene's own objects.
  ctx.scenes().loadScene(kSceneLobby);
  // The first LobbyThing is destroyed and the builder makes a new one. If the old one stayed, the
  // count below would be 4, not 3.
  ctx.step(1);
  EXPECT_EQ(ctx.scenes().findGameObjectsWithTag("Untagged").size(), 3u);  // Global, GlobalChild, LobbyThing
}

TEST(Scenes, BuilderObjectsGetTheirFieldsBeforeOnCreate) {
  GameContext ctx;
  Configured* made = nullptr;
  ctx.scenes().setBuilder(kSceneTestLab, [&](GameContext& c) {
    GameObject& go = c.createObject("Spawner");
    made = &go.addComponent<Configured>();
    // This assignment comes after addComponent, so onCreate can see 7 only if it is held back
    // until the builder has returned. Were it to run inside addComponent, it would record the
    // default 1.
    made->speed = 7;
    go.transform().setPosition({1.f, 2.f, 3.f});
    EXPECT_EQ(made->speedSeenOnCreate, -1) << "not yet created while building";
  });
  ctx.scenes().loadScene(kSceneTestLab);
  ctx.step(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->speedSeenOnCreate, 7);
  EXPECT_EQ(made->positionSeenOnCreate, Vec3(1.f, 2.f, 3.f));
}

TEST(Scenes, UnknownScenesAreRefused) {
  GameContext ctx;
  CapturedLog log(ctx.log());
  EXPECT_FALSE(ctx.scenes().loadScene(9));
  EXPECT_FALSE(ctx.scenes().loadScene("Moon"));
  // A refused request leaves nothing waiting, so there is no load to carry out.
  EXPECT_FALSE(ctx.scenes().loadPending());
  EXPECT_THAT(log.texts(LogLevel::Error), ElementsAre("Scene with build index 9 is not in the build list",
                                                      "Scene \"Moon\" is not in the build list"));
}

TEST(Scenes, FindSearchesActiveLiveObjectsInSceneOrder) {
  GameContext ctx;
  GameObject& first = ctx.createObject("Robot");
  first.setTag("Enemy");
  GameObject& hidden = ctx.createObject("Robot");
  hidden.setTag("Enemy");
  hidden.setActive(false);
  GameObject& dying = ctx.createObject("Robot");
  dying.setTag("Enemy");
  GameObject& parent = ctx.createObject("Squad");
  GameObject& last = ctx.createObject("Robot", &parent.transform());
  last.setTag("Enemy");
  // No frame runs after this, so the searches below must skip an object as soon as destroy is
  // called on it, not only once it is freed.
  destroy(dying);

  EXPECT_EQ(ctx.scenes().find("Robot"), &first);
  EXPECT_EQ(ctx.scenes().findWithTag("Enemy"), &first);
  EXPECT_THAT(ctx.scenes().findGameObjectsWithTag("Enemy"), ElementsAre(&first, &last));
  EXPECT_EQ(ctx.scenes().findWithTag("Nobody"), nullptr);
  first.setActive(false);
  EXPECT_EQ(ctx.scenes().find("Robot"), &last);
  // The last Robot is still active itself; its inactive parent is enough to hide it from the
  // search.
  parent.setActive(false);
  EXPECT_EQ(ctx.scenes().find("Robot"), nullptr);
}

// Searches by tag go through an index kept up to date by setTag and
// destruction; its order must stay the scene order whatever order the tags
// were given in.
TEST(Scenes, TagSearchesFollowRetaggingAndDestructionInSceneOrder) {
  GameContext ctx;
  GameObject& a = ctx.createObject("A");
  GameObject& b = ctx.createObject("B");
  GameObject& c = ctx.createObject("C");
  // Tagged in the order C, A, B on purpose: an index that merely appended would return them in
  // that order and fail the check for A, B, C.
  c.setTag("Robot");
  a.setTag("Robot");
  b.setTag("Robot");
  EXPECT_THAT(ctx.scenes().findGameObjectsWithTag("Robot"), ElementsAre(&a, &b, &c));
  b.setTag("Player");
  EXPECT_THAT(ctx.scenes().findGameObjectsWithTag("Robot"), ElementsAre(&a, &c));
  EXPECT_EQ(ctx.scenes().findWithTag("Player"), &b);
  // Going back to the default tag counts as a retag too: A leaves Robot and is found under
  // Untagged, where it is alone because B is Player and C is Robot.
  a.setTag("Untagged");
  EXPECT_THAT(ctx.scenes().findGameObjectsWithTag("Untagged"), ElementsAre(&a));
  EXPECT_EQ(ctx.scenes().findWithTag("Robot"), &c);
  destroy(c);
  // Runs a frame so that C is really freed; a stale entry left in the index would show up in the
  // searches after it.
  ctx.frame(1.f / 60.f);
  EXPECT_TRUE(ctx.scenes().findGameObjectsWithTag("Robot").empty());
  GameObject& d = ctx.createObject("D");
  d.setTag("Robot");
  EXPECT_THAT(ctx.scenes().findGameObjectsWithTag("Robot"), ElementsAre(&d));
}

TEST(Scenes, FindObjectsOfTypeHonoursActivity) {
  Journal j;  // outlives the context: its shutdown still writes here
  GameContext ctx;
  auto& a = ctx.createObject("A").addComponent<Recorder>(j, "a");
  GameObject& off = ctx.createObject("B");
  off.setActive(false);
  // Added while its object is already inactive, so b is found only when inactive objects are asked
  // for.
  auto& b = off.addComponent<Recorder>(j, "b");
  EXPECT_EQ(ctx.scenes().findObjectOfType<Recorder>(), &a);
  EXPECT_THAT(ctx.scenes().findObjectsOfType<Recorder>(), ElementsAre(&a));
  EXPECT_THAT(ctx.scenes().findObjectsOfType<Recorder>(true), ElementsAre(&a, &b));
}

// A final class is found through the context's type index, any other class
// by walking the objects: both must give the same components in the same
// (scene) order as objects come and go.
struct Marker : Component {};
struct FinalMarker final : Component {};

// Returns the names of the owning objects, one per component found. Marker and FinalMarker
// pointers have different types and cannot be compared directly, but their owners' names can, and
// an object with two components appears twice.
template <class T>
std::vector<std::string> namesOf(GameContext& ctx, bool includeInactive) {
  std::vector<std::string> out;
  for (T* c : ctx.scenes().template findObjectsOfType<T>(includeInactive)) out.push_back(c->gameObject().name());
  return out;
}

TEST(Scenes, FindingAFinalClassGivesWhatTheWalkOverObjectsGives) {
  GameContext ctx;
  // Gives an object one component of each class, so that both ways of searching have the same
  // answer to find.
  auto both = [&](GameObject& o) {
    o.addComponent<Marker>();
    o.addComponent<FinalMarker>();
  };
  GameObject& a = ctx.createObject("A");
  GameObject& b = ctx.createObject("B");
  GameObject& c = ctx.createObject("C");
  both(c);
  both(a);  // added after C's: still found before them
  GameObject& off = ctx.createObject("Off");
  both(off);
  off.setActive(false);
  both(b);
  both(b);  // two on one object: both, in the object's order
  // Off is left out as inactive, and B comes twice for its two components. The order follows the
  // creation of the objects, although the components were added to C first.
  EXPECT_THAT(namesOf<FinalMarker>(ctx, false), ElementsAre("A", "B", "B", "C"));
  EXPECT_EQ(namesOf<FinalMarker>(ctx, false), namesOf<Marker>(ctx, false));
  EXPECT_EQ(namesOf<FinalMarker>(ctx, true), namesOf<Marker>(ctx, true));
  EXPECT_EQ(ctx.scenes().findObjectOfType<FinalMarker>(), a.getComponent<FinalMarker>());

  // Destroyed components and objects drop out at once and stay out once freed.
  destroy(*b.getComponent<FinalMarker>());
  // B had two of each class and loses one of each, so it stays in the list once. A goes with its
  // whole object.
  destroy(*b.getComponent<Marker>());
  destroy(a);
  EXPECT_THAT(namesOf<FinalMarker>(ctx, true), ElementsAre("B", "C", "Off"));
  EXPECT_EQ(namesOf<FinalMarker>(ctx, true), namesOf<Marker>(ctx, true));
  // The same results must hold after the frame has freed what was destroyed.
  ctx.frame(1.f / 60.f);
  // D gets no Marker, so from here on the two searches are no longer compared with each other.
  ctx.createObject("D").addComponent<FinalMarker>();
  EXPECT_THAT(namesOf<FinalMarker>(ctx, true), ElementsAre("B", "C", "Off", "D"));
  EXPECT_EQ(ctx.scenes().findObjectOfType<FinalMarker>(), b.getComponent<FinalMarker>());
}

TEST(Scenes, TagSearchesCanIncludeInactiveObjects) {
  GameContext ctx;
  GameObject& a = ctx.createObject("A");
  GameObject& b = ctx.createObject("B");
  a.setTag("Robot");
  b.setTag("Robot");
  a.setActive(false);
  EXPECT_THAT(ctx.scenes().findGameObjectsWithTag("Robot"), ElementsAre(&b));
  EXPECT_THAT(ctx.scenes().findGameObjectsWithTag("Robot", true), ElementsAre(&a, &b));
  // Asking for inactive objects does not bring back destroyed ones: B is gone at once, while the
  // inactive A is still found.
  destroy(b);
  EXPECT_THAT(ctx.scenes().findGameObjectsWithTag("Robot", true), ElementsAre(&a));
}

TEST(Templates, InstantiateBuildsPlacesThenActivates) {
  GameContext ctx;
  // The build function fills in the root it is handed and adds children to it. It sets speed after
  // addComponent, which works because creation waits until the whole object is built and placed.
  ctx.templates().add("Weapons/SMG_01", [](GameObject& root) {
    root.addComponent<Configured>().speed = 3;
    GameObject& muzzle = root.context().createObject("Muzzle", &root.transform());
    muzzle.transform().setLocalPosition({0.f, 0.f, 1.f});
    muzzle.addComponent<Configured>().speed = 4;
  });
  EXPECT_TRUE(ctx.templates().has("Weapons/SMG_01"));
  GameObject& holder = ctx.createObject("Holder");
  holder.transform().setPosition({10.f, 0.f, 0.f});

  GameObject* gun = ctx.templates().instantiate("Weapons/SMG_01", {5.f, 0.f, 0.f}, euler(0.f, 90.f, 0.f));
  ASSERT_NE(gun, nullptr);
  // The object is named after the last part of the template's path.
  EXPECT_EQ(gun->name(), "SMG_01");
  auto* root = gun->getComponent<Configured>();
  EXPECT_EQ(root->speedSeenOnCreate, 3);
  EXPECT_EQ(root->positionSeenOnCreate, Vec3(5.f, 0.f, 0.f));
  Transform* muzzle = gun->transform().find("Muzzle");
  ASSERT_NE(muzzle, nullptr);
  // Turned 90 degrees to the right, the muzzle 1 unit ahead lies at +x.
  EXPECT_NEAR(glm::distance(muzzle->gameObject().getComponent<Configured>()->positionSeenOnCreate,
                            Vec3(6.f, 0.f, 0.f)),
              0.f, 1e-5f);

  // Given a parent and no position, the new object stands at the parent's own place, here (10, 0,
  // 0).
  GameObject* held = ctx.templates().instantiate("Weapons/SMG_01", holder.transform());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->transform().parent(), &holder.transform());
  EXPECT_EQ(held->transform().position(), Vec3(10.f, 0.f, 0.f));
}

TEST(Templates, UnknownPathGivesNullAndAnError) {
  GameContext ctx;
  CapturedLog log(ctx.log());
  EXPECT_EQ(ctx.templates().instantiate("Weapons/Nothing"), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Template \"Weapons/Nothing\" not found"));
  // The failed lookup must not leave an empty root object behind.
  EXPECT_EQ(ctx.objectCount(), 0u);
}

}  // namespace
}  // namespace bh::engine
