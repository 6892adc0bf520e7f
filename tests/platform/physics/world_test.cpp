/*
 * Tests the physics world directly, through object handles and plain descriptions, with no game
 * objects or context. Each test builds its own world, adds static objects or a body, and runs
 * rays, sweeps, overlaps or steps against it. Queries that find several objects fill a vector
 * passed in by the caller, while single queries return a bool and fill a hit. The expected numbers
 * come from the shapes' geometry, with wider tolerances for sweeps and resting bodies than for
 * most rays.
 */
#include "platform/physics/world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bh::physics {
namespace {

using Object = PhysicsWorld::Object;

// Takes half extents, not the full size: a half depth of 0.5 makes a box 1 deep. The world creates
// the object, and the returned pointer serves to recognise it in hits.
Object* addBox(PhysicsWorld& world, Vec3 center, Vec3 half, int layer = 0, bool trigger = false) {
  PhysicsWorld::ObjectDesc d;
  d.shape = ShapeDesc::box(half);
  d.position = center;
  d.layer = layer;
  d.trigger = trigger;
  return world.createObject(d);
}

// A world holding one static object of `shape`, turned by `rotation`.
struct OneShapeWorld {
  // The object keeps the default position, the origin, so the cases can state their rays and
  // sweeps relative to the shape's centre.
  PhysicsWorld world;
  OneShapeWorld(const ShapeDesc& shape, Quat rotation) {
    PhysicsWorld::ObjectDesc d;
    d.shape = shape;
    d.rotation = rotation;
    world.createObject(d);
  }
};

TEST(PhysicsWorld, RayThroughThreeBoxesHitsEachOnceWithDistancesAndNormals) {
  PhysicsWorld world;
  // The near faces of the three boxes are at z = 4.5, 9.5 and 14.5, each half a unit before the
  // centre.
  Object* a = addBox(world, {0, 0, 5}, {1, 1, 0.5f});
  Object* b = addBox(world, {0, 0, 10}, {1, 1, 0.5f});
  Object* c = addBox(world, {0, 0, 15}, {1, 1, 0.5f});
  std::vector<PhysicsWorld::Hit> hits;
  world.raycastAll({0, 0, 0}, {0, 0, 1}, 100.f, kAllLayers, QueryTriggers::Ignore, hits);
  ASSERT_EQ(hits.size(), 3u);
  // The test sorts by itself, so it does not depend on the order in which the world reports hits.
  std::sort(hits.begin(), hits.end(), [](auto& l, auto& r) { return l.distance < r.distance; });
  EXPECT_EQ(hits[0].object, a);
  EXPECT_EQ(hits[1].object, b);
  EXPECT_EQ(hits[2].object, c);
  EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[2].point.z, 14.5f, 1e-3f);
  EXPECT_NEAR(hits[1].normal.z, -1.f, 1e-3f);
  PhysicsWorld::Hit first;
  // The direction has length 2 here: it need not be a unit vector to find the nearest box.
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 2}, 100.f, kAllLayers, QueryTriggers::Ignore, first));
  EXPECT_EQ(first.object, a);
  // Too short to reach the second.
  world.raycastAll({0, 0, 0}, {0, 0, 1}, 7.f, kAllLayers, QueryTriggers::Ignore, hits);
  // The vector still held three hits from the first call, so a size of 1 also shows that a call
  // replaces the old contents. A reach of 7 lies between the faces at 4.5 and 9.5.
  EXPECT_EQ(hits.size(), 1u);
}

TEST(PhysicsWorld, RayFilters) {
  PhysicsWorld world;
  Object* wall = addBox(world, {0, 0, 5}, {1, 1, 0.5f}, 3);
  // Its face at z = 2.5 is nearer than the wall's at 4.5, so it is the first hit as soon as
  // triggers are included.
  Object* trigger = addBox(world, {0, 0, 3}, {1, 1, 0.5f}, 0, true);
  PhysicsWorld::Hit hit;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.f, kAllLayers, QueryTriggers::Ignore, hit));
  EXPECT_EQ(hit.object, wall);  // triggers are not hit unless asked
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.f, kAllLayers, QueryTriggers::Collide, hit));
  EXPECT_EQ(hit.object, trigger);
  // The mask removes the wall's layer and the trigger is ignored, which leaves nothing to hit.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.f, ~layerBit(3), QueryTriggers::Ignore, hit));
  // The predicate returns true for objects the query must skip, so this one drops the wall.
  PhysicsWorld::Exclude notWall = [&](const Object& o) { return &o == wall; };
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.f, kAllLayers, QueryTriggers::Ignore, hit, notWall));
  // From inside the wall the wall is not reported.
  EXPECT_FALSE(world.raycast({0, 0, 5}, {0, 0, 1}, 50.f, kAllLayers, QueryTriggers::Ignore, hit));
  // Zero direction or length: nothing.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 50.f, kAllLayers, QueryTriggers::Ignore, hit));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 0.f, kAllLayers, QueryTriggers::Ignore, hit));
  world.setLayer(wall, 4);
  // The same mask that hid the wall on layer 3 lets it through on layer 4, with no step needed
  // after the change.
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 50.f, ~layerBit(3), QueryTriggers::Ignore, hit));
}

