// Oil splatter, tracks and feet, and the rigid-body and pusher movers, on a
// real physics world.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/platform/deactivate_after.h"
#include "core/local_object_pooler.h"
#include "core/robot_controller.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/pathfinding/seeker.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animation.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "robots/path_follower.h"
#include "robots/robot_animations.h"
#include "robots/robot_attack.h"
#include "robots/robot_effects.h"
#include "robots/robot_motor.h"
#include "robots/robot_movement_effects.h"
#include "robots/robot_path.h"
#include "robots/robot_pusher.h"
#include "robots/robot_target.h"
#include "tests/robots/robot_world.h"

namespace bh {
namespace {

using engine::Vec3;

// Runs robot parts in a small physics world, lets time pass and reads what they did: oil decals
// placed, tracks scrolled, feet tilted, bodies moved, clips played. The fixture supplies the pool
// of oil decals; a test adds the arena, further walls where rays need them, and the robot. Where
// the round's speed matters, startRound() comes before the robot, since its components take that
// speed from the RobotController. Robots that need changed fields or parts before they start are
// built under deferred activation.
class RobotWorldTest : public ::testing::Test {
 protected:
  RobotWorldTest() : ctx("robots", 11) {
    ctx.log().setEcho(std::getenv("BH_TEST_ECHO") != nullptr);
    // The scene's effect pooler, with an oil decal that goes back to the
    // pool by itself as the map's does.
    ctx.templates().add("Effects/OilSplatter", [](engine::GameObject& root) {
      root.addComponent<content::DeactivateAfter>().seconds = kOilLifetime;
    });
    pooler = &ctx.createObject("LocalObjectPooler").addComponent<LocalObjectPooler>();
    pooler->oilSplatter = "Effects/OilSplatter";
  }
  // Seconds a decal stays shown. Being static, it can be read by the lambda above without a
  // capture.
  static constexpr float kOilLifetime = 12.f;

  void box(const char* name, Vec3 center, Vec3 size, int layer) {
    engine::GameObject& o = ctx.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(center);
    o.addComponent<physics::BoxCollider>().setSize(size);
  }
  // A closed room of 4 x 4 x 4 around the origin on the wall layer.
  void closedRoom() {
    // Sizes are full extents: the ceiling's underside is at 4.5 - 0.5 = 4 and the walls' inner
    // faces at 2.5 - 0.5 = 2. The floor is not among the boxes, so buildArena() has to supply it.
    box("Ceiling", {0, 4.5f, 0}, {5, 1, 5}, test::kWallLayer);
    box("North", {0, 2, 2.5f}, {5, 5, 1}, test::kWallLayer);
    box("South", {0, 2, -2.5f}, {5, 5, 1}, test::kWallLayer);
    box("East", {2.5f, 2, 0}, {1, 5, 5}, test::kWallLayer);
    box("West", {-2.5f, 2, 0}, {1, 5, 5}, test::kWallLayer);
  }
  // Pooled decals that are waiting are inactive, so name and active state together pick out the
  // ones on show.
  std::vector<engine::GameObject*> shownDecals() {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : ctx.objects())
      if (o->name() == "OilSplatter" && o->activeSelf()) out.push_back(o);
    return out;
  }
  void startRound(int r) {
    ctx.createObject("Controller").addComponent<RobotController>().CalculateRobotStats(r);
    // The controller's first step comes before the flag is cleared, so a value that step may set
    // does not last into the test.
    ctx.step(1);
    RobotController::shared(ctx).joinedThisRound = false;
  }

