/*
 * Moves CharacterController capsules through small physics scenes and checks where they end up,
 * what they report touching and whether they stand on the ground. A Walker component feeds a
 * constant speed to simpleMove() in each fixed step, and steps() then lets time pass in steps of
 * 0.02 s. Expected positions follow from the default capsule, with radius 0.5 and height 2, so a
 * character on the floor has its centre at y = 1 and stops half a unit before a wall. mover()
 * takes the position of the feet, whereas Course places the centre itself.
 */
#include "platform/physics/character_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/captured_log.h"
#include "tests/platform/physics/scene_fixture.h"

namespace bh::physics {
namespace {

using engine::Vec3;
using testing::PhysicsScene;

// Moves the character with simpleMove(speed) once per fixed step, like a
// path follower does.
class Walker : public engine::Component {
 public:
  Vec3 speed{0.f};
  CharacterController* cc = nullptr;
  // Looked up once at creation, so the controller must be added to the object before the Walker.
  void onCreate() override { cc = getComponent<CharacterController>(); }
  void onFixedUpdate() override { cc->simpleMove(speed); }
};

class CharacterControllerTest : public PhysicsScene {
 protected:
  // A scene of its own per table case: a floor and a walker heading +z at 3 units a second.
  struct Course {
    // A fresh context for each table case, so blocks and movers of one case cannot get in the way
    // of the next.
    engine::GameContext ctx;
    engine::GameObject* walker = nullptr;
    Course() {
      ctx.log().setEcho(false);
      auto& floorObj = ctx.createObject("Floor");
      floorObj.transform().setPosition({0, -0.5f, 0});
      floorObj.addComponent<BoxCollider>().setSize({100, 1, 100});
    }
    BoxCollider& block(Vec3 center, Vec3 size, engine::Quat rotation = engine::identityRotation()) {
      auto& o = ctx.createObject("Block");
      o.transform().setPosition(center);
      o.transform().setRotation(rotation);
      auto& c = o.addComponent<BoxCollider>();
      c.setSize(size);
      return c;
    }
    // Call after the blocks are placed, as it runs the simulation at once. Without obstacles the
    // walker covers 0.06 units a step, so 60 steps bring it to z = 3.6. The returned controller
    // lives as long as the Course.
    CharacterController& walk(int steps) {
      walker = &ctx.createObject("Mover");
      walker->transform().setPosition({0, 1, 0});
      auto& cc = walker->addComponent<CharacterController>();
      walker->addComponent<Walker>().speed = {0, 0, 3};
      ctx.step(steps, 0.02f);
      return cc;
    }
  };
};

TEST_F(CharacterControllerTest, StandsOnTheFloorAndIsGrounded) {
  floor();
  auto& cc = mover({0, 0.5f, 0});  // starts a little in the air
  auto& walker = cc.gameObject().addComponent<Walker>();
  // Nothing has moved yet, and the ground state comes from a move.
  EXPECT_FALSE(cc.isGrounded());
  steps(50);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.transform().position().y, 1.f, 0.03f);  // feet on the floor
  walker.speed = {0, 0, 0};
  steps(50);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.transform().position().y, 1.f, 0.03f);
}

TEST_F(CharacterControllerTest, FallsWithGravityWhenNothingIsBelow) {
  auto& cc = mover({0, 10, 0});
  cc.gameObject().addComponent<Walker>();
  steps(50);  // 1 s of free fall: about 4.9 units
  EXPECT_FALSE(cc.isGrounded());
  // The feet start at y = 10, so the centre starts at 11. The margin takes up the difference
  // between stepwise and exact free fall.
  EXPECT_NEAR(cc.transform().position().y, 11.f - 4.9f, 0.25f);
}

