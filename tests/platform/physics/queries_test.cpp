/*
 * Checks what rays, sphere sweeps and overlap tests report about colliders placed at known spots,
 * so each expected distance can be worked out by hand from a face position. The tests build
 * objects through the fixture's context, query the physics world, and compare colliders by
 * address. Most cast along +z from z = 0 at the height of the box centres, so a hit distance
 * equals the z of the near face. Where a test changes an object after creating it, a frame step or
 * an explicit sync comes before queries that depend on its new transform or layer.
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/physics/scene_fixture.h"

namespace bh::physics {
namespace {

using engine::Vec3;
using testing::PhysicsScene;

// Adds nothing to the fixture but the suite name; GoogleTest builds a new instance per test, so no
// collider leaks from one test into the next.
class QueriesTest : public PhysicsScene {};

TEST_F(QueriesTest, RayThroughThreeCollidersReturnsAllThreeAndTheHelperSortsThem) {
  // Created first though it is farthest, so creation order cannot pass for distance order.
  auto& far = box("Far", {0, 1, 12}, {2, 2, 0.5f});
  auto& wall = box("Wall", {0, 1, 4}, {2, 2, 0.5f});
  wall.gameObject().setTag("Env");
  auto& robot = ctx.createObject("Robot");
  robot.setTag("Robot");
  robot.transform().setPosition({0, 1, 8});
  auto& body = robot.addComponent<CapsuleCollider>();
  auto hits = physics().raycastAll({0, 1, 0}, {0, 0, 1}, 100.f);
  ASSERT_EQ(hits.size(), 3u);
  // Must run before the indexed checks, which assume nearest first: wall face 4 - 0.25 = 3.75,
  // capsule 8 - 0.5 = 7.5, far box 12 - 0.25 = 11.75.
  sortByDistance(hits);
  EXPECT_EQ(hits[0].collider, &wall);
  EXPECT_EQ(hits[1].collider, &body);
  EXPECT_EQ(hits[2].collider, &far);
  EXPECT_TRUE(hits[0].gameObject().compareTag("Env"));
  EXPECT_TRUE(hits[1].gameObject().compareTag("Robot"));
  EXPECT_NEAR(hits[0].distance, 3.75f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3f);
  EXPECT_NEAR(hits[1].point.z, 7.5f, 1e-3f);
  EXPECT_NEAR(hits[1].normal.z, -1.f, 1e-3f);
  EXPECT_EQ(&hits[1].transform(), &robot.transform());
}

TEST_F(QueriesTest, LayerMasksAndTriggers) {
  box("OnLayer9", {0, 1, 4}, {2, 2, 0.5f}, 9);
  box("Volume", {0, 1, 2}, {2, 2, 0.5f}, 0, true);
  auto& back = box("Back", {0, 1, 8}, {2, 2, 0.5f}, 10);
  RaycastHit hit;
  // The two nearer boxes lie on layers 9 and 0, so the mask has to let the ray pass through both
  // to reach the one on layer 10.
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, hit, 50.f, layerMask({10})));
  EXPECT_EQ(hit.collider, &back);
  // With default arguments the trigger is left out and the two solid boxes remain; asking for
  // Collide adds it as the third.
  EXPECT_EQ(physics().raycastAll({0, 1, 0}, {0, 0, 1}, 50.f).size(), 2u);
  EXPECT_EQ(physics().raycastAll({0, 1, 0}, {0, 0, 1}, 50.f, kAllLayers, QueryTriggers::Collide).size(), 3u);
  EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.f, layerMask({3, 4})));
}

TEST_F(QueriesTest, QueriesFollowMovedScaledDisabledAndRelayeredColliders) {
  auto& target = box("Target", {0, 1, 5}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, hit, 50.f));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  target.transform().setPosition({0, 1, 9});  // moved by game code
  steps(1);
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, hit, 50.f));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f) << "the first query of a frame sees moved transforms";
  // Scaling z by 4 makes the unit box reach 2 either side of z = 9, so its near face moves from
  // 8.5 to 7.
  target.transform().setLocalScale({1, 1, 4});
  physics().syncTransforms();  // within the frame: on request
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, hit, 50.f));
  EXPECT_NEAR(hit.distance, 7.f, 1e-3f);
  target.gameObject().setLayer(12);
  physics().syncTransforms();
  EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.f, ~layerBit(12)));
  // Unlike the moves and the layer change above, enabling and deactivating are expected to show in
  // the very next query, with no sync between.
  target.setEnabled(false);
  EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.f));
  target.setEnabled(true);
  EXPECT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.f));
  target.gameObject().setActive(false);
  EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.f));
}

// A collider skips its sync while its transform has not moved: a move of any
// ancestor, also one whose new place was already read by game code before
// the sync, must still reach the world.
TEST_F(QueriesTest, QueriesFollowACollidersAncestorsWhoeverReadTheirPlaceFirst) {
  engine::GameObject& base = ctx.createObject("Base");
  engine::GameObject& arm = ctx.createObject("Arm", &base.transform());
  auto& target = box("Target", {0, 1, 5}, {1, 1, 1});
  target.transform().setParent(&arm.transform());
  // Returns -1 on a miss, which no expected distance equals, so a lost collider fails the check
  // instead of passing unnoticed.
  auto distance = [&] {
    physics().syncTransforms();
    RaycastHit hit;
    return physics().raycast({0, 1, 0}, {0, 0, 1}, hit, 50.f) ? hit.distance : -1.f;
  };
  EXPECT_NEAR(distance(), 4.5f, 1e-3f);
  base.transform().setPosition({0, 0, 2});
  EXPECT_NEAR(distance(), 6.5f, 1e-3f) << "the grandparent moved";
  // Offsets add up along the chain: 2 from the base, 1 from the arm and 5 from the box put its
  // centre at 8 and its face at 7.5.
  arm.transform().setLocalPosition({0, 0, 1});
  EXPECT_NEAR(target.transform().position().z, 8.f, 1e-4f);  // read before the physics looks
  EXPECT_NEAR(distance(), 7.5f, 1e-3f) << "the parent moved and the new place was read first";
  base.transform().setPosition({0, 0, 0});
  base.transform().setPosition({0, 0, 3});  // twice before a sync
  EXPECT_NEAR(distance(), 8.5f, 1e-3f);
  EXPECT_NEAR(distance(), 8.5f, 1e-3f) << "unmoved: the same";
  arm.setLayer(12);
  target.gameObject().setLayer(12);
  physics().syncTransforms();
  EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.f, ~layerBit(12))) << "a new layer without a move";
}

TEST_F(QueriesTest, SphereSweepFindsWhatIsInFrontWithinReach) {
  // A melee swing: radius 0.5, one unit forward from the camera.
  auto& robot = box("Robot", {0.3f, 1.6f, 1.2f}, {0.6f, 0.6f, 0.6f});
  // Its right face is at x = -0.4, inside the sphere's 0.5 radius before the sweep begins, and the
  // normal points back along +x towards the sphere.
  auto& hugging = box("Hugging", {-0.6f, 1.6f, 0.f}, {0.4f, 0.4f, 0.4f});
  box("Beyond", {0, 1.6f, 3.f}, {0.5f, 0.5f, 0.5f});
  box("Behind", {0, 1.6f, -2.f}, {0.5f, 0.5f, 0.5f});
  auto hits = physics().sphereCastAll({0, 1.6f, 0}, 0.5f, {0, 0, 1}, 1.f);
  sortByDistance(hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, &hugging);  // overlapping at the start: distance 0
  EXPECT_FLOAT_EQ(hits[0].distance, 0.f);
  EXPECT_NEAR(hits[0].point.x, -0.4f, 0.02f);  // on its face, where a spark goes
  EXPECT_NEAR(hits[0].normal.x, 1.f, 0.02f);
  EXPECT_EQ(hits[1].collider, &robot);
  // The robot's front face is at 1.2 - 0.3 = 0.9, so the sphere touches it after 0.9 - 0.5 = 0.4.
  // The box beyond starts at 2.75, past the sweep's furthest reach of 1.5.
  EXPECT_NEAR(hits[1].distance, 0.4f, 0.05f);
}

TEST_F(QueriesTest, OverlapSphereAndCheckBox) {
  auto& a = box("A", {1, 0, 0}, {1, 1, 1});
  box("B", {5, 0, 0}, {1, 1, 1});
  // A's nearest face is at x = 0.5, just within the 0.6 radius, while its centre at 1 is outside:
  // touching the shape counts, not the origin.
  auto found = physics().overlapSphere({0, 0, 0}, 0.6f);
  EXPECT_EQ(found, std::vector<Collider*>{&a});
  EXPECT_TRUE(physics().checkBox({5, 0, 0}, {0.1f, 0.1f, 0.1f}));
  // Probes the empty gap between A's face at 1.5 and B's at 4.5.
  EXPECT_FALSE(physics().checkBox({3, 0, 0}, {0.4f, 0.4f, 0.4f}));
}

TEST_F(QueriesTest, MeshColliderAsMapPiece) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Both triangles are wound so that their normals, by the right-hand rule, point to +y, towards
  // the ray coming from above.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  auto& piece = ctx.createObject("Piece");
  piece.transform().setPosition({0, 2, 0});
  auto& mc = piece.addComponent<MeshCollider>();
  mc.setMesh(mesh);
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({1, 10, 1}, {0, -1, 0}, hit, 20.f));
  EXPECT_EQ(hit.collider, &mc);
  // The vertices lie at local y = 0, so a hit at 2 shows the object's position is applied to the
  // mesh.
  EXPECT_NEAR(hit.point.y, 2.f, 1e-4f);
  const Bounds b = mc.bounds();
  EXPECT_NEAR(b.min().x, -5.f, 0.1f);
  EXPECT_NEAR(b.max().x, 5.f, 0.1f);
}

}  // namespace
}  // namespace bh::physics