  engine::GameContext ctx;
  LocalObjectPooler* pooler = nullptr;
};

TEST_F(RobotWorldTest, ASplatterRayThatHitsNothingPlacesNoDecal) {
  test::buildArena(ctx);
  engine::GameObject& robot = test::spawnRobot(ctx, {0, 0, 0});
  auto* effects = robot.getComponent<RobotEffects>();
  effects->oilMask = physics::layerBit(test::kWallLayer);  // the floor takes no oil; no wall within reach
  // Three rays a call make 60 rays, none of which may take a decal from the pool.
  for (int i = 0; i < 20; ++i) effects->Splatter();
  EXPECT_TRUE(shownDecals().empty());
}

TEST_F(RobotWorldTest, ThreeRaysPlaceAtMostThreeDecalsFacingIntoTheSurface) {
  test::buildArena(ctx);
  closedRoom();
  engine::GameObject& robot = test::spawnRobot(ctx, {0, 0, 0});
  auto* effects = robot.getComponent<RobotEffects>();
  effects->Splatter();
  const auto decals = shownDecals();
  ASSERT_EQ(decals.size(), 3u) << "every ray meets a wall, floor or ceiling of the room";
  auto& physics = physics::Physics::of(ctx);
  for (engine::GameObject* d : decals) {
    const Vec3 at = d->transform().position();
    const Vec3 into = d->transform().forward();
    physics::RaycastHit hit;
    // Cast from the decal along its own facing with the oil's mask, the ray must meet the surface
    // it lies on, at just the offset by which it was lifted.
    ASSERT_TRUE(physics.raycast(at, into, hit, 1.f, effects->oilMask));
    EXPECT_NEAR(hit.distance, effects->oilSplatterDecalOffset, 1e-3f) << "lifted off the surface";
    EXPECT_NEAR(engine::dot(into, hit.normal), -1.f, 1e-3f) << "faces into the surface";
  }
  // The pool holds fifteen and does not grow: later hits find no decal.
  for (int i = 0; i < 10; ++i) effects->Splatter();
  // Eleven calls send 33 rays, but 15 decals are out and none is made anew.
  EXPECT_EQ(shownDecals().size(), 15u);
  EXPECT_EQ(pooler->pooledOilSplatter.size(), 15u);
}

TEST_F(RobotWorldTest, ShownDecalsGoBackToThePool) {
  test::buildArena(ctx);
  closedRoom();
  engine::GameObject& robot = test::spawnRobot(ctx, {0, 0, 0});
  auto* effects = robot.getComponent<RobotEffects>();
  // Five calls of three rays use up the pool of 15, so the later splatter can only show decals
  // that have come back.
  for (int i = 0; i < 5; ++i) effects->Splatter();
  ASSERT_EQ(shownDecals().size(), 15u);
  ctx.advance(kOilLifetime + 0.1f);
  EXPECT_TRUE(shownDecals().empty());
  effects->Splatter();
  EXPECT_EQ(shownDecals().size(), 3u);
}

TEST_F(RobotWorldTest, TracksScrollOnlyWhileTheRobotMovesAndFeetFollowTheGround) {
  test::buildArena(ctx);
  // A ramp of 20 degrees ahead of the robot.
  engine::GameObject& ramp = ctx.createObject("Ramp");
  ramp.setLayer(test::kFloorLayer);
  ramp.transform().setPosition({0, 0, 6});
  ramp.transform().setRotation(engine::euler(-20.f, 0, 0));
  ramp.addComponent<physics::BoxCollider>().setSize({4, 0.4f, 6});
  startRound(6);
  engine::GameObject& robot = test::spawnRobot(ctx, {0, 0, 0});
  auto* tracks = robot.getComponent<RobotMovementEffects>();
  auto* follower = robot.getComponent<PathFollower>();
  ctx.advance(1.f);
  const float still = tracks->trackMaterial->textureOffset.y;
  ctx.advance(1.f);
  EXPECT_FALSE(tracks->shouldScroll);
  EXPECT_EQ(tracks->trackMaterial->textureOffset.y, still) << "a robot standing still does not scroll";
  EXPECT_EQ(tracks->speedThisRound, RobotController::shared(ctx).robotSpeedThisRound);

  // Standing on the ramp, the feet tilt with it.
  follower->setEnabled(false);
  robot.transform().setPosition({0, 1.2f, 6});
  ctx.advance(2.f);
  const Vec3 feetUp = tracks->feet->up();
  // The ramp's 20 degrees, with 2 to spare; the next check makes sure the tilt went to the feet
  // and not to the whole robot.
  EXPECT_NEAR(engine::angle(feetUp, engine::kUp), 20.f, 2.f);
  EXPECT_NEAR(engine::angle(robot.transform().up(), engine::kUp), 0.f, 0.01f) << "the robot itself stays upright";

  robot.transform().setPosition({0, 0, -8});
  follower->setEnabled(true);
  // Six units away, so the robot should still be under way at both readings, 1.5 s and 1.8 s in.
  follower->target = {0, 0, -14};
  ctx.advance(1.5f);
  EXPECT_TRUE(tracks->shouldScroll);
  const float moving = tracks->trackMaterial->textureOffset.y;
  ctx.advance(0.3f);
  EXPECT_GT(tracks->trackMaterial->textureOffset.y, moving);
}

TEST_F(RobotWorldTest, AMissingTrackRendererIsReportedAndTheRestGoesOn) {
  test::buildArena(ctx);
  engine::CapturedLog log(ctx.log());
  engine::GameObject* robot = nullptr;
  {
    // Activation waits until the renderer has been taken away, so the components start without it
    // and not with the one buildRobot() gave them.
    auto deferred = ctx.deferActivation();
    robot = &ctx.createObject("Robot");
    test::buildRobot(*robot);
    robot->getComponent<RobotMovementEffects>()->trackRenderer = nullptr;
  }
  ctx.advance(1.f);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "No track renderer found!"));
  EXPECT_EQ(robot->getComponent<RobotMovementEffects>()->trackMaterial, nullptr);
}