// One ray against one shape at the origin. The distance and normal count only when a hit is
// expected, and a zero normal means that it is not checked. The direction must have unit length,
// because the expected point is computed as origin + direction * distance.
struct RayShapeCase {
  const char* what;
  ShapeDesc shape;
  Quat rotation;
  Vec3 origin, direction;
  bool hits;
  float distance;
  Vec3 normal;
};

TEST(PhysicsWorld, RaysAgainstEachSimpleShape) {
  const Quat none(1, 0, 0, 0);
  const Quat yaw45 = glm::angleAxis(glm::radians(45.f), Vec3(0, 1, 0));
  // Capsules are given by radius and full height, along y unless an axis is passed. With height 2
  // the top is at 1, so a ray from y = 5 travels 4; with height 3 along x the end is at 1.5, so 5
  // - 1.5 = 3.5. The turned box shows its edge at sqrt(2) from the centre, where two faces meet
  // and no single normal can be expected. Rays that start inside a shape miss it.
  const RayShapeCase cases[] = {
      {"sphere head on", ShapeDesc::sphere(1.f), none, {0, 0, -5}, {0, 0, 1}, true, 4.f, {0, 0, -1}},
      {"sphere grazing miss", ShapeDesc::sphere(1.f), none, {0, 1.01f, -5}, {0, 0, 1}, false, 0, {}},
      {"inside sphere", ShapeDesc::sphere(1.f), none, {0, 0, 0.2f}, {0, 0, 1}, false, 0, {}},
      {"capsule side", ShapeDesc::capsule(0.5f, 2.f), none, {-5, 0.3f, 0}, {1, 0, 0}, true, 4.5f, {-1, 0, 0}},
      {"capsule top cap", ShapeDesc::capsule(0.5f, 2.f), none, {0, 5, 0}, {0, -1, 0}, true, 4.f, {0, 1, 0}},
      {"capsule along x", ShapeDesc::capsule(0.5f, 3.f, 0), none, {5, 0, 0}, {-1, 0, 0}, true, 3.5f, {1, 0, 0}},
      {"inside capsule", ShapeDesc::capsule(0.5f, 2.f), none, {0, 0.8f, 0}, {0, 1, 0}, false, 0, {}},
      {"turned box corner", ShapeDesc::box({1, 1, 1}), yaw45, {0, 0, -5}, {0, 0, 1}, true, 5.f - std::sqrt(2.f),
       {0, 0, 0}},
      {"box behind the ray", ShapeDesc::box({1, 1, 1}), none, {0, 0, 5}, {0, 0, 1}, false, 0, {}},
  };
  for (const auto& c : cases) {
    OneShapeWorld one(c.shape, c.rotation);
    PhysicsWorld::Hit hit;
    const bool got = one.world.raycast(c.origin, c.direction, 20.f, kAllLayers, QueryTriggers::Ignore, hit);
    ASSERT_EQ(got, c.hits) << c.what;
    // After an expected miss there is no hit data to compare.
    if (!got) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    if (glm::length(c.normal) > 0.f) {
      // Both are unit vectors, so a dot product of 1 means they point the same way.
      EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.f, 1e-3f) << c.what;
    }
    EXPECT_NEAR(glm::length(hit.point - (c.origin + c.direction * c.distance)), 0.f, 1e-3f) << c.what;
  }
}

TEST(PhysicsWorld, MeshesAreHitFromTheFrontOnly) {
  PhysicsWorld world;
  auto mesh = std::make_shared<TriangleMesh>();
  // A floor quad at y = 0 facing up (counter-clockwise seen from above).
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // The order 0, 2, 1 turns the first triangle's normal to +y, and 0, 3, 2 does the same for the
  // other half of the quad.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  PhysicsWorld::ObjectDesc d;
  d.shape = ShapeDesc::triangles(mesh);
  Object* floor = world.createObject(d);
  PhysicsWorld::Hit hit;
  ASSERT_TRUE(world.raycast({1, 3, 1}, {0, -1, 0}, 10.f, kAllLayers, QueryTriggers::Ignore, hit));
  EXPECT_EQ(hit.object, floor);
  EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
  // The same spot from below: the ray would cross the quad after 3 units, but it meets the back of
  // the triangles and passes.
  EXPECT_FALSE(world.raycast({1, -3, 1}, {0, 1, 0}, 10.f, kAllLayers, QueryTriggers::Ignore, hit));
}