TEST_F(CharacterControllerTest, WalksOnTheFloorAtItsSpeed) {
  floor();
  auto& cc = mover({0, 0, 0});
  auto& walker = cc.gameObject().addComponent<Walker>();
  // Lets the mover settle on the floor before it starts to walk.
  steps(5);
  walker.speed = {0, 0, 3};
  steps(50);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.transform().position().z, 3.f, 0.1f);
  EXPECT_NEAR(cc.transform().position().y, 1.f, 0.03f);
  EXPECT_NEAR(cc.velocity().z, 3.f, 0.05f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
  floor();
  box("Wall", {0, 1.5f, 2.f}, {20, 3, 1});  // its near face at z = 1.5
  auto& cc = mover({0, 0, 0});
  auto& walker = cc.gameObject().addComponent<Walker>();
  steps(5);
  // About 2.83 along each of x and z. The wall stops the z part, while x would reach about 2.83 in
  // the one second below, hence the check for more than 2.
  walker.speed = glm::normalize(Vec3(1, 0, 1)) * 4.f;
  steps(50);
  const Vec3 p = cc.transform().position();
  EXPECT_NEAR(p.z, 1.5f - 0.5f, 0.05f);  // pressed against it
  EXPECT_GT(p.x, 2.f);                    // but still moving along it
  EXPECT_TRUE(cc.collisionFlags() & CollidedSides);
  EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterControllerTest, ClosedDoorStopsAndOpenDoorLetsThrough) {
  floor();
  auto& door = box("Door", {0, 1.5f, 3.f}, {4, 3, 0.2f});
  auto& cc = mover({0, 0, 0});
  auto& walker = cc.gameObject().addComponent<Walker>();
  walker.speed = {0, 0, 5};
  steps(60);
  // The door is 0.2 thick, so its near face is at z = 2.9. Without it the mover would have come 6
  // units.
  EXPECT_NEAR(cc.transform().position().z, 2.9f - 0.5f, 0.05f);
  door.setEnabled(false);  // the door opened
  // 30 steps at speed 5 add 3 units to the 2.4 reached so far, which gives about 5.4.
  steps(30);
  EXPECT_GT(cc.transform().position().z, 5.f);
}

struct StepCase {
  const char* what;
  float blockHeight;
  bool climbs;
};

TEST_F(CharacterControllerTest, ClimbsStepsUpToTheStepOffset) {
  // The default step offset must lie between 0.28 and 0.5 for this table to hold.
  const StepCase cases[] = {{"low step", 0.2f, true}, {"just under", 0.28f, true}, {"too high", 0.5f, false}};
  for (const auto& c : cases) {
    Course course;
    // The block covers z 2..4 with its top at blockHeight. A climbing walker gets to at most z =
    // 3.6 and so still stands on it at the end.
    course.block({0, c.blockHeight / 2, 3.f}, {10, c.blockHeight, 2});
    auto& cc = course.walk(60);
    const Vec3 p = cc.transform().position();
    if (c.climbs) {
      EXPECT_GT(p.z, 2.5f) << c.what;
      EXPECT_NEAR(p.y, 1.f + c.blockHeight, 0.05f) << c.what;
    } else {
      EXPECT_NEAR(p.z, 2.f - 0.5f, 0.05f) << c.what;
      EXPECT_NEAR(p.y, 1.f, 0.05f) << c.what;
    }
    EXPECT_TRUE(cc.isGrounded()) << c.what;
  }
}

TEST_F(CharacterControllerTest, WalksUpGentleRampsButNotSteepOnes) {
  for (float degrees : {20.f, 60.f}) {
    Course course;
    // A slab tilted about x so that it rises towards +z from z = 2.
    const float len = 8.f;
    const float a = glm::radians(degrees);
    // The centre is chosen so that the lower edge of the slab's top face lies at y = 0: half the
    // length lifts it by sin(a) * 4, and 0.25 * cos(a) takes off half the thickness. The ramp thus
    // starts flush with the floor, without a step at its foot.
    course.block({0, std::sin(a) * len / 2 - 0.25f * std::cos(a), 2.f + std::cos(a) * len / 2}, {10, 0.5f, len},
                 engine::euler(-degrees, 0, 0));
    // 100 steps give up to 6 units of travel, about 4 of them on the ramp. At 20 degrees that is a
    // rise of about 1.4, from y = 1 to above 2.
    const float y = course.walk(100).transform().position().y;
    if (degrees < 45.f) {
      EXPECT_GT(y, 2.f) << degrees;  // well up the ramp
    } else {
      EXPECT_LT(y, 1.4f) << degrees;  // at most the step offset up its foot
    }
  }
}

TEST_F(CharacterControllerTest, ShrunkMoverFitsUnderALowBeam) {
  floor();
  box("Beam", {0, 1.0f + 1.0f, 3.f}, {10, 2.f, 1.f});  // underside at y = 1.0
  auto& big = mover({-3, 0, 0}, "Big");
  big.gameObject().addComponent<Walker>().speed = {0, 0, 3};
  auto& small = mover({3, 0, 0}, "Small");
  small.transform().setLocalScale(Vec3(0.4f));
  // Scaling works about the centre, which would leave the feet at 1 - 0.4 = 0.6. A centre at y =
  // 0.4 puts them on the floor.
  small.transform().setPosition({3, 0.4f, 0});
  small.gameObject().addComponent<Walker>().speed = {0, 0, 3};
  steps(100);
  // The big mover is 2 high and stops with its radius at the beam's near face, z = 2.5.
  EXPECT_LT(big.transform().position().z, 2.5f - 0.5f + 0.05f);
  EXPECT_GT(small.transform().position().z, 4.f);
  EXPECT_NEAR(small.transform().position().y, 0.4f, 0.03f);  // centre at 0.4 of height 0.8
  EXPECT_NEAR(small.scaledHeight(), 0.8f, 1e-4f);
  EXPECT_NEAR(small.scaledRadius(), 0.2f, 1e-4f);
}