TEST_F(RobotWorldTest, ARigidBodyRobotIsPushedAlongItsPathToItsTarget) {
  test::buildArena(ctx, {.dividingWall = true});
  startRound(3);
  engine::GameObject& home = ctx.createObject("Home");
  home.setTag("DefaultTarget");
  home.transform().setPosition({-6, 0, 6});
  engine::GameObject* robot = nullptr;
  {
    auto deferred = ctx.deferActivation();
    robot = &ctx.createObject("RollingRobot");
    robot->setTag("Robot");
    robot->setLayer(test::kRobotLayer);
    // 0.8 is half the capsule's height of 1.6, so it starts standing on the floor.
    robot->transform().setPosition({-6, 0.8f, -6});
    auto& capsule = robot->addComponent<physics::CapsuleCollider>();
    capsule.setRadius(0.4f);
    capsule.setHeight(1.6f);
    auto& body = robot->addComponent<physics::Rigidbody>();
    // The motor's force grows and shrinks slowly; a heavy body with some
    // drag keeps it from overshooting far.
    body.setMass(80.f);
    body.setDrag(1.f);
    // Without this the pushes could tip the capsule over.
    body.setFreezeRotation(true);
    robot->addComponent<nav::Seeker>();
    robot->addComponent<RobotTarget>();
    robot->addComponent<RobotPath>();
    robot->addComponent<RobotMotor>();
  }
  auto* motor = robot->getComponent<RobotMotor>();
  auto* path = robot->getComponent<RobotPath>();
  EXPECT_FLOAT_EQ(motor->robotSpeed, RobotController::shared(ctx).robotSpeedThisRound);
  ctx.step(1);
  EXPECT_EQ(path->target, Vec3(-6, 0, 6)) << "outside a room it steers its own follower";
  // Start and target share x = -6, so the largest x reached tells a detour from a straight run.
  // The -100 is replaced at the first step.
  float eastmost = -100.f;
  // At 60 steps a second this allows 30 s, and it ends sooner on arrival.
  for (int i = 0; i < 60 * 30 && !path->TargetReached(); ++i) {
    ctx.step(1);
    eastmost = std::max(eastmost, robot->transform().position().x);
  }
  EXPECT_TRUE(path->grounded);
  EXPECT_TRUE(path->TargetReached());
  EXPECT_GT(eastmost, 6.f) << "round the wall through the gap";
  const Vec3 at = path->GetFeetPosition();
  EXPECT_LT(engine::distance(Vec3(at.x, 0, at.z), Vec3(-6, 0, 6)), 1.f);
  EXPECT_NEAR(at.y, 0.f, 0.05f) << "the feet are half the capsule below its centre";
}