TEST(PhysicsWorld, SphereSweepFindsWhatIsAheadAndWhatItStartsIn) {
  PhysicsWorld world;
  // Its near face is at z = 2.5, and the sphere's front leads its centre by 0.5, so they touch
  // after 2.
  Object* ahead = addBox(world, {0, 0, 3}, {0.5f, 0.5f, 0.5f});
  // Spans x from 0.3 to 1.3 while the sphere reaches 0.5, so the two overlap before any movement.
  Object* around = addBox(world, {0.8f, 0, 0}, {0.5f, 0.5f, 0.5f});
  Object* behind = addBox(world, {0, 0, -3}, {0.5f, 0.5f, 0.5f});
  // At the same depth as the box ahead, but it starts at x = 2.5, far outside the swept radius of
  // 0.5.
  Object* aside = addBox(world, {3, 0, 3}, {0.5f, 0.5f, 0.5f});
  std::vector<PhysicsWorld::Hit> hits;
  world.sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 5.f, kAllLayers, QueryTriggers::Ignore, hits);
  // Looks hits up by object, so the checks hold in whatever order the sweep reports them.
  auto find = [&](Object* o) {
    return std::find_if(hits.begin(), hits.end(), [&](auto& h) { return h.object == o; });
  };
  ASSERT_NE(find(ahead), hits.end());
  EXPECT_NEAR(find(ahead)->distance, 2.f, 0.05f);
  ASSERT_NE(find(around), hits.end());
  EXPECT_FLOAT_EQ(find(around)->distance, 0.f);
  // Started inside: the contact on its surface, the normal out of it.
  EXPECT_NEAR(find(around)->point.x, 0.3f, 0.02f);
  // The normal points from the box towards the sphere's centre, which lies on its -x side.
  EXPECT_NEAR(find(around)->normal.x, -1.f, 0.02f);
  EXPECT_EQ(find(behind), hits.end());
  EXPECT_EQ(find(aside), hits.end());
  EXPECT_EQ(hits.size(), 2u);
}

