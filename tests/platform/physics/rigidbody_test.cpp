/*
 * Checks how a rigid body and the transform of its game object drive each other over fixed steps
 * of 0.02 s. A simulated body writes its motion to the transform, while a kinematic one takes its
 * place from it; a transform set by game code also moves a simulated body. The tests set up
 * objects first, run steps, then compare positions, velocities or ray hits. They also cover which
 * colliders belong to a body, and what becomes of them when the body is disabled.
 */
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include "tests/platform/physics/scene_fixture.h"

namespace bh::physics {
namespace {

using engine::Vec3;
using testing::PhysicsScene;

class RigidbodyTest : public PhysicsScene {
 protected:
  // Places the object before adding the collider and the body, so the body starts at `at`. Gravity
  // stays on unless the test turns it off.
  Rigidbody& ball(Vec3 at, float radius = 0.5f, std::string name = "Ball") {
    auto& o = ctx.createObject(std::move(name));
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>().setRadius(radius);
    return o.addComponent<Rigidbody>();
  }
};

TEST_F(RigidbodyTest, FallsOntoTheFloorAndItsTransformFollows) {
  floor();
  auto& rb = ball({0, 5, 0});
  steps(150);
  // At rest the centre is one radius above the floor's top, so y = 0.5. The 150 steps give it 3 s
  // to fall and settle.
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(rb.velocity()), 0.f, 0.05f);
  // Its collider answers queries where the body is now.
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f));
  EXPECT_EQ(hit.rigidbody(), &rb);
  // The ray meets the top of the ball, 0.5 + 0.5 = 1, before it can reach the floor at 0.
  EXPECT_NEAR(hit.point.y, 1.f, 0.06f);
}

TEST_F(RigidbodyTest, ForcesVelocityAndTeleports) {
  auto& rb = ball({0, 0, 0});
  rb.setUseGravity(false);
  rb.setMass(2.f);
  steps(1);
  for (int i = 0; i < 50; ++i) {  // 10 N for 1 s on 2 kg: 5 m/s
    // A force lasts for one step, so it is added anew before each; 50 steps of 0.02 s make up the
    // full second.
    rb.addForce({10, 0, 0});
    steps(1);
  }
  EXPECT_NEAR(rb.velocity().x, 5.f, 0.05f);
  // A velocity change ignores the mass of 2 and can be read back without a step.
  rb.addForce({0, 0, 4}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb.velocity().z, 4.f, 1e-3f);
  rb.transform().setPosition({100, 0, 0});  // game code moves it
  steps(1);
  // The step starts from the new place and keeps the velocity: 100 + 5 * 0.02 = 100.1.
  EXPECT_NEAR(rb.transform().position().x, 100.f + 5.f * 0.02f, 0.01f);
  EXPECT_NEAR(rb.velocity().x, 5.f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresForces) {
  auto& rb = ball({0, 3, 0});
  rb.setKinematic(true);
  rb.addForce({100, 0, 0});
  steps(20);
  // Compared exactly: neither gravity, which is still on, nor the force may shift the body at all.
  EXPECT_EQ(rb.transform().position(), Vec3(0, 3, 0));
  rb.transform().setPosition({2, 3, 0});
  steps(1);
  EXPECT_NEAR(rb.position().x, 2.f, 1e-4f);
}

TEST_F(RigidbodyTest, MoveRotationAndFrozenRotation) {
  floor();
  auto& rb = ball({0, 0.5f, 0});
  rb.setFreezeRotation(true);
  rb.setAngularVelocity({0, 5, 0});
  steps(10);
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.f, 1e-3f);
  const engine::Quat turn = engine::euler(0, 90, 0);
  // Freezing stops the spin from angular velocity, but an explicit turn must still go through.
  rb.moveRotation(turn);
  steps(1);
  EXPECT_NEAR(engine::angle(rb.transform().rotation(), turn), 0.f, 0.5f);
}

TEST_F(RigidbodyTest, LayersThatDoNotCollidePassThrough) {
  physics().collisionMatrix().setCollides(0, 7, false);
  floor();
  auto& rb = ball({0, 2, 0});
  // The floor is on layer 0, whose pairing with 7 is off. The layer is set before the first step,
  // so the ball never rests on the floor.
  rb.gameObject().setLayer(7);
  steps(100);
  EXPECT_LT(rb.transform().position().y, -5.f);
}

TEST_F(RigidbodyTest, ColliderOfARemovedBodyBecomesAStaticObstacle) {
  auto& shelf = box("Shelf", {0, 0, 0}, {4, 1, 4});
  auto& shelfBody = shelf.gameObject().addComponent<Rigidbody>();
  shelfBody.setKinematic(true);
  auto& rb = ball({0, 3, 0});
  steps(100);
  EXPECT_EQ(shelf.attachedRigidbody(), &shelfBody);
  // The shelf's top is at y = 0.5, and the ball's radius adds another 0.5.
  EXPECT_NEAR(rb.transform().position().y, 1.f, 0.05f);  // resting on the kinematic shelf
  shelfBody.setEnabled(false);  // the shelf is plain scenery now, the ball still on it
  steps(100);
  EXPECT_EQ(shelf.attachedRigidbody(), nullptr);
  EXPECT_NEAR(rb.transform().position().y, 1.f, 0.05f);
}

TEST_F(RigidbodyTest, CollidersOfChildrenMoveWithTheBody) {
  floor();
  auto& root = ctx.createObject("Robot");
  root.transform().setPosition({0, 3, 0});
  auto& rb = root.addComponent<Rigidbody>();
  // Keeps the box and head upright, so that the heights below can be worked out.
  rb.setFreezeRotation(true);
  // The child colliders are added after the body and sit on other objects, yet must attach to the
  // body on their parent.
  auto& bodyPart = ctx.createObject("Body", &root.transform());
  bodyPart.addComponent<BoxCollider>().setSize({1, 1, 1});
  auto& head = ctx.createObject("Head", &root.transform());
  head.transform().setLocalPosition({0, 1, 0});
  auto& headCol = head.addComponent<SphereCollider>();
  headCol.setRadius(0.3f);
  steps(150);
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.06f);  // the box stands on the floor
  EXPECT_EQ(headCol.attachedRigidbody(), &rb);
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, hit, 10.f));
  EXPECT_EQ(hit.collider, &headCol);
  // The root rests at 0.5, the head's centre is 1 above it and its radius is 0.3, which puts its
  // top at 1.8.
  EXPECT_NEAR(hit.point.y, 1.8f, 0.08f);
}

}  // namespace
}  // namespace bh::physics
