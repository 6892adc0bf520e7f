// Walking, looking, falling, fall damage and jump pads of the local player,
// on real physics in the lab, driven through the shared input state.
#include <gtest/gtest.h>

#include <cmath>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/physics/character_controller.h"
#include "player/jump_pad.h"
#include "player/network_character.h"
#include "player/player_force_reciever.h"
#include "player/player_health.h"
#include "player/player_movement.h"
#include "player/player_setup.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "tests/player/player_match.h"

namespace bh::test {
namespace {

using engine::Vec3;

// Length of a physics step in seconds. The expected values below are counted in these steps, so 25
// of them make half a second.
constexpr float kStep = 0.02f;
// Falling has a constant speed here, without acceleration: 9.82 x 0.02 = 0.1964 units in each
// step.
constexpr float kFallPerStep = 9.82f * kStep;
const Vec3 kStand{0, 1, 0};  // root height of a player standing on the floor

// One client with its own player. The pointers are looked up once in SetUp and belong to the
// player object, except `in`, which is the client's shared input and outlives it.
class PlayerMovementTest : public PlayerMatch {
 protected:
  void SetUp() override {
    start(1);
    // An ASSERT that fails inside start only ends start, so SetUp has to stop by itself before it
    // dereferences the player.
    ASSERT_FALSE(HasFatalFailure());
    root = ownPlayer(0);
    movement = root->getComponentInChildren<PlayerMovement>();
    health = root->getComponentInChildren<PlayerHealth>();
    receiver = root->getComponentInChildren<PlayerForceReciever>();
    cc = root->getComponent<physics::CharacterController>();
    in = &Inputs::shared(ctx(0));
    ASSERT_TRUE(movement && health && receiver && cc);
    fixedSteps(5);  // settled on the floor
  }
  void fixedSteps(int n) {
    // Waits for physics steps rather than frames: a frame of 1/60 s is shorter than a step of 0.02
    // s, so some frames run no step at all.
    const uint64_t target = ctx(0).clock().fixedStepCount + static_cast<uint64_t>(n);
    while (ctx(0).clock().fixedStepCount < target) step();
  }
  // Stands (or hangs) at p, facing `yaw`, with no input.
  void place(Vec3 p, float yaw = 0.f) {
    // The input state persists between cases, so whatever the previous case held down has to be
    // released here.
    in->horizontal = in->vertical = in->mouseX = in->mouseY = 0.f;
    in->localPlayerReviving = in->buyingUpgrade = in->flying = false;
    root->transform().setPosition(p);
    movement->player->setLocalRotation(engine::euler(0, yaw, 0));
    // Otherwise air time left from an earlier fall would count towards the next landing. The
    // camera pitch is not reset; tests that need it level do that themselves.
    movement->airTime = 0.f;
  }
  Vec3 position() const { return root->transform().position(); }
  float yaw() const { return engine::eulerAngles(movement->player->localRotation()).y; }
  // Horizontal units per second walked with the stick forward over n steps.
  float walkSpeed(int steps = 25) {
    // Each measurement starts from the middle of the floor, so repeated walks never come near an
    // edge.
    place(Vec3{0, 1, 0});
    fixedSteps(2);
    in->vertical = 1.f;
    const Vec3 from = position();
    fixedSteps(steps);
    in->vertical = 0.f;
    const Vec3 d = position() - from;
    // Height is left out. A walk of 5 units in 25 steps gives 5 / 0.5 = 10 units a second.
    return std::sqrt(d.x * d.x + d.z * d.z) / (static_cast<float>(steps) * kStep);
  }

