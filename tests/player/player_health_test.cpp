// The local player's health on one or two clients of the lab: damage and the
// down, regeneration, the health perk, damage poles and the match-end check
// that a down triggers.
#include <gtest/gtest.h>

#include <vector>

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "player/player_health.h"
#include "player/player_layers.h"
#include "player/player_movement.h"
#include "player/player_setup.h"
#include "player/revive_controller.h"
#include "settings/inputs.h"
#include "tests/player/health_lab.h"

namespace bh::test {
namespace {

using engine::Vec3;

class PlayerHealthTest : public HealthMatch {};

TEST_F(PlayerHealthTest, ThreeQuickHitsOfFortyDownThePlayerAtMinusFive) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  PlayerHealth* h = health(0);
  auto& in = Inputs::shared(ctx(0));
  std::vector<bool> events;
  auto sub = PlayerHealth::shared(ctx(0)).onDownedStateChanged.subscribe([&](bool d) { events.push_back(d); });
  EXPECT_EQ(in.localPlayerHealth, 115.f);
  EXPECT_EQ(in.localPlayerMaxHealth, 115.f);

  h->TakeDamage(40);
  runFor(0.3);
  h->TakeDamage(40);
  runFor(0.3);
  EXPECT_FALSE(h->Downed());
  EXPECT_EQ(in.localPlayerHealth, 35.f);
  h->TakeDamage(40);
  EXPECT_TRUE(h->Downed());
  EXPECT_EQ(h->currentHealth, -5.f);
  EXPECT_EQ(in.localPlayerHealth, -5.f);
  EXPECT_TRUE(in.localPlayerDowned);
  EXPECT_EQ(events, std::vector<bool>{true});
  auto* movement = h->getComponent<PlayerMovement>();
  EXPECT_EQ(movement->currentHealthMultiplier, movement->downedMultiplier);

  // Down: no more damage and no regeneration.
  h->TakeDamage(40);
  runFor(3.0);
  EXPECT_EQ(h->currentHealth, -5.f);
  EXPECT_FALSE(h->regenerating());

  // Every client sees the down: layers, the tag robots look for, the message.
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* root = playerOn(i, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "DownedPlayer") << "client " << i;
    auto* setup = root->getComponent<PlayerSetup>();
    EXPECT_EQ(setup->localPlayer->layer(), kLayerLocalPlayerDowned);
    EXPECT_EQ(setup->networkPlayer->layer(), kLayerNetworkPlayerDowned);
    for (engine::GameObject* standing : ctx(i).scenes().findGameObjectsWithTag("Player"))
      EXPECT_NE(standing, root) << "a downed player is still a robot target on client " << i;
    EXPECT_TRUE(revive(i, 0)->bleedingOut);
  }
}

TEST_F(PlayerHealthTest, RegeneratesAPointEveryTwentiethOfASecondAfterOneQuietSecond) {
  begin(1);
  ASSERT_FALSE(HasFatalFailure());
  PlayerHealth* h = health(0);
  const auto& in = Inputs::shared(ctx(0));
  h->TakeDamage(40);
  EXPECT_EQ(h->currentHealth, 75.f);
  runFor(0.95);
  EXPECT_EQ(h->currentHealth, 75.f) << "healing before a quiet second passed";
  runFor(1.05);  // one second of healing
  EXPECT_NEAR(h->currentHealth, 95.f, 1.5f);
  EXPECT_EQ(in.localPlayerHealth, h->currentHealth);

  // A hit while healing starts the quiet second again.
  h->TakeDamage(10);
  const float afterHit = h->currentHealth;
  runFor(0.95);
  EXPECT_EQ(h->currentHealth, afterHit);

  runFor(3.0);
  EXPECT_EQ(h->currentHealth, 115.f) << "healing stops at the maximum";
  EXPECT_FALSE(h->regenerating());
}

TEST_F(PlayerHealthTest, HealthPerkHealsToThreeHundredAndLosingItKeepsTheHealth) {
  begin(1);
  ASSERT_FALSE(HasFatalFailure());
  PlayerHealth* h = health(0);
  const auto& in = Inputs::shared(ctx(0));
  struct Case {
    float damage;
    bool perk;
    float current, max;
  } cases[] = {
      {65, true, 300, 300},   // bought at 50: full at once
      {100, false, 200, 115}, // lost: the maximum drops, the health stays (healing stops above it)
      {150, true, 300, 300},
  };
  for (const Case& c : cases) {
    h->TakeDamage(c.damage);
    h->ChangeMaxHealth(c.perk);
    EXPECT_EQ(h->currentHealth, c.current);
    EXPECT_EQ(h->maxHealth, c.max);
    EXPECT_EQ(in.localPlayerHealth, c.current);
    EXPECT_EQ(in.localPlayerMaxHealth, c.max);
  }
}

TEST_F(PlayerHealthTest, DamagePoleHurtsOnlyTheOwnPlayerSixtyEverySecond) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  PlayerHealth* h0 = health(0);
  PlayerHealth* h1 = health(1);
  place(0, {Lab::dmgPole.x, 1, Lab::dmgPole.z});
  ASSERT_TRUE(runUntil([&] { return h0->currentHealth < 115.f; }, 1.0));
  EXPECT_EQ(h0->currentHealth, 55.f);
  runFor(0.9);
  EXPECT_EQ(h0->currentHealth, 55.f) << "a second hit within the wait";
  ASSERT_TRUE(runUntil([&] { return h0->Downed(); }, 0.3));
  // The first regenerated point is due as the second hit lands.
  EXPECT_NEAR(h0->currentHealth, -5.f, 1.f);
  // Client 1 has player 0's copy in the pole too, but only its own player counts.
  runFor(1.0);
  EXPECT_EQ(h1->currentHealth, 115.f);
}

TEST_F(PlayerHealthTest, TheLastPlayerGoingDownEndsTheMatch) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 2; ++i) RobotController::CurrentRound(ctx(i), 1);
  auto gameOver = [&] {
    const net::RoomState* room = net::Network::of(ctx(1)).room();
    return room && net::getBool(room->properties, "gameover");
  };
  knockDown(1);
  runFor(1.0);
  EXPECT_FALSE(gameOver()) << "one player still stands";
  knockDown(0);
  EXPECT_TRUE(runUntil(gameOver, 1.0));
}

}  // namespace
}  // namespace bh::test