TEST(PhysicsWorld, OverlapSphereAndBox) {
  PhysicsWorld world;
  Object* near = addBox(world, {1, 0, 0}, {0.5f, 0.5f, 0.5f});
  addBox(world, {4, 0, 0}, {0.5f, 0.5f, 0.5f});
  Object* trig = addBox(world, {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
  std::vector<Object*> found;
  // The boxes at x = 1 and x = -1 both come within 0.5 of the centre, inside the radius of 0.7;
  // the trigger flag alone keeps the second one out.
  world.overlapSphere({0, 0, 0}, 0.7f, kAllLayers, QueryTriggers::Ignore, found);
  EXPECT_EQ(found, std::vector<Object*>{near});
  world.overlapSphere({0, 0, 0}, 0.7f, kAllLayers, QueryTriggers::Collide, found);
  // Two and not three: the result of the first call is cleared before the vector is filled again.
  EXPECT_EQ(found.size(), 2u);
  EXPECT_NE(std::find(found.begin(), found.end(), trig), found.end());
  world.overlapBox({4, 0, 0}, {0.2f, 0.2f, 0.2f}, Quat(1, 0, 0, 0), kAllLayers, QueryTriggers::Ignore, found);
  EXPECT_EQ(found.size(), 1u);
  // The free gap runs from x = 1.5 to 3.5, and this small box sits in the middle of it.
  world.overlapBox({2.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, Quat(1, 0, 0, 0), kAllLayers, QueryTriggers::Ignore, found);
  EXPECT_TRUE(found.empty());
}

TEST(PhysicsWorld, CapsuleSweepStopsAtAWallAndIgnoresSurfacesItLeaves) {
  PhysicsWorld world;
  Object* wall = addBox(world, {0, 1, 3}, {2, 2, 0.5f});
  PhysicsWorld::SweepHit hit;
  // The two points are the start and end of the capsule's centre, not an origin and a direction.
  ASSERT_TRUE(world.sweepCapsule(0.5f, 2.f, {0, 1, 0}, {0, 1, 5}, kAllLayers, hit));
  EXPECT_EQ(hit.object, wall);
  // The fraction is a share of the path: the wall's face is at 2.5, less the radius 0.5 gives 2,
  // and 2 of 5 is 0.4.
  EXPECT_NEAR(hit.fraction * 5.f, 2.f, 0.05f);
  EXPECT_NEAR(hit.normal.z, -1.f, 0.05f);
  // Touching the wall and moving away: no hit.
  EXPECT_FALSE(world.sweepCapsule(0.5f, 2.f, {0, 1, 2.0f}, {0, 1, -1}, kAllLayers, hit));
  std::vector<PhysicsWorld::Penetration> pens;
  world.capsulePenetrations(0.5f, 2.f, {0, 1, 2.3f}, kAllLayers, pens);
  ASSERT_EQ(pens.size(), 1u);
  EXPECT_NEAR(pens[0].normal.z, -1.f, 0.05f);
  // At z = 2.3 the capsule reaches 2.8, which is 0.3 past the wall's face at 2.5. The normal
  // points back along -z, the way out.
  EXPECT_NEAR(pens[0].depth, 0.3f, 0.05f);
}

TEST(PhysicsWorld, CapsuleSweepsAgainstTurnedBoxesSpheresAndMeshes) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}};  // a wall facing -z
  mesh->indices = {0, 1, 2, 0, 2, 3};
  const Quat yaw45 = glm::angleAxis(glm::radians(45.f), Vec3(0, 1, 0));
  // The travel is in world units along a path of 10, so it is compared with the fraction times 10.
  // The tolerance is set per case, since the rounded box edge needs more room than the sphere or
  // the mesh.
  struct Case {
    const char* what;
    ShapeDesc shape;
    Quat rotation;
    Vec3 from;
    bool hits;
    float travel;
    float tolerance;
  };
  const Case cases[] = {
      // Box edges are rounded by the 0.04 collision margin: the corner meets
      // the capsule about 0.017 later than a sharp one would.
      {"box corner first", ShapeDesc::box({1, 1, 1}), yaw45, {0, 0, -5}, true, 5.f - std::sqrt(2.f) - 0.5f, 0.03f},
      {"sphere head on", ShapeDesc::sphere(1.f), Quat(1, 0, 0, 0), {0, 0, -5}, true, 3.5f, 0.01f},
      {"sphere passed by", ShapeDesc::sphere(1.f), Quat(1, 0, 0, 0), {1.6f, 0, -5}, false, 0, 0},
      {"mesh wall", ShapeDesc::triangles(mesh), Quat(1, 0, 0, 0), {0, 0, -5}, true, 4.5f, 0.01f},
  };
  // The capsule's radius of 0.5 is taken off each distance: the sphere gives 5 - 1 - 0.5 = 3.5 and
  // the mesh 5 - 0.5 = 4.5. The offset of 1.6 is a miss because it exceeds the radii's sum, 1.5.
  for (const auto& c : cases) {
    OneShapeWorld one(c.shape, c.rotation);
    PhysicsWorld::SweepHit hit;
    const bool got = one.world.sweepCapsule(0.5f, 2.f, c.from, c.from + Vec3(0, 0, 10), kAllLayers, hit);
    ASSERT_EQ(got, c.hits) << c.what;
    if (got) {
      EXPECT_NEAR(hit.fraction * 10.f, c.travel, c.tolerance) << c.what;
      // Only asks that the normal points mostly back at the capsule, which leaves room for its
      // direction at the box corner.
      EXPECT_LT(hit.normal.z, -0.5f) << c.what;
    }
  }
}

TEST(PhysicsWorld, DynamicBodyFallsOntoAFloorOnCollidingLayersOnly) {
  // The same scene runs with the layer pair on and off, so the matrix entry alone decides between
  // landing and falling through.
  for (bool collide : {true, false}) {
    PhysicsWorld world;
    world.matrix().setCollides(2, 5, collide);
    addBox(world, {0, -0.5f, 0}, {10, 0.5f, 10}, 2);
    PhysicsWorld::BodyDesc d;
    // A body is made of parts, each with its own offset and rotation within the body; this one has
    // a single sphere at its centre.
    d.parts.push_back({ShapeDesc::sphere(0.5f), Vec3(0.f), Quat(1, 0, 0, 0)});
    d.position = {0, 3, 0};
    d.layer = 5;
    Object* ball = world.createBody(d);
    for (int i = 0; i < 150; ++i) world.step(0.02f);
    if (collide) {
      // The floor's top is at y = 0, so the ball's centre comes to rest one radius above it.
      EXPECT_NEAR(world.position(*ball).y, 0.5f, 0.05f);
    } else {
      // After 3 s without contact the ball is well below the floor, which no resting position
      // could explain.
      EXPECT_LT(world.position(*ball).y, -5.f);
    }
    // Bodies are not seen by queries; their colliders are.
    PhysicsWorld::Hit hit;
    EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -1, 0}, 5.f, layerBit(5), QueryTriggers::Collide, hit));
  }
}

}  // namespace
}  // namespace bh::physics
