// Shots through real colliders: pellets, drop-off per surface crossed, head
// colliders, effects from the pool, and points paid on the shooter's client.
#include "weapons/weapon_shoot.h"

#include <gtest/gtest.h>

#include "core/player_score.h"
#include "core/robot_controller.h"
#include "platform/physics/physics.h"
#include "robots/robot_health.h"
#include "tests/weapons/weapon_rig.h"
#include "weapons/local_bullet_interaction.h"
#include "core/local_object_pooler.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"

namespace bh {
namespace {

using test::kHitboxLayer;
using test::kWallLayer;
using W = WeaponContainer;

class HitsTest : public test::WeaponMatch {
 protected:
  // One client (or more) with the rig at the origin looking along +z and a
  // robot standing 5 units ahead.
  void startWith(int clients) {
    startWeapons(clients);
    roundStats(200.f, 500.f, 0.f);
    robot = spawn({0, 0, 5});
    test::addRig(client(shooter));
    runSeconds(1.0);
  }
  WeaponShoot& pistol() { return gun(shooter, W::kPistol01); }
  float health(int i) { return on<RobotHealth>(i, robot)->currentHealth; }
  // Refilling the magazine and forcing canFire lets tests shoot back to back without waiting for
  // the cool-down or a reload. The two steps give the hit time to reach health and points before
  // they are read.
  void fire() {
    ammo(shooter, W::kPistol01).bulletsInClip = 10;
    pistol().canFire = true;
    pistol().FireBullet();
    step(2);
  }
  int robot = 0;
  int shooter = 0;
};

TEST_F(HitsTest, DropOffPerSurfaceCrossedAndTheNearerColliderTakesMore) {
  struct Case {
    const char* name;
    float headZ, bodyZ;  // along the ray, relative to the robot
    float expectedLoss;
    bool headKill;
  };
  // bulletDamage 50, drop-off 20, head multiplier 2: the wall costs 20, the
  // next collider gets 30, the one after it 10.
  for (const Case c : {Case{"wall, head, body", -0.4f, 0.2f, 30.f * 2 + 10.f, true},
                       Case{"wall, body, head", 0.2f, -0.4f, 30.f + 10.f * 2, false}}) {
    SCOPED_TRACE(c.name);
    startWith(1);
    test::addBox(client(0), "Env", kWallLayer, {0, test::kEyeHeight, 3}, {4, 4, 0.2f});
    hitbox(0, robot, "RobotHead", {0, test::kEyeHeight, c.headZ}, {0.4f, 0.4f, 0.3f});
    hitbox(0, robot, "RobotBody", {0, test::kEyeHeight, c.bodyZ}, {0.6f, 0.6f, 0.3f});
    pistol().bulletDamage = 50.f;
    pistol().damageDropOffPerHit = 20.f;
    pistol().headshotMultiplier = 2.f;
    const int points = score(0).Points();
    fire();
    EXPECT_FLOAT_EQ(health(0), 200.f - c.expectedLoss);
    EXPECT_EQ(score(0).Points(), points + 2 * on<RobotHealth>(0, robot)->pointsForHit) << "two robot surfaces";
    EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::Bullethole)), 1) << "the wall came first";
    EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::HitEffect)), 1);
    // The next case calls startWith again and expects exact pool counts, so it needs a fresh
    // match.
    match.reset();
    logs.clear();
  }
}

TEST_F(HitsTest, HeadAndBodyTagsTogetherMultiplyButDoNotCountAsAHeadShot) {
  struct Case {
    const char* tag;
    bool headKillPoints;
  };
  // Damage is 120 against 200 health. Either tag containing "Head" doubles it to 240 and kills,
  // but the combined tag is paid as a body kill. The plain body survives with 80 and earns only
  // the hit points.
  for (const Case c : {Case{"RobotHead", true}, Case{"RobotHeadBody", false}, Case{"RobotBody", false}}) {
    SCOPED_TRACE(c.tag);
    startWith(1);
    hitbox(0, robot, c.tag, {0, test::kEyeHeight, 0}, {0.5f, 0.5f, 0.5f});
    pistol().bulletDamage = 120.f;
    pistol().headshotMultiplier = 2.f;
    const int points = score(0).Points();
    fire();
    const auto& hp = *on<RobotHealth>(0, robot);
    const bool multiplied = std::string(c.tag).find("Head") != std::string::npos;
    EXPECT_EQ(hp.dead, multiplied) << "240 kills, 120 does not";
    const int kill = multiplied ? (c.headKillPoints ? hp.pointsForHeadKill : hp.pointsForBodyKill) : 0;
    EXPECT_EQ(score(0).Points(), points + hp.pointsForHit + kill);
    EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::Bullethole)), 0) << "a robot first: only a spark";
    EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::HitEffect)), 1);
    match.reset();
    logs.clear();
  }
}

