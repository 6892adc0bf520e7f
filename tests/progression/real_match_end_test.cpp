// The end of a real TestLab match, with the game's own player set-up,
// health and revive logic: when every player is down the match ends and
// each client is paid the coins its round, kills and revives give and its
// points as experience, once, through the level controller its HUD brings.
#include <gtest/gtest.h>

#include "app/game/game_client.h"
#include "app/game/local_match.h"
#include "core/client_stores.h"
#include "core/game_controller.h"
#include "core/list.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "player/player_health.h"
#include "player/players_setup.h"
#include "progression/level_controller.h"

namespace bh::test {
namespace {

// Plays a two-client match on TestLab with the game's own components and checks what its end pays.
// Once both clients have a running round and a local player, the test gives each a score, takes
// both players down with real damage and waits for the game-over event. It then compares each
// client's shop balance, stored experience and best round with values worked out from the List
// constants. Last, it calls the payments again and expects no change.
TEST(RealMatchEndTest, EveryoneDownEndsTheMatchAndPaysEachClientItsCoinsAndExperienceOnce) {
  game::MatchOptions options;
  options.clients = 2;
  options.onClientCreated = [](game::GameClient& c) { c.context().log().setEcho(false); };
  game::LocalMatch match(options);
  ASSERT_TRUE(match.connectAll());
  ASSERT_TRUE(match.loadMap("TestLab"));
  auto ctx = [&](int i) -> engine::GameContext& { return match.client(i).context(); };
  ASSERT_TRUE(match.runUntil(
      [&] {
        // Both conditions are needed before going on: the payment depends on the round, and the
        // damage below dereferences the local player.
        for (int i = 0; i < 2; ++i)
          if (RobotController::CurrentRound(ctx(i)) < 1 || !PlayersSetup::shared(ctx(i)).localPlayer) return false;
        return true;
      },
      10));
  struct Earned {
    std::int32_t points, kills, revives;
  };
  // The second client earns nothing, which shows the bare payment: the coins for finished rounds
  // and 1000 experience.
  const Earned earned[] = {{120, 4, 1}, {0, 0, 0}};
  for (int i = 0; i < 2; ++i) {
    PlayerScore* score = ctx(i).scenes().findWithTag("PlayerScore")->getComponent<PlayerScore>();
    score->ChangePoints(earned[i].points);
    score->Kills(earned[i].kills);
    score->Revives(earned[i].revives);
  }
  for (int i = 0; i < 2; ++i) {
    PlayerHealth* health = PlayersSetup::shared(ctx(i)).localPlayer->getComponentInChildren<PlayerHealth>();
    ASSERT_NE(health, nullptr);
    // One point more than the current health takes the player down in a single hit, whatever the
    // starting health is.
    health->TakeDamage(health->currentHealth + 1.f);
  }
  int gameOvers = 0;
  // Subscribed before the match runs on, so the event cannot slip by between the damage and the
  // wait.
  auto sub = GameController::shared(ctx(1)).onGameOver.subscribe([&] { ++gameOvers; });
  ASSERT_TRUE(match.runUntil([&] { return gameOvers == 1; }, 8));
  const std::int32_t round = RobotController::CurrentRound(ctx(0));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("client " + std::to_string(i));
    // The round is read from the match and not assumed. The round in which everyone went down does
    // not count as finished, hence round - 1; if it is round 1, the first client gets 13 coins and
    // the second none.
    const std::int32_t coins = (round - 1) * List::cfr + List::cfk * earned[i].kills + List::cfrev * earned[i].revives;
    EXPECT_EQ(clientStores(ctx(i)).shop()->balance(List::currencyName), coins);
    EXPECT_EQ(UPlayerPrefs::GetInt(ctx(i), List::total_xp_key), 1000 + earned[i].points);
    // The best round, unlike the coins, counts the round that was reached but not finished.
    EXPECT_EQ(UPlayerPrefs::GetInt(ctx(i), List::rounds_testlab_key), round);
  }
  for (int i = 0; i < 2; ++i) {
    const LevelController* levels = LevelController::shared(ctx(i)).current;
    ASSERT_NE(levels, nullptr) << "the HUD's game-over screen carries the scene's level controller";
    EXPECT_EQ(levels->GetRankInfo().totalXp, 1000 + earned[i].points) << "client " << i;
  }
  // Leaving through the menu afterwards pays nothing more.
  for (int i = 0; i < 2; ++i) {
    GameController* gc = ctx(i).scenes().findObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    // Both payments are asked for directly, coins with the leaving penalty. Since the end has
    // already paid, neither the balance nor xpAdded may move.
    gc->AddCoins(true);
    gc->AddXP();
    EXPECT_EQ(gc->xpAdded, 1000 + earned[i].points);
  }
  // 13 is the first client's share for 4 kills and 1 revive, and 1120 is 1000 plus its 120 points.
  EXPECT_EQ(clientStores(ctx(0)).shop()->balance(List::currencyName), (round - 1) * List::cfr + 13);
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx(0), List::total_xp_key), 1120);
}

}  // namespace
}  // namespace bh::test
