// Special rounds: drawn by the master every fifth round, announced and
// applied on every client, ended at the next break.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "core/robot_controller.h"
#include "core/special_rounds.h"
#include "platform/net/network.h"
#include "tests/core/match_fixture.h"

namespace bh::test {
namespace {

class SpecialRoundsTest : public MatchFixture {
 protected:
  // Every client's director can only draw the special round `make` gives.
  void onlyDraw(std::function<std::unique_ptr<IEventRound>()> make) {
    // Takes effect only if set before loadLab() builds the directors, so tests call onlyDraw()
    // first. The factory is captured by value because the hook outlives this call, and it runs
    // once per director because a unique_ptr round cannot be shared between clients.
    lab.configure = [make](RobotController& d) {
      d.PossibleRoundEvents.clear();
      d.PossibleRoundEvents.push_back(make());
    };
  }
  // The ASSERT_ lines return from this helper only; the calling test carries on after a failure
  // here.
  void twoClientsWithPlayers() {
    join("master");
    join("other");
    ASSERT_TRUE(loadLab());
    // Each client creates one networked player, so two clients end up with two copies each, four
    // objects in all.
    for (auto& c : clients) c->net().instantiate("Player", {}, engine::identityRotation());
    ASSERT_TRUE(runUntil([&] { return clients[0]->tagged("Player") == 2 && clients[1]->tagged("Player") == 2; }, 2));
  }
  // The scales of every player object on every client.
  std::vector<float> playerScales() {
    // Gathers x scales client by client, and only from objects tagged "Player" at that moment: a
    // downed player drops out and shortens the list. Comparing the whole vector therefore checks
    // the number of players as well as their size.
    std::vector<float> out;
    for (auto& c : clients)
      for (engine::GameObject* p : c->context->scenes().findGameObjectsWithTag("Player"))
        out.push_back(p->transform().localScale().x);
    return out;
  }
};

TEST_F(SpecialRoundsTest, EveryClientAnnouncesAndAppliesTheRoundTheMasterDrew) {
  join("master");
  join("other");
  ASSERT_TRUE(loadLab());
  // Round 4 is an ordinary round, so the event found after the loop can only come from round 5.
  for (int round : {4, 5}) {
    startRound(round);
    runBreak();
    runFor(0.2);
  }
  RobotController* m = clients[0]->director();
  RobotController* o = clients[1]->director();
  ASSERT_NE(m->CurrentEvent(), nullptr);
  ASSERT_NE(o->CurrentEvent(), nullptr);
  EXPECT_EQ(o->CurrentEvent()->Name(), m->CurrentEvent()->Name());
  // The draw is random, so the expected text is built from whichever round the master got.
  const std::string announcement = "Special Round: " + std::string(m->CurrentEvent()->Name()) + "!";
  EXPECT_EQ(clients[0]->hudCount(announcement), 1u);
  EXPECT_EQ(clients[1]->hudCount(announcement), 1u);
  // The draw is the master's alone; the weights of the six add up to 6.
  EXPECT_TRUE(clients[0]->log->containsPart("| Max Weight: 6"));
  // With no draw logged on the second client, the matching name above must have reached it from
  // the master.
  EXPECT_FALSE(clients[1]->log->containsPart("Chosen Weight"));
}

TEST_F(SpecialRoundsTest, NoSpecialRoundOutsideEveryFifthRound) {
  join("master");
  ASSERT_TRUE(loadLab());
  // 10 is the only multiple of five here. Following it with 11 also shows that the event is gone
  // again one round later.
  for (int round : {1, 4, 6, 9, 10, 11}) {
    startRound(round);
    runBreak();
    runFor(0.1);
    EXPECT_EQ(clients[0]->director()->CurrentEvent() != nullptr, round % 5 == 0) << "round " << round;
  }
}

TEST_F(SpecialRoundsTest, RulesApplyOnEveryClientAndReturnAtTheNextBreak) {
  // What each special round should leave in force during round 5. A row differs from the normal
  // values (factor 1, delay 1.5, multiplier 1, shooting allowed) in just the one rule its round
  // changes.
  struct Case {
    std::function<std::unique_ptr<IEventRound>()> make;
    float speedFactor, spawnDelay;
    int pointsMultiplier;
    bool allowedToShoot;
  };
  const Case cases[] = {
      {[] { return std::make_unique<FasterRobotsRound>(); }, 2.f, 1.5f, 1, true},
      {[] { return std::make_unique<FasterSpawnsRound>(); }, 1.f, 0.375f, 1, true},
      {[] { return std::make_unique<DoublePointsRound>(); }, 1.f, 1.5f, 2, true},
      {[] { return std::make_unique<MeleeOnlyRound>(); }, 1.f, 1.5f, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.make()->Name()));
    // All rows run inside one TEST_F, for which gtest sets the fixture up only once. Rebuilding it
    // by hand gives each row new clients and directors, so nothing left by the previous round can
    // satisfy or spoil the checks.
    TearDown();
    clients.clear();
    SetUp();
    onlyDraw(c.make);
    join("master");
    join("other");
    ASSERT_TRUE(loadLab());
    startRound(5);
    runBreak();
    runFor(0.2);
    for (auto& client : clients) {
      RobotController* d = client->director();
      // The normal speed at round 5 is the square root of 10, about 3.162; the faster robots'
      // factor of 2 makes it about 6.325.
      EXPECT_NEAR(RobotController::RobotSpeedThisRound(*client->context), std::sqrt(10.f) * c.speedFactor, 1e-4);
      EXPECT_FLOAT_EQ(d->spawnDelay, c.spawnDelay);
      EXPECT_EQ(d->rules().PointsHitMultiplier, c.pointsMultiplier);
      EXPECT_EQ(d->rules().AllowedToShoot, c.allowedToShoot);
    }
    // runBreak() is not called this time: the rules have to be back to normal once the break has
    // begun, not when it ends. Normal speed still grows with the round, from the root of 10 to the
    // root of 12.
    startRound(6);
    for (auto& client : clients) {
      RobotController* d = client->director();
      EXPECT_EQ(d->CurrentEvent(), nullptr);
      EXPECT_NEAR(RobotController::RobotSpeedThisRound(*client->context), std::sqrt(12.f), 1e-4);
      EXPECT_FLOAT_EQ(d->spawnDelay, 1.5f);
      EXPECT_EQ(d->rules().PointsHitMultiplier, 1);
      EXPECT_TRUE(d->rules().AllowedToShoot);
    }
  }
}

TEST_F(SpecialRoundsTest, TinyPlayersShrinksEveryPlayerEverywhereAndTheNextBreakRestoresThem) {
  onlyDraw([] { return std::make_unique<SmallPlayersRound>(); });
  twoClientsWithPlayers();
  startRound(5);
  runBreak();
  // Four entries are two clients times two players, so a single copy left at full size on either
  // client keeps this waiting until it fails.
  ASSERT_TRUE(runUntil([&] { return playerScales() == std::vector<float>(4, 0.4f); }, 1));
  // One player is down when the round ends; it gets up at its full size.
  for (auto& c : clients) c->context->scenes().findWithTag("Player")->setTag("DownedPlayer");
  startRound(6);
  // The tag has to go back before the scales are read, since playerScales() skips downed players
  // and would return two entries instead of four.
  for (auto& c : clients) c->context->scenes().findWithTag("DownedPlayer")->setTag("Player");
  ASSERT_TRUE(runUntil([&] { return playerScales() == std::vector<float>(4, 1.f); }, 1));
}

TEST_F(SpecialRoundsTest, TinyPlayersIsUndoneByANewMasterToo) {
  onlyDraw([] { return std::make_unique<SmallPlayersRound>(); });
  join("a");
  join("b");
  join("c");
  ASSERT_TRUE(loadLab());
  for (auto& c : clients) c->net().instantiate("Player", {}, engine::identityRotation());
  // Three clients with one player each give nine copies in all, the count expected below while the
  // round is on.
  ASSERT_TRUE(runUntil([&] { return clients[2]->tagged("Player") == 3; }, 2));
  startRound(5);
  runBreak();
  ASSERT_TRUE(runUntil([&] { return playerScales() == std::vector<float>(9, 0.4f); }, 1));
  // The leaver takes its client and its player away, so the nine copies become two clients times
  // two players, four in all.
  leave(*clients[0]);
  // The new master restarts round 5 from its break, which ends the special round.
  ASSERT_TRUE(runUntil([&] { return playerScales() == std::vector<float>(4, 1.f); }, 2));
}

TEST_F(SpecialRoundsTest, SpecialDeliveryAddsABossWithoutRaisingTheKillTarget) {
  onlyDraw([] { return std::make_unique<BossRound>(); });
  join("master");
  join("other");
  ASSERT_TRUE(loadLab());
  // Expected boss count and kill target for a round. In round 15 both bosses stand on the field,
  // but only the regular one is part of the 35.
  struct Case {
    int round, bosses, target;
  };
  // Round 15 also has the boss of every third round, which does count.
  for (const Case c : {Case{5, 1, 20}, Case{15, 2, 35}}) {
    startRound(c.round);
    runBreak();
    runFor(0.2);
    // Bosses are counted on the second client, to show that they are spawned across the network;
    // the target is read from the master.
    EXPECT_EQ(clients[1]->named("RobotBoss"), c.bosses) << "round " << c.round;
    EXPECT_EQ(clients[0]->director()->roundState().enemyAmountThisRound, c.target) << "round " << c.round;
  }
}

TEST_F(SpecialRoundsTest, AQuickManufacturingRoundQueuesFourTimesAsFast) {
  onlyDraw([] { return std::make_unique<FasterSpawnsRound>(); });
  lab.spawnPoints = {{1, 100.f, {0, 0, 0}}};  // queue only, never release
  join("master");
  ASSERT_TRUE(loadLab());
  // Returns how many robots were queued in the three seconds after the break. The count is taken
  // as a difference from the end of the break, so anything queued earlier does not distort the
  // rate.
  auto queuedIn3s = [&](int round) {
    startRound(round);
    runBreak();
    const int before = clients[0]->director()->roundState().spawnsThisRound;
    runFor(3);
    return clients[0]->director()->roundState().spawnsThisRound - before;
  };
  // The ordinary round runs first on the same director, giving a baseline: 3 / 1.5 = 2 robots,
  // against 3 / 0.375 = 8 in round 5.
  const int normal = queuedIn3s(4);
  const int quick = queuedIn3s(5);
  EXPECT_EQ(normal, 2);  // one per 1.5 s
  EXPECT_EQ(quick, 8);   // one per 0.375 s
}

}  // namespace
}  // namespace bh::test