  engine::GameObject* root = nullptr;
  PlayerMovement* movement = nullptr;
  PlayerHealth* health = nullptr;
  PlayerForceReciever* receiver = nullptr;
  physics::CharacterController* cc = nullptr;
  Inputs::Shared* in = nullptr;
};

// Only the direction of the stick counts, not how far it is pushed: 0.1 covers the same 5 units as
// 1. Yaw 90 turns forward from +z to +x, and at yaw 180 a slight push to the left also leads to
// +x.
TEST_F(PlayerMovementTest, AnyStickDeflectionWalksAtFullSpeedInTheYawFrame) {
  struct Case {
    float horizontal, vertical, yaw;
    Vec3 direction;
  };
  // Diagonal walking is no faster: 5 x 0.7071 = 3.54 units on each axis is again 5 units in all.
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {0.1f, 0.f, 0.f, {1, 0, 0}},   {0.f, 0.1f, 0.f, {0, 0, 1}},  {0.f, -1.f, 0.f, {0, 0, -1}},
      {0.5f, 0.5f, 0.f, {d, 0, d}},  {0.f, 0.1f, 90.f, {1, 0, 0}}, {-0.05f, 0.f, 180.f, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stick " << c.horizontal << ", " << c.vertical << " yaw " << c.yaw);
    place(kStand, c.yaw);
    fixedSteps(2);
    const Vec3 from = position();
    in->horizontal = c.horizontal;
    in->vertical = c.vertical;
    fixedSteps(25);  // half a second at 10 units a second
    const Vec3 moved = position() - from;
    EXPECT_NEAR(moved.x, 5.f * c.direction.x, 0.05f);
    EXPECT_NEAR(moved.z, 5.f * c.direction.z, 0.05f);
    EXPECT_NEAR(moved.y, 0.f, 0.02f);  // on the floor all along
    EXPECT_TRUE(cc->isGrounded());
  }
}

// The stick and the mouse are both held in every case, so any part that is not frozen shows up as
// movement or rotation.
TEST_F(PlayerMovementTest, FrozenStatesStopWalkingAndSomeStopTurningButTheFallGoesOn) {
  struct Case {
    const char* name;
    bool reviving, buying, flying;
    bool turns;
  };
  const Case cases[] = {
      {"reviving", true, false, false, false},
      {"buying an upgrade", false, true, false, false},
      {"flying", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // High enough that five steps, a fall of 5 x 0.1964 x 1.2 = 1.18 units, end at about 6.82,
    // well clear of the floor.
    place({0, 8, 0});
    movement->currentCameraRotationX = 0.f;
    in->localPlayerReviving = c.reviving;
    in->buyingUpgrade = c.buying;
    in->flying = c.flying;
    in->vertical = 1.f;
    in->horizontal = 1.f;
    in->mouseX = 1.f;
    in->mouseY = 0.5f;
    fixedSteps(5);
    const Vec3 p = position();
    EXPECT_NEAR(p.x, 0.f, 1e-4f);
    EXPECT_NEAR(p.z, 0.f, 1e-4f);
    // The fall, with the small extra of the frozen vertical term (10 units a second x step x fall).
    EXPECT_NEAR(p.y, 8.f - 5.f * kFallPerStep * (1.f + 10.f * kStep), 1e-3f);
    if (c.turns) {
      // Five steps at 3.5 x 5 = 17.5 degrees make 87.5. The pitch gets half of that with the sign
      // reversed, -43.75, which stays inside its limit.
      EXPECT_NEAR(yaw(), 5.f * 3.5f * Lab::sensitivity, 0.01f);
      EXPECT_NEAR(movement->currentCameraRotationX, -5.f * 0.5f * 3.5f * Lab::sensitivity, 0.01f);
    } else {
      EXPECT_NEAR(yaw(), 0.f, 0.01f);
      EXPECT_EQ(movement->currentCameraRotationX, 0.f);
    }
  }
}

// The stick pushes along +z and the pad along +x, so the two influences can be told apart by axis.
TEST_F(PlayerMovementTest, JumpPadFlightIgnoresTheStickButTurningWorks) {
  auto* pad = ctx(0).scenes().find("JumpPad")->getComponent<JumpPad>();
  // With no fall damage the landing cannot change the player's health.
  movement->fallDamage = 0.f;
  place({Lab::jumpPad.x, 1, Lab::jumpPad.z});
  in->vertical = 1.f;  // forward is +z; the pad throws along +x and up
  in->mouseX = 0.2f;
  ASSERT_TRUE(runUntil([&] { return in->flying; }, 0.5));
  const Vec3 launch = position();
  const double launchedAt = match->gameTime();
  EXPECT_FALSE(pad->canJump);  // disarmed
  const float zBefore = position().z;
  fixedSteps(20);  // 0.4 s of flight
  // If the flight had already ended, the stick would be moving the player again and the checks
  // below would mean nothing.
  ASSERT_TRUE(in->flying);
  EXPECT_NEAR(position().z, zBefore, 0.05f);
  EXPECT_GT(position().x - launch.x, 3.f);
  EXPECT_GT(position().y, launch.y + 0.3f);
  // The turn is 0.2 x 17.5 = 3.5 degrees a step, about 70 over the flight, so 10 is a loose lower
  // bound.
  EXPECT_GT(yaw(), 10.f);
  // The flight ends after `time`; then the stick walks again (along the turned frame).
  ASSERT_TRUE(runUntil([&] { return !in->flying; }, 0.3));
  EXPECT_NEAR(match->gameTime() - launchedAt, pad->time, 0.05);
  in->mouseX = 0.f;
  // Measured from wherever the flight ended and as a plain distance, because the turned rig no
  // longer walks along a fixed axis.
  const Vec3 landed = position();
  fixedSteps(25);
  EXPECT_GT(distance(position(), landed), 2.f);
  // Re-armed after waitTime.
  EXPECT_TRUE(runUntil([&] { return pad->canJump; }, pad->waitTime));
}

// The robot has a character controller but none of the player's components. It sets off the pad's
// trigger, yet the local player's flying flag stays off.
TEST_F(PlayerMovementTest, AnyColliderDisarmsThePadButOnlyTheLocalPlayerFlies) {
  auto* pad = ctx(0).scenes().find("JumpPad")->getComponent<JumpPad>();
  engine::GameObject& robot = ctx(0).createObject("Robot");
  robot.transform().setPosition({Lab::jumpPad.x, 1, Lab::jumpPad.z});
  robot.addComponent<physics::CharacterController>();
  fixedSteps(2);
  EXPECT_FALSE(pad->canJump);
  EXPECT_FALSE(in->flying);
  EXPECT_EQ(robot.transform().position().y, 1.f);  // nobody moved it
  // Clears the trigger, so that nothing is left standing in the pad while it re-arms.
  engine::destroy(robot);
  ASSERT_TRUE(runUntil([&] { return pad->canJump; }, pad->waitTime + 0.1));
}

// Damage follows from the time in the air: 15 steps are 0.3 s and cost 30, 30 steps are 0.6 s and
// cost 60. Ten steps, 0.2 s, stay below the threshold and cost nothing.
TEST_F(PlayerMovementTest, FallsLongerThanTheThresholdHurtOnLandingUnlessThePerkIsOwned) {
  struct Case {
    int airSteps;
    bool perk;
    float damage;
  };
  // fallDamage is 100 per second of air time on the lab's player.
  const Case cases[] = {{10, false, 0.f}, {15, false, 30.f}, {15, true, 0.f}, {30, false, 60.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.airSteps << " steps in the air, perk " << c.perk);
    // Undoes the damage of the previous case; UpdateHealth passes the new value on to the shared
    // input state, which is compared at the end.
    health->currentHealth = health->maxHealth;
    health->UpdateHealth();
    // Set in every case, also to false, so a perk from the case before does not carry over.
    movement->ChangeFallDamage(c.perk);
    // Half a step's fall above the floor after the last airborne step.
    place(kStand + Vec3{0, (static_cast<float>(c.airSteps) + 0.5f) * kFallPerStep, 0});
    // For 15 steps the start is 15.5 x 0.1964 = 3.04 units up. After them 0.1 is left, less than
    // one step's fall, so the very next step lands.
    fixedSteps(c.airSteps);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(movement->airTime, static_cast<float>(c.airSteps) * kStep, 1e-4f);
    EXPECT_EQ(health->currentHealth, health->maxHealth);
    fixedSteps(1);  // lands
    EXPECT_TRUE(cc->isGrounded());
    // The air time is used up by the landing, so the same fall cannot hurt twice.
    EXPECT_EQ(movement->airTime, 0.f);
    EXPECT_NEAR(health->currentHealth, health->maxHealth - c.damage, 1e-3f);
    EXPECT_NEAR(in->localPlayerHealth, health->currentHealth, 1e-3f);
  }
}

TEST_F(PlayerMovementTest, SpeedPerkTakesEffectAtTheNextAimToggle) {
  // Both differ from the normal speeds of 10 and 7, so each measured speed shows which of the four
  // values is in use.
  movement->movementSpeedHipfireUpgraded = 12.f;
  movement->movementSpeedAimingUpgraded = 8.f;
  EXPECT_NEAR(walkSpeed(), 10.f, 0.05f);
  movement->ChangeSpeedUpgrade(true);
  EXPECT_NEAR(walkSpeed(), 10.f, 0.05f);  // not yet
  movement->ChangeAiming(true);
  EXPECT_NEAR(walkSpeed(), 8.f, 0.05f);
  movement->ChangeAiming(false);
  EXPECT_NEAR(walkSpeed(), 12.f, 0.05f);
  // Losing the perk is delayed in the same way: still 12 until aiming starts, then the normal
  // aiming speed of 7.
  movement->ChangeSpeedUpgrade(false);  // perks cleared: again only at the next toggle
  EXPECT_NEAR(walkSpeed(), 12.f, 0.05f);
  movement->ChangeAiming(true);
  EXPECT_NEAR(walkSpeed(), 7.f, 0.05f);
}

TEST_F(PlayerMovementTest, LookUsesTheSensitivitySettingInForcePerFixedStep) {
  place(kStand);
  in->mouseX = 1.f;
  fixedSteps(1);
  EXPECT_NEAR(yaw(), 3.5f * Lab::sensitivity, 1e-3f);
  movement->ChangeAiming(true);
  place(kStand);
  // place has just zeroed the mouse along with the yaw, so the input must be set after it.
  in->mouseX = 1.f;
  fixedSteps(1);
  EXPECT_NEAR(yaw(), 3.5f * Lab::sensitivityAiming, 1e-3f);
  // A saved setting is re-read at once.
  movement->ChangeAiming(false);
  UPlayerPrefs::SetInt(ctx(0), SettingsList::sensitivity_key, 8);
  // Writing the preference alone is not enough; this event makes the movement read it. Two steps
  // at 3.5 x 8 then give 56 degrees.
  SettingsController::shared(ctx(0)).onSaveSettings.raise();
  place(kStand);
  in->mouseX = 1.f;
  fixedSteps(2);
  EXPECT_NEAR(yaw(), 2 * 3.5f * 8, 1e-3f);
}

// Moving the mouse up lowers the pitch value, so the signs are opposite. A single huge movement
// and many small ones must both stop at 85.
TEST_F(PlayerMovementTest, PitchNeverLeavesTheLimit) {
  struct Case {
    float mouseY;
    int steps;
    float pitch;
  };
  // At sensitivity 5, 0.5 gives 8.75 degrees a step and would reach 262.5 without the limit, while
  // -0.1 over 4 steps gives 1.75 x 4 = 7 and is not cut off.
  const Case cases[] = {{100.f, 1, -85.f}, {-100.f, 1, 85.f}, {0.5f, 30, -85.f}, {-0.1f, 4, 7.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mouseY " << c.mouseY << " for " << c.steps << " steps");
    place(kStand);
    movement->currentCameraRotationX = 0.f;
    in->mouseY = c.mouseY;
    fixedSteps(c.steps);
    EXPECT_NEAR(movement->currentCameraRotationX, c.pitch, 1e-3f);
    const engine::Quat expected = engine::euler(c.pitch, 0, 0);
    EXPECT_LT(engine::angle(movement->head->localRotation(), expected), 0.1f);
  }
  // The owner replicates the head's world rotation.
  auto* nc = root->getComponent<NetworkCharacter>();
  // Compares with the world rotation, which contains the rig's yaw as well as the head's pitch.
  EXPECT_LT(engine::angle(nc->correctPlayerRot, movement->head->rotation()), 0.1f);
}

TEST_F(PlayerMovementTest, DownedPlayerCrawlsAtFivePercent) {
  std::vector<bool> downedEvents;
  auto sub = PlayerHealth::shared(ctx(0)).onDownedStateChanged.subscribe([&](bool d) { downedEvents.push_back(d); });
  EXPECT_EQ(in->localPlayerMaxHealth, 115.f);
  health->TakeDamage(40);
  health->TakeDamage(40);
  EXPECT_FALSE(health->Downed());
  // The third hit takes 35 down to -5; health is not cut off at zero.
  health->TakeDamage(40);
  EXPECT_TRUE(health->Downed());
  EXPECT_EQ(health->currentHealth, -5.f);
  EXPECT_EQ(in->localPlayerHealth, -5.f);
  EXPECT_TRUE(in->localPlayerDowned);
  health->TakeDamage(40);  // ignored while down
  EXPECT_EQ(health->currentHealth, -5.f);
  // A single entry: the hit taken while down raised no second event.
  EXPECT_EQ(downedEvents, std::vector<bool>{true});
  // Five percent of 10 units a second.
  EXPECT_NEAR(walkSpeed(), 0.5f, 0.01f);
  // Restores the walking speed only. Nothing here heals the player, so speed depends on this call
  // and not on the health value.
  movement->ChangeHealthState(true);
  EXPECT_NEAR(walkSpeed(), 10.f, 0.05f);
}

// From 115 the first hit leaves 50, and the perk fills that to 300. After 100 more damage, losing
// the perk lowers the maximum to 115 but leaves the 200 as it is, above the maximum.
TEST_F(PlayerMovementTest, HealthPerkHealsFullyAndLosingItKeepsTheHealth) {
  health->TakeDamage(65);
  health->ChangeMaxHealth(true);
  EXPECT_EQ(health->currentHealth, 300.f);
  EXPECT_EQ(in->localPlayerMaxHealth, 300.f);
  health->TakeDamage(100);
  health->ChangeMaxHealth(false);
  EXPECT_EQ(health->maxHealth, 115.f);
  EXPECT_EQ(health->currentHealth, 200.f);
  EXPECT_EQ(in->localPlayerHealth, 200.f);
}

// The flying flag is in the client's shared input state, not on the player object, so it would
// stay set for the next player unless the removal clears it.
TEST_F(PlayerMovementTest, RemovedInFlightDoesNotLeaveTheNextPlayerFlying) {
  receiver->AddImpact({0, 1, 0}, 30.f, 5.f);
  EXPECT_TRUE(in->flying);
  // From here on root, movement and the other player pointers are dead; only `in` may still be
  // used.
  engine::destroy(*root);
  step(2);
  EXPECT_FALSE(in->flying);
}

}  // namespace
}  // namespace bh::test