TEST_F(CharacterControllerTest, DisabledMoverNeitherMovesNorBlocks) {
  floor();
  auto& blocker = mover({0, 0, 3}, "Blocker");
  auto& walkerCc = mover({0, 0, 0}, "Walker");
  auto& walker = walkerCc.gameObject().addComponent<Walker>();
  walker.speed = {0, 0, 3};
  steps(40);
  // Alone the walker would have reached z = 2.4, so the blocker did hold it back.
  EXPECT_NEAR(walkerCc.transform().position().z, 2.f, 0.05f);  // two radii apart
  blocker.setEnabled(false);
  const Vec3 before = blocker.transform().position();
  EXPECT_EQ(blocker.move({0, 0, 5}), CollidedNone);
  EXPECT_EQ(blocker.transform().position(), before);
  steps(40);
  // Another 2.4 units from z = 2 lead right through the disabled blocker at z = 3.
  EXPECT_GT(walkerCc.transform().position().z, 4.f);
  // Rays pass through it too.
  RaycastHit hit;
  // The ray runs along +z and would meet the blocker at z = 3 before the walker beyond z = 4, so
  // hitting the walker shows that the blocker is skipped.
  ASSERT_TRUE(physics().raycast({0, 1, -10}, {0, 0, 1}, hit, 30.f));
  EXPECT_EQ(hit.collider, &walkerCc);
}

TEST_F(CharacterControllerTest, IgnoresItsOwnHitBoxesAndPushesOutOfOverlaps) {
  floor();
  auto& cc = mover({0, 0, 0});
  auto& head = ctx.createObject("Head", &cc.transform());
  head.transform().setLocalPosition({0, 0.8f, 0.3f});
  // The sphere reaches 0.6 forward, past the capsule's radius of 0.5. If the mover collided with
  // its own child it could not walk freely.
  head.addComponent<SphereCollider>().setRadius(0.3f);
  auto& walker = cc.gameObject().addComponent<Walker>();
  walker.speed = {0, 0, 2};
  steps(25);
  EXPECT_NEAR(cc.transform().position().z, 1.f, 0.1f);
  // A crate dropped onto the mover by game code: the next move pushes it out.
  box("Crate", cc.transform().position() + Vec3(0.7f, 0, 0), {1, 1, 1});
  steps(5);
  // The crate's centre is 0.7 from the mover, which stood at about x = 0. Half the crate and the
  // mover's radius take off 0.5 each, so the mover must end at about x = -0.3.
  EXPECT_LT(cc.transform().position().x, 0.7f - 0.5f - 0.5f + 0.05f);
}

TEST_F(CharacterControllerTest, ReportsWhichSidesItTouched) {
  floor();
  box("Ceiling", {0, 2.6f + 0.5f, 0}, {20, 1, 20});  // underside at 2.6
  box("Wall", {3.f, 1.f, 0}, {1, 2, 20});           // near face at x = 2.5
  auto& cc = mover({0, 0.1f, 0});
  struct Case {
    const char* what;
    Vec3 motion;
    uint32_t expected;
  };
  const Case cases[] = {
      {"down onto the floor", {0, -0.5f, 0}, CollidedBelow},
      {"up into the ceiling", {0, 1.f, 0}, CollidedAbove},
      {"sideways into the wall", {3.f, 0, 0}, CollidedSides},
  };
  // The moves run one after the other on the same mover, each from where the last one ended.
  for (const auto& c : cases) {
    // Masked with the expected flag, so touching another side as well does not fail the case.
    EXPECT_EQ(cc.move(c.motion) & c.expected, c.expected) << c.what;
  }
  EXPECT_NEAR(cc.transform().position().x, 2.f, 0.05f);
  EXPECT_LT(cc.transform().position().y + 1.f, 2.6f);
}

TEST_F(CharacterControllerTest, RejectsNonFiniteMotion) {
  floor();
  auto& cc = mover({0, 0, 0});
  engine::CapturedLog log(ctx.log());
  const Vec3 before = cc.transform().position();
  cc.move({std::nanf(""), 0, 1});
  // The whole motion is dropped, including its valid z part.
  EXPECT_EQ(cc.transform().position(), before);
  EXPECT_TRUE(log.containsPart("not a finite vector"));
}

}  // namespace
}  // namespace bh::physics