TEST_F(HitsTest, TheFirstSurfaceGetsUnclampedDamageAndLaterOnesAtMost999) {
  startWith(1);
  // Two bodies in a row; 2000 at the first is ignored by the robot's
  // health, the second gets 999.
  hitbox(0, robot, "RobotBody", {0, test::kEyeHeight, -0.3f}, {0.5f, 0.5f, 0.2f});
  hitbox(0, robot, "RobotBody", {0, test::kEyeHeight, 0.3f}, {0.5f, 0.5f, 0.2f});
  roundStats(5000.f, 5000.f, 0.f);
  // The robot has already spawned with 200, so its current health is raised by hand to outlast a
  // 999 hit.
  on<RobotHealth>(0, robot)->currentHealth = 5000.f;
  pistol().bulletDamage = 2000.f;
  // With no drop-off the second body would also be due 2000, so a loss of exactly 999 can only
  // come from the clamp.
  pistol().damageDropOffPerHit = 0.f;
  fire();
  EXPECT_FLOAT_EQ(health(0), 5000.f - 999.f);
}

TEST_F(HitsTest, EveryShotgunPelletDamagesAndAMissEndsTheShot) {
  startWith(1);
  hitbox(0, robot, "RobotBody", {0, test::kEyeHeight, 0}, {2, 2, 0.3f});
  engine::GameObject& shotgunObject = slot(0, W::kShotgun01);
  auto& shotgun = gun(0, W::kShotgun01);
  rig(0).AddNewWeapon(&shotgunObject);
  // Long enough for the pistol's 0.2 s unequip and the shotgun's 0.3 s equip; the assertion below
  // confirms the swap.
  runSeconds(1.0);
  ASSERT_EQ(rig(0).ActiveWeapon(), &shotgunObject);
  shotgun.bulletsPerShot = 8;
  shotgun.bulletDamage = 5.f;
  shotgun.hipfireSpread = 0.05f;
  shotgun.FireBullet();
  step(2);
  EXPECT_FLOAT_EQ(health(0), 200.f - 8 * 5.f) << "eight rays";
  auto& effects = *shotgunObject.getComponent<test::TestWeaponEffects>();
  EXPECT_EQ(effects.pelletsHit, 8);

  // After the second pellet of the next shot the target is gone.
  engine::Transform* box = copy(0, robot)->transform().find("RobotBody");
  ASSERT_NE(box, nullptr);
  effects.pelletsHit = 0;
  // The callback runs inside FireBullet, between pellets. Switching the box off at the second hit
  // makes the third ray of the same shot miss. The counter is zeroed first because the earlier
  // shot left it at 8.
  effects.onBulletHit = [&](const std::vector<physics::RaycastHit>&) {
    if (effects.pelletsHit == 2) box->gameObject().setActive(false);
  };
  const int clip = ammo(0, W::kShotgun01).BulletsInClip();
  shotgun.canFire = true;
  shotgun.FireBullet();
  step(2);
  EXPECT_EQ(effects.pelletsHit, 2) << "pellets four to eight were not cast after the third missed";
  // Eight pellets from the first shot and two from this one, at 5 each, take 50 from 200.
  EXPECT_FLOAT_EQ(health(0), 200.f - 10 * 5.f);
  EXPECT_EQ(ammo(0, W::kShotgun01).BulletsInClip(), clip - 1) << "one round per shot";
}

