// The timed start, spawn slots, the player objects on the room, respawn at a
// break and the void, with several clients against a real server.
#include <gtest/gtest.h>

#include "core/robot_controller.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "player/player_movement.h"
#include "player/player_setup.h"
#include "player/players_setup.h"
#include "settings/inputs.h"
#include "tests/player/player_match.h"

namespace bh::test {
namespace {

using engine::Vec3;

PlayersSetup* playersSetup(engine::GameContext& ctx) {
  engine::GameObject* controller = ctx.scenes().findWithTag("Controller");
  return controller ? controller->getComponent<PlayersSetup>() : nullptr;
}

int32_t spawnSlot(game::GameClient& seenBy, int32_t actor) {
  const net::PlayerState* p = seenBy.network().player(actor);
  return p && net::has(p->properties, "sp") ? net::getInt(p->properties, "sp") : -1;
}

// What the round director does at a round's start (true) and at its break (false).
void roundDataChanged(engine::GameContext& ctx, bool fighting) {
  playersSetup(ctx)->LockSpawning(fighting);
  RobotController::shared(ctx).onRoundDataChanged.raise(fighting);
}

class PlayersSetupTest : public PlayerMatch {};

TEST_F(PlayersSetupTest, MatchStartsThreeSecondsInWithEveryPlayerAtItsSlot) {
  openLab(3);
  ASSERT_FALSE(HasFatalFailure());
  int started = 0;
  std::vector<engine::Subscription> subs;
  for (int i = 0; i < 3; ++i) subs.push_back(PlayersSetup::shared(ctx(i)).onGameStarted.subscribe([&] { ++started; }));
  const double loaded = match->gameTime();

  // Locked and empty until the start call.
  runFor(2.8);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(PlayersSetup::SpawningIsLocked(ctx(i)));
    EXPECT_EQ(playerObjects(i), 0);
  }
  ASSERT_TRUE(runUntil([&] { return started == 3; }, 1.0));
  EXPECT_NEAR(match->gameTime() - loaded, 3.0, 0.1);
  ASSERT_TRUE(runUntil([&] { return playerObjects(0) == 3 && playerObjects(1) == 3 && playerObjects(2) == 3; }, 1.0));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(PlayersSetup::SpawningIsLocked(ctx(i)));
    // Slots follow the player list; each player starts on its slot's spawn point.
    EXPECT_EQ(spawnSlot(client(i), actor(i)), i);
    const Vec3 p = ownPlayer(i)->transform().position();
    EXPECT_NEAR(p.x, Lab::spawn[i].x, 0.05f);
    EXPECT_NEAR(p.z, Lab::spawn[i].z, 0.05f);
    EXPECT_EQ(PlayersSetup::shared(ctx(i)).localPlayerUI.get() != nullptr, true);
  }
}

TEST_F(PlayersSetupTest, SlotsAreHandedOutAgainWhenAPlayerLeaves) {
  start(3);
  for (int seenBy = 0; seenBy < 3; ++seenBy)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(spawnSlot(client(seenBy), actor(i)), i);

  const int32_t first = actor(0), third = actor(2);
  match->removeClient(1);  // slot 1 leaves
  ASSERT_TRUE(runUntil([&] { return spawnSlot(client(1), third) == 1 && spawnSlot(client(0), third) == 1; }, 2.0));
  for (int seenBy = 0; seenBy < 2; ++seenBy) {
    EXPECT_EQ(spawnSlot(client(seenBy), first), 0);
    EXPECT_EQ(playerObjects(seenBy), 2);  // the leaver's player went with it
  }
}

TEST_F(PlayersSetupTest, MasterLeavingHandsTheSlotsOutAfresh) {
  start(3);
  const int32_t second = actor(1), third = actor(2);
  match->removeClient(0);
  ASSERT_TRUE(runUntil([&] { return spawnSlot(client(1), third) == 1; }, 2.0));
  EXPECT_EQ(spawnSlot(client(1), second), 0);
  EXPECT_EQ(spawnSlot(client(0), second), 0);
}

TEST_F(PlayersSetupTest, BledOutPlayerComesBackAtTheNextBreakAndNeverDuringARound) {
  start(2);
  for (int i = 0; i < 2; ++i) roundDataChanged(ctx(i), true);
  // The second player bleeds out mid-round: its objects go on every client.
  playersSetup(ctx(1))->DestroyPlayerObjects();
  ASSERT_TRUE(runUntil([&] { return playerObjects(0) == 1; }, 1.0));
  EXPECT_EQ(playerObjects(1), 1);  // only the first player's copy
  EXPECT_EQ(ownPlayer(1), nullptr);
  EXPECT_EQ(PlayersSetup::shared(ctx(1)).localPlayerUI.get(), nullptr);

  // Nothing brings it back while the round runs: not time, not another round start.
  runFor(5.0);
  roundDataChanged(ctx(1), true);
  runFor(1.0);
  EXPECT_EQ(ownPlayer(1), nullptr);
  EXPECT_EQ(playerObjects(0), 1);

  // The break does, at its spawn point, on every client.
  roundDataChanged(ctx(1), false);
  ASSERT_NE(ownPlayer(1), nullptr);
  EXPECT_NE(PlayersSetup::shared(ctx(1)).localPlayerUI.get(), nullptr);
  EXPECT_NEAR(ownPlayer(1)->transform().position().x, Lab::spawn[1].x, 0.01f);
  ASSERT_TRUE(runUntil([&] { return playerObjects(0) == 2; }, 1.0));

  // A player who is still alive is not duplicated by a break.
  engine::GameObject* alive = ownPlayer(0);
  roundDataChanged(ctx(0), false);
  runFor(0.5);
  EXPECT_EQ(ownPlayer(0), alive);
  EXPECT_EQ(playerObjects(1), 2);
}

TEST_F(PlayersSetupTest, StartFromAClientThatIsNotTheMasterIsRefused) {
  openLab(2);
  ASSERT_FALSE(HasFatalFailure());
  step(2);
  // The second client forges the start long before the master's: the
  // service lets only the master write room properties.
  net::Network::of(ctx(1)).setRoomProperties({{PlayersSetupLink::kMatchStartedKey, true}});
  step(5);
  EXPECT_EQ(playerObjects(0), 0);
  EXPECT_EQ(playerObjects(1), 0);
  EXPECT_FALSE(net::getBool(net::Network::of(ctx(0)).room()->properties, PlayersSetupLink::kMatchStartedKey));
}

TEST_F(PlayersSetupTest, TheVoidPutsThePlayerBackOnItsSpawnPoint) {
  start(2);
  engine::GameObject* player = ownPlayer(1);
  // Off the edge of the floor: it falls into the void below.
  player->transform().setPosition({45, 1, 45});
  ASSERT_TRUE(runUntil([&] { return player->transform().position().y < Lab::voidDepth + 5; }, 5.0));
  ASSERT_TRUE(runUntil([&] { return player->transform().position().y > 0; }, 1.0));
  runFor(0.5);
  const Vec3 p = player->transform().position();
  EXPECT_NEAR(p.x, Lab::spawn[1].x, 0.01f);
  EXPECT_NEAR(p.z, Lab::spawn[1].z, 0.01f);
  EXPECT_NEAR(p.y, Lab::spawn[1].y, 0.05f);  // standing on the floor again
  EXPECT_TRUE(player->getComponent<physics::CharacterController>()->isGrounded());
  // The other client sees it there too.
  ASSERT_TRUE(runUntil([&] { return distance(copyOf(0, actor(1))->transform().position(), p) < 0.05f; }, 3.0));
}

}  // namespace
}  // namespace bh::test
