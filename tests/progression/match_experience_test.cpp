// A match's end pays every client its coins and experience once, through
// the level controller of the match scene, with several clients against a
// real server on loopback.
#include <gtest/gtest.h>

#include "core/client_stores.h"
#include "core/game_controller.h"
#include "core/list.h"
#include "core/player_score.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "progression/level_controller.h"
#include "tests/core/match_fixture.h"

namespace bh::test {
namespace {

// Checks that a match pays each client its coins and experience a single time, whichever of the
// end or the leaving comes first. The set-up gives every match scene a level controller and every
// client its own stores; playersIn then brings the clients in, startRound sets the round, and the
// tests feed the scores and let everyone go down. The end reaches the clients as the room property
// "gameover". Results are read from each client's shop, preferences and game controller.
class MatchExperienceTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    // These settings follow the base set-up and precede playersIn, so they are in place when the
    // clients load the match scene.
    lab.gameController = true;
    lab.onController = [](engine::GameObject& controller) { controller.addComponent<LevelController>(); };
    withStores = true;
  }
  void playersIn(int count) {
    ASSERT_TRUE(MatchFixture::playersIn(count));
    // The last client's score object may appear some frames after it joins; score dereferences the
    // lookup, so the tests must not start before it exists.
    ASSERT_TRUE(runUntil([&] { return clients.back()->tagged("PlayerScore") == 1; }, 2));
  }
  bool ended() { return net::getBool(clients[0]->net().room()->properties, "gameover"); }
  static PlayerScore& score(TestClient& c) { return *c.context->scenes().findWithTag("PlayerScore")->getComponent<PlayerScore>(); }
  static std::int32_t coins(TestClient& c) { return clientStores(*c.context).shop()->balance(List::currencyName); }
  static std::int32_t xp(TestClient& c) { return UPlayerPrefs::GetInt(*c.context, List::total_xp_key); }
};

TEST_F(MatchExperienceTest, EveryClientIsPaidOnceEvenWhenTheEndIsWrittenAgainOrItLeavesAfterwards) {
  playersIn(2);
  TestClient& a = *clients[0];
  TestClient& b = *clients[1];
  startRound(4);
  score(a).ChangePoints(500);
  score(a).ChangePoints(-300);  // spent: still earned
  score(a).Kills(7);
  score(a).Revives(1);
  score(b).Kills(2);
  everyoneDown();
  ASSERT_TRUE(runUntil([&] { return ended(); }, 6));
  // ended looks at the first client's view of the room; the extra half second lets the other one
  // receive the end and be paid.
  runFor(0.5);
  struct Expect {
    TestClient* client;
    std::int32_t coins, xp;
  };
  // Round 4 means three finished rounds at 20 coins, then 2 a kill and 5 a revive: 60 + 14 + 5 =
  // 79 and 60 + 4 = 64. Experience is 1000 plus the points earned, and the 300 spent are not taken
  // off.
  const Expect expected[] = {{&a, 60 + 14 + 5, 1500}, {&b, 60 + 4, 1000}};
  auto check = [&](const char* when) {
    for (const Expect& e : expected) {
      SCOPED_TRACE(std::string(when) + ", " + e.client->context->name());
      EXPECT_EQ(coins(*e.client), e.coins);
      EXPECT_EQ(xp(*e.client), e.xp);
      EXPECT_EQ(e.client->gameController()->coinsPaid, e.coins);
      EXPECT_EQ(e.client->gameController()->xpAdded, e.xp);
      const LevelController* levels = LevelController::shared(*e.client->context).current;
      ASSERT_NE(levels, nullptr);
      EXPECT_EQ(levels->GetRankInfo().totalXp, e.xp) << "the standing shown after the match";
    }
  };
  check("at the end");
  // Writing the same value again sends the clients another property change, which must not be
  // taken for a second end.
  master()->net().setRoomProperties({{"gameover", true}});
  runFor(3);
  // The menu's leave pays with the penalty, the disconnect after it without.
  for (TestClient* c : {&a, &b}) {
    c->gameController()->AddCoins(true);
    c->gameController()->AddCoins(false);
  }
  check("written again and left");
}

TEST_F(MatchExperienceTest, LeavingARunningMatchCutsTheCoinsNotTheExperienceAndTheLaterEndPaysNothing) {
  playersIn(1);
  TestClient& a = *clients[0];
  startRound(6);
  score(a).ChangePoints(250);
  score(a).Kills(30);
  score(a).Revives(2);
  a.gameController()->AddCoins(true);
  // Five finished rounds, 30 kills and 2 revives give 100 + 60 + 10 = 170 before the penalty.
  // Experience is paid in the same call and in full, 1000 + 250.
  EXPECT_EQ(coins(a), 102);  // 0.6 x 170
  EXPECT_EQ(xp(a), 1250);
  everyoneDown();
  ASSERT_TRUE(runUntil([&] { return ended(); }, 6));
  runFor(2.5);
  EXPECT_EQ(a.hudCount("Game Over!"), 1u);
  EXPECT_EQ(coins(a), 102);
  EXPECT_EQ(xp(a), 1250);
  // The end still does its other work after an early payment: the message appears once and round 6
  // is stored.
  EXPECT_EQ(UPlayerPrefs::GetInt(*a.context, List::rounds_testlab_key), 6) << "the best round is still kept";
}

}  // namespace
}  // namespace bh::test
