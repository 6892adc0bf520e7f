/*
 * Checks the transform hierarchy: world values derived from local ones, re-parenting, lookups by
 * path, movement and component queries. Each test starts from a parent and child made by the
 * fixture and adds further objects where it needs them. World values are compared with hand-worked
 * results or with a fresh product of the local ones, so a stale cached value shows as a mismatch.
 * Refused operations must leave the hierarchy or layer as it was and log an error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "near.h"

namespace bh::engine {
namespace {

using testing::expectNear;

// The references depend on the members above them, so the declaration order must stay: context,
// objects, then transforms.
struct TransformTest : ::testing::Test {
  GameContext ctx;
  GameObject& parent = ctx.createObject("Parent");
  GameObject& child = ctx.createObject("Child", &parent.transform());
  Transform& p = parent.transform();
  Transform& c = child.transform();
};

TEST_F(TransformTest, WorldFollowsParentPositionRotationAndScale) {
  p.setPosition({10.f, 0.f, 0.f});
  p.setRotation(euler(0.f, 90.f, 0.f));
  p.setLocalScale({2.f, 2.f, 2.f});
  c.setLocalPosition({0.f, 0.f, 1.f});
  c.setLocalRotation(euler(0.f, 90.f, 0.f));
  // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees to (2, 0, 0) and then
  // moved by the parent's (10, 0, 0).
  expectNear(c.position(), {12.f, 0.f, 0.f});
  EXPECT_NEAR(c.eulerAngles().y, 180.f, 1e-3f);
  expectNear(c.forward(), kBack);
  expectNear(c.lossyScale(), {2.f, 2.f, 2.f});
  expectNear(p.inverseTransformPoint(c.position()), {0.f, 0.f, 1.f});
  expectNear(p.transformDirection(kForward), kRight);
  // A direction is only rotated, while a vector is scaled as well, hence the factor 2 here and not
  // on the line before.
  expectNear(p.transformVector(kForward), kRight * 2.f);

  c.setPosition({10.f, 5.f, 0.f});
  expectNear(c.position(), {10.f, 5.f, 0.f});
  // The way back: (10, 5, 0) less the parent's (10, 0, 0) is (0, 5, 0), and halving it for the
  // scale gives 2.5. The turn about y leaves that axis alone.
  expectNear(c.localPosition(), {0.f, 2.5f, 0.f});
  c.setRotation(identityRotation());
  EXPECT_LT(angle(c.rotation(), identityRotation()), 1e-2f);
}

// World values are cached: every way an ancestor moves must reach a
// grandchild read before the move, bit for bit as computed afresh.
TEST_F(TransformTest, CachedWorldValuesFollowEveryMoveOfAnAncestor) {
  GameObject& grandchild = ctx.createObject("Grandchild", &c);
  Transform& g = grandchild.transform();
  g.setLocalPosition({0.f, 1.f, 0.f});
  GameObject& other = ctx.createObject("Other");
  other.transform().setPosition({0.f, 0.f, 5.f});
  // Works out the grandchild's world position from the three local transforms alone, without
  // asking for a world value.
  const auto fresh = [&] {
    return Vec3(p.localMatrix() * c.localMatrix() * Vec4(g.localPosition(), 1.f));
  };
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"parent position", [&] { p.setLocalPosition({3.f, 0.f, 0.f}); }},
      {"parent rotation", [&] { p.setLocalRotation(euler(0.f, 90.f, 0.f)); }},
      {"parent scale", [&] { p.setLocalScale({2.f, 2.f, 2.f}); }},
      {"parent euler angles", [&] { p.setLocalEulerAngles({10.f, 20.f, 0.f}); }},
      {"child world position", [&] { c.setPosition({1.f, 2.f, 3.f}); }},
      {"child rotated", [&] { c.rotate({0.f, 45.f, 0.f}); }},
      {"parent translated", [&] { p.translate({0.f, 0.f, 1.f}); }},
  };
  // The moves add up, each starting where the last one ended. Reading position and rotation before
  // a move fills the cache; without those reads, a move that fails to invalidate it could pass
  // unnoticed.
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    (void)g.position();
    (void)g.rotation();
    move();
    EXPECT_EQ(g.position(), fresh());
    EXPECT_EQ(g.rotation(), p.localRotation() * c.localRotation() * g.localRotation());
    EXPECT_EQ(g.lossyScale(), p.localScale() * c.localScale() * g.localScale());
  }
  // Re-parenting the child without keeping its place moves the grandchild along.
  const Vec3 before = g.position();
  // With false the local values are kept, so the child and everything below it jump to a place
  // relative to the new parent.
  c.setParent(&other.transform(), false);
  EXPECT_NE(g.position(), before);
  expectNear(g.position(), other.transform().transformPoint(c.localMatrix() * Vec4(g.localPosition(), 1.f)));
  // Moved to the scene root without keeping its place, it stands at its local place.
  GameObject& survivor = ctx.createObject("Survivor", &other.transform());
  survivor.transform().setLocalPosition({1.f, 0.f, 0.f});
  expectNear(survivor.transform().position(), {1.f, 0.f, 5.f});
  survivor.transform().setParent(nullptr, false);
  expectNear(survivor.transform().position(), {1.f, 0.f, 0.f});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPlacement) {
  p.setPosition({1.f, 2.f, 3.f});
  p.setRotation(euler(0.f, 45.f, 0.f));
  GameObject& other = ctx.createObject("Other");
  other.transform().setPosition({5.f, 0.f, 0.f});
  other.transform().setLocalScale({2.f, 2.f, 2.f});
  c.setLocalPosition({1.f, 0.f, 0.f});

  const Vec3 world = c.position();
  const Quat worldRot = c.rotation();
  c.setParent(&other.transform());
  expectNear(c.position(), world);
  EXPECT_LT(angle(c.rotation(), worldRot), 1e-2f);
  // The new parent has scale 2, so keeping a world scale of 1 means that the child's local scale
  // was halved.
  expectNear(c.lossyScale(), {1.f, 1.f, 1.f});
  EXPECT_EQ(p.childCount(), 0u);
  EXPECT_EQ(other.transform().child(0), &c);

  c.setParent(&p, false);  // local values kept
  expectNear(c.position(), p.transformPoint(c.localPosition()));
  EXPECT_EQ(c.parent(), &p);
  EXPECT_EQ(&c.root(), &p);
  EXPECT_TRUE(c.isChildOf(p));
  EXPECT_FALSE(p.isChildOf(c));
}

TEST_F(TransformTest, CyclesAndForeignParentsAreRefused) {
  CapturedLog log(ctx.log());
  GameContext elsewhere;
  GameObject& foreign = elsewhere.createObject("Foreign");
  // Three refusals, each logging one error: a parent under its own child, a transform under
  // itself, and a parent from another context.
  p.setParent(&c);
  p.setParent(&p);
  c.setParent(&foreign.transform());
  EXPECT_EQ(p.parent(), nullptr);
  EXPECT_EQ(c.parent(), &p);
  EXPECT_EQ(log.count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.contains("Cannot parent \"Parent\" to itself or its own child \"Child\""));
}

TEST_F(TransformTest, FindLookAtRotateTranslate) {
  GameObject& hand = ctx.createObject("Hand", &c);
  EXPECT_EQ(p.find("Child/Hand"), &hand.transform());
  EXPECT_EQ(p.find("Child/Foot"), nullptr);
  EXPECT_EQ(p.find("Hand"), nullptr) << "direct children only at each step";

  p.lookAt({5.f, 0.f, 0.f});
  expectNear(p.forward(), kRight);
  p.setRotation(identityRotation());
  p.rotate({0.f, 90.f, 0.f});
  p.translate(kForward);  // along its own forward, now +x
  expectNear(p.position(), kRight);
  // With true the step follows the world axes, so +z is added to (1, 0, 0) although the object
  // faces +x.
  p.translate(kForward, true);
  expectNear(p.position(), {1.f, 0.f, 1.f});
  p.setPosition({1.f, 0.f, 0.f});
  // A quarter turn about the origin carries (1, 0, 0) to (0, 0, -1).
  p.rotateAround(kZero, kUp, 90.f);
  expectNear(p.position(), kBack);
}

TEST_F(TransformTest, LayerRangeIsChecked) {
  CapturedLog log(ctx.log());
  // 31 is the highest layer accepted. The next two calls each log an error and leave it at 31.
  parent.setLayer(31);
  parent.setLayer(32);
  parent.setLayer(-1);
  EXPECT_EQ(parent.layer(), 31);
  EXPECT_EQ(log.count(LogLevel::Error), 2u);
}

TEST_F(TransformTest, ComponentQueriesWalkTheHierarchy) {
  struct Part : Component {};
  struct Special : Part {};
  GameObject& grandChild = ctx.createObject("GrandChild", &c);
  auto& top = parent.addComponent<Part>();
  auto& deep = grandChild.addComponent<Special>();
  // Added last, yet listed before deep below: the results follow the hierarchy from the top down,
  // not the order of adding.
  auto& mid = child.addComponent<Part>();
  EXPECT_EQ(parent.getComponentInChildren<Special>(), &deep);
  EXPECT_EQ(parent.getComponentsInChildren<Part>(), (std::vector<Part*>{&top, &mid, &deep}));
  // The search upwards begins at the object itself, and a Special counts as a Part, so deep is
  // found before mid.
  EXPECT_EQ(grandChild.getComponentInParent<Part>(), &deep);
  EXPECT_EQ(deep.getComponentInParent<Special>(), &deep);
  // Starts at Child, whose own component and whose parent's are plain Parts; the Special lies
  // below and is not seen.
  EXPECT_EQ(grandChild.transform().parent()->gameObject().getComponentInParent<Special>(), nullptr);
  child.setActive(false);
  EXPECT_EQ(parent.getComponentInChildren<Special>(), nullptr);
  EXPECT_EQ(parent.getComponentInChildren<Special>(true), &deep);
  EXPECT_EQ(parent.getComponents<Part>().size(), 1u);
}

}  // namespace
}  // namespace bh::engine