TEST_F(HitsTest, HoldingTheTriggerFiresAtTheRateOfFireAndTheEmptyGunOnlyClicks) {
  startWith(1);
  test::addBox(client(0), "Env", kWallLayer, {0, test::kEyeHeight, 3}, {4, 4, 0.2f});
  auto& pistolAmmo = ammo(0, W::kPistol01);
  pistol().rateoffFire = 750.f;
  // The cool-down is derived from the rate of fire, so it must be recomputed after the rate
  // changes: 60 s / 750 rounds = 0.08 s.
  pistol().SetCoolDownTime();
  pistolAmmo.bulletsInClip = 30;
  inputs(0).triggerState = true;
  // Fine frames so the pace is not rounded up to whole frames of 1/60 s.
  const float dt = 0.002f;
  std::vector<double> shots;
  int clip = pistolAmmo.BulletsInClip();
  // 500 frames of 0.002 s make one second, about a dozen shots at this rate, so the 30 rounds last
  // without a reload.
  for (int frame = 0; frame < 500; ++frame) {
    client(0).frame(dt);
    // A shot is recognised by the magazine count dropping between two frames, which makes the
    // timing accurate to one frame; the tolerance below allows for that.
    if (pistolAmmo.BulletsInClip() < clip) shots.push_back(client(0).clock().time);
    clip = pistolAmmo.BulletsInClip();
  }
  inputs(0).triggerState = false;
  ASSERT_GE(shots.size(), 10u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.08, dt + 1e-4) << "shot " << i;
  step(1);

  pistolAmmo.bulletsInClip = 0;
  // The reserve must be empty too, or the gun would reload by itself and fire again.
  pistolAmmo.ammoLeft = 0;
  // The shots above left holes in the wall, so the check compares with this count and not with
  // zero.
  const int holes = test::activePooled(client(0), static_cast<int>(ObjectType::Bullethole));
  inputs(0).triggerState = true;
  runSeconds(0.5);
  inputs(0).triggerState = false;
  EXPECT_EQ(pistolAmmo.BulletsInClip(), 0);
  EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::Bullethole)), holes) << "no shot";
}

TEST_F(HitsTest, NothingFiresDuringAMeleeOnlyRound) {
  startWith(1);
  auto& director = client(0).createObject("Controller").addComponent<RobotController>();
  step(1);
  RobotController::shared(client(0)).joinedThisRound = false;
  hitbox(0, robot, "RobotBody", {0, test::kEyeHeight, 0}, {1, 1, 0.3f});
  director.rulesForTesting().AllowedToShoot = false;
  const int clip = ammo(0, W::kPistol01).BulletsInClip();
  inputs(0).triggerState = true;
  runSeconds(1.0);
  EXPECT_EQ(ammo(0, W::kPistol01).BulletsInClip(), clip);
  EXPECT_FLOAT_EQ(health(0), 200.f);
  // The trigger is still held, so shots now show that the rule alone was holding the gun back.
  director.rulesForTesting().AllowedToShoot = true;
  runSeconds(0.2);
  EXPECT_LT(ammo(0, W::kPistol01).BulletsInClip(), clip);
  EXPECT_LT(health(0), 200.f);
}

TEST_F(HitsTest, TheShooterIsPaidAndEveryClientSeesTheDamage) {
  // Must come before startWith, which puts the rig on this client.
  shooter = 1;
  startWith(2);
  // The hit box exists only on the shooter's copy of the robot, so client 0 can learn of the
  // damage only over the network.
  hitbox(1, robot, "RobotBody", {0, test::kEyeHeight, 0}, {1, 1, 0.3f});
  pistol().bulletDamage = 40.f;
  const int before0 = score(0).Points(), before1 = score(1).Points();
  fire();
  step(3);
  EXPECT_EQ(score(1).Points(), before1 + on<RobotHealth>(1, robot)->pointsForHit);
  EXPECT_EQ(score(0).Points(), before0);
  for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(health(i), 160.f) << "client " << i;
}

TEST_F(HitsTest, BulletHolesAreLimitedToThirtyWhileSparksGrow) {
  startWith(1);
  test::addBox(client(0), "Env", kWallLayer, {0, test::kEyeHeight, 3}, {4, 4, 0.2f});
  // fire() refills the magazine each time, so all 40 shots go off: ten more than the hole limit,
  // while each one keeps its spark.
  for (int shot = 0; shot < 40; ++shot) fire();
  EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::Bullethole)), 30);
  EXPECT_EQ(test::activePooled(client(0), static_cast<int>(ObjectType::HitEffect)), 40);
}

}  // namespace
}  // namespace bh
