// The players' scores: points, totals, kills and revives, their stream to
// the other clients and the scoreboard table.
#include <gtest/gtest.h>

#include "core/player_score.h"
#include "core/scores_manager.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "settings/inputs.h"
#include "tests/core/match_fixture.h"

namespace bh::test {
namespace {

// The first two tests drive a score in a single offline context, the rest send scores through a
// real room. A change made on the owner's PlayerScore travels to the copies on the other clients,
// and each client's ScoresManager gathers the scores into parallel lists in which one index means
// one player. The local player's points are also kept in the shared Inputs state, which copies of
// other players must leave alone. Since values arrive with a delay, the networked tests wait for
// them before comparing.
TEST(PlayerScoreTest, SpendingLowersPointsButNotTheTotal) {
  engine::GameContext context("score");
  context.log().setEcho(false);
  PlayerScore& score = context.createObject("Score").addComponent<PlayerScore>();
  EXPECT_EQ(score.Points(), 1000);
  EXPECT_EQ(score.totalPoints, 1000);
  EXPECT_EQ(score.Kills(), 0);
  EXPECT_EQ(score.Revives(), 0);
  EXPECT_TRUE(score.compareTag("PlayerScore")) << "an offline score is the local one";
  // A loss touches the points only: 1000 - 750 leaves 250, with the total still 1000.
  score.ChangePoints(-750);
  EXPECT_EQ(score.Points(), 250);
  EXPECT_EQ(score.totalPoints, 1000);
  // A gain goes to both numbers: 250 + 10 = 260 and 1000 + 10 = 1010.
  score.ChangePoints(10);
  EXPECT_EQ(score.Points(), 260);
  EXPECT_EQ(score.totalPoints, 1010);
  EXPECT_EQ(context.state<Inputs::Shared>().localPlayerPoints, 260) << "the HUD reads the local points there";
}

TEST(PlayerScoreTest, ShowPointsHandsTheNumberToTheDisplay) {
  engine::GameContext context("points");
  std::vector<std::pair<engine::Vec3, int>> shown;
  auto sub = PlayerScore::shared(context).onShowPoints.subscribe(
      [&](engine::Vec3 p, std::int32_t n) { shown.emplace_back(p, n); });
  PlayerScore::ShowPoints(context, {1, 2, 3}, 20);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, engine::Vec3(1, 2, 3));
  EXPECT_EQ(shown[0].second, 20);
}

class NetworkedScoreTest : public MatchFixture {
 protected:
  // Finds the score by its tag, which only the client's own score carries; null while there is
  // none.
  static PlayerScore* ownScore(TestClient& c) {
    engine::GameObject* o = c.context->scenes().findWithTag("PlayerScore");
    return o ? o->getComponent<PlayerScore>() : nullptr;
  }
  // Copies carry no tag, so they are told apart by the actor number of their owner; null if that
  // actor has no score here.
  static PlayerScore* copyOf(TestClient& c, int32_t owner) {
    for (PlayerScore* s : c.context->scenes().findObjectsOfType<PlayerScore>())
      if (s->ownerActor() == owner) return s;
    return nullptr;
  }
};

TEST_F(NetworkedScoreTest, TheOwnersValuesReachEveryClientAndTheScoreboard) {
  join("a");
  join("b");
  ASSERT_TRUE(loadLab());
  TestClient& a = *clients[0];
  TestClient& b = *clients[1];
  // Both score objects must exist on b before a copy can be looked up there.
  ASSERT_TRUE(runUntil([&] { return b.context->scenes().findObjectsOfType<PlayerScore>().size() == 2; }, 2));
  // Each client's own score is the one tagged; the copy of the other's is not.
  PlayerScore* mine = ownScore(a);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->ownerActor(), a.net().localActor());
  EXPECT_EQ(a.tagged("PlayerScore"), 1);
  EXPECT_EQ(b.tagged("PlayerScore"), 1);

  mine->ChangePoints(250);
  mine->Kills(3);
  mine->Revives(1);
  PlayerScore* copy = copyOf(b, a.net().localActor());
  ASSERT_NE(copy, nullptr);
  // Waits for the three values together; the points are the starting 1000 plus 250.
  ASSERT_TRUE(runUntil([&] { return copy->Points() == 1250 && copy->Kills() == 3 && copy->Revives() == 1; }, 1));
  EXPECT_EQ(b.context->state<Inputs::Shared>().localPlayerPoints, 1000) << "another's points are not the local player's";

  for (TestClient* c : {&a, &b}) {
    ScoresManager* table = c->scores();
    ASSERT_TRUE(runUntil([&] { return table->GetPlayers().size() == 2; }, 2)) << c->context->name();
    const auto& players = table->GetPlayers();
    // The row order is not fixed, so the row is looked up by actor number. A missing actor gives
    // size(), which the next check catches before the lists are indexed.
    const size_t ia = static_cast<size_t>(std::find(players.begin(), players.end(), a.net().localActor()) - players.begin());
    ASSERT_LT(ia, players.size());
    EXPECT_EQ(table->GetPoints()[ia], 1250);
    EXPECT_EQ(table->GetKills()[ia], 3);
    EXPECT_EQ(table->GetRevives()[ia], 1);
  }
}

TEST_F(NetworkedScoreTest, ALeaversRowGoesAndTheListsStayAligned) {
  join("a");
  join("b");
  join("c");
  ASSERT_TRUE(loadLab());
  TestClient& a = *clients[0];
  // Taken before the leave, because removing a client shifts the ones after it in the list.
  const int32_t cActor = clients[2]->net().localActor();
  ownScore(*clients[2])->ChangePoints(77);
  ASSERT_TRUE(runUntil([&] { return a.scores()->GetPlayers().size() == 3; }, 3));
  leave(*clients[1]);
  runFor(2);  // a few pushes of every remaining score
  const ScoresManager* table = a.scores();
  // The lengths must agree, or an index found in the players list would read another player's
  // numbers.
  ASSERT_EQ(table->GetPlayers().size(), 2u);
  EXPECT_EQ(table->GetPoints().size(), 2u);
  EXPECT_EQ(table->GetKills().size(), 2u);
  EXPECT_EQ(table->GetRevives().size(), 2u);
  const auto& players = table->GetPlayers();
  const size_t ic = static_cast<size_t>(std::find(players.begin(), players.end(), cActor) - players.begin());
  ASSERT_LT(ic, players.size());
  // The row found by actor must still hold that player's own value, 1000 + 77.
  EXPECT_EQ(table->GetPoints()[ic], 1077);
}

}  // namespace
}  // namespace bh::test