TEST_F(RobotWorldTest, APusherMovesRobotsInsideItForward) {
  test::buildArena(ctx);
  engine::GameObject& zone = ctx.createObject("Pusher");
  zone.transform().setPosition({0, 1, 0});
  auto& trigger = zone.addComponent<physics::BoxCollider>();
  trigger.setSize({3, 2, 3});
  // A trigger reports what is inside without blocking it, so the robot can stand in the box and
  // leave it.
  trigger.setTrigger(true);
  zone.addComponent<RobotPusher>();
  engine::GameObject& robot = test::spawnRobot(ctx, {0, 0, 0});
  robot.getComponent<PathFollower>()->setEnabled(false);  // only the pusher moves it
  robot.transform().setRotation(engine::lookRotation(engine::kRight));
  ctx.advance(0.5f);
  const float x = robot.transform().position().x;
  // The expected push is 3 units a second, so 1.5 after half a second. The robot faces along x,
  // which is why moving forward shows up there.
  EXPECT_NEAR(x, 3.f * 0.5f, 0.25f);
  ctx.advance(2.f);
  // The box ends at x = 1.5. Pushed all the time, the robot would come to about 7.5 after 2.5 s;
  // staying below 2.6 shows that the push stopped soon after the edge.
  EXPECT_LT(robot.transform().position().x, 2.6f) << "outside the volume it is left alone";

  // Something that is not a robot is not pushed.
  engine::GameObject& player = test::addPlayer(ctx, {0, 0, 0});
  player.transform().setRotation(engine::lookRotation(engine::kRight));
  ctx.advance(0.5f);
  EXPECT_NEAR(player.transform().position().x, 0.f, 0.01f);
}

TEST_F(RobotWorldTest, IdleClipsPlayOnlyWhileNobodyIsInReach) {
  test::buildArena(ctx);
  engine::GameObject* robot = nullptr;
  {
    auto deferred = ctx.deferActivation();
    robot = &ctx.createObject("Robot");
    test::buildRobot(*robot);
    auto* animations = robot->getComponent<RobotAnimations>();
    // Equal limits fix the random wait at 0.6 s: the clip runs from about 0.6 to 1.1 s, and the
    // checks fall at 0.7 and 1.2 s.
    animations->minRandomAnimationTime = animations->maxRandomAnimationTime = 0.6f;
    robot->getComponent<PathFollower>()->setEnabled(false);
  }
  auto* clips = robot->getComponent<render::Animation>();
  ctx.advance(0.7f);
  EXPECT_TRUE(clips->isPlaying("Idle"));
  ctx.advance(0.5f);  // the clip is half a second long
  ASSERT_FALSE(clips->isPlaying("Idle"));
  // Something on the attacked layer in front of the robot.
  test::addPlayer(ctx, {0, 0, 1.3f}, kLayerLocalPlayer, "Untagged");
  // Long enough for three waits of 0.6 s, so a missing idle clip means that somebody in reach
  // holds it back.
  ctx.advance(2.f);
  EXPECT_TRUE(robot->getComponent<RobotAttack>()->InRange());
  EXPECT_FALSE(clips->isPlaying("Idle"));
  // Someone in reach holds back the idle clips, not this one.
  robot->getComponent<RobotAnimations>()->PlayAttackAnim();
  EXPECT_TRUE(clips->isPlaying("Attack"));
}

}  // namespace
}  // namespace bh
