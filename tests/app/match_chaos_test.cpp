// A whole match under churn: four bot players on a real server at 3% loss;
// every 20 to 40 game seconds the master's client goes and a new one joins.
// The match starts once, every restart reaches its fighting phase, rounds
// advance, and when the players finally fall every client that is there at
// the end is paid by the coin formula and no robot is left standing.
//
// The game clock runs far faster than real time. BH_CHAOS_MINUTES sets the
// game minutes of churn (default 3); ctest also runs it with 10 under the
// label "long" (ctest -L long).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/game/bot_brain.h"
#include "app/game/local_match.h"
#include "core/game_controller.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/pathfinding/path_service.h"
#include "player/player_health.h"
#include "player/players_setup.h"

namespace bh::game {
namespace {

double churnMinutes() {
  const char* env = std::getenv("BH_CHAOS_MINUTES");
  return env && *env ? std::atof(env) : 3.0;
}

RobotController* director(GameClient& c) {
  engine::GameObject* o = c.context().scenes().findWithTag("Controller");
  return o ? o->getComponent<RobotController>() : nullptr;
}
GameController* ender(GameClient& c) {
  engine::GameObject* o = c.context().scenes().findWithTag("Controller");
  return o ? o->getComponent<GameController>() : nullptr;
}
int round(GameClient& c) { return RobotController::CurrentRound(c.context()); }

constexpr float kSturdy = 1e7f;

TEST(MatchChaos, MastersComeAndGoAtThreePercentLossAndTheMatchStillPaysEveryone) {
  MatchOptions mo;
  mo.clients = 4;
  mo.seed = 23;
  mo.faults.lossPercent = 3;
  mo.faults.seed = 23;
  int bots = 0;
  mo.onClientCreated = [&bots](GameClient& c) {
    c.context().log().setEcho(false);
    nav::PathService::of(c.context()).setWorkerThreads(0);
    BotBrain::addTo(c.context(), 2300 + static_cast<std::uint64_t>(++bots));
  };
  LocalMatch match(mo);
  ASSERT_TRUE(match.connectAll());
  ASSERT_TRUE(match.loadMap("TestLab"));
  auto everyone = [&](const std::function<bool(GameClient&)>& pred) {
    for (int i = 0; i < match.clientCount(); ++i)
      if (!pred(match.client(i))) return false;
    return true;
  };
  ASSERT_TRUE(match.runUntil([&] { return everyone([](GameClient& c) { return round(c) >= 1; }); }, 10))
      << "the match never started";

  std::mt19937 rng(23);
  std::uniform_real_distribution<double> gap(20.0, 40.0);
  const double churnEnd = match.gameTime() + churnMinutes() * 60.0;
  double nextKill = match.gameTime() + gap(rng);
  int highestRound = 1, masterKills = 0;
  double longestRestart = 0;   // game seconds from a master's departure to everyone fighting again
  double longestHandover = 0;  // real seconds from a departure to the service naming a new master
  std::map<int, int> restartsByRound;
  bool over = false;
  auto gameOver = [&] {
    for (int i = 0; i < match.clientCount(); ++i) {
      const net::RoomState* room = match.client(i).network().room();
      if (room && net::getBool(room->properties, "gameover")) return true;
    }
    return false;
  };
  // A joiner finds the room full while the service has not yet seen the
  // leaver go (its goodbye may be among the lost datagrams): it tries again.
  double nextJoinTry = 0;
  auto retryJoiners = [&] {
    if (match.gameTime() < nextJoinTry) return;
    nextJoinTry = match.gameTime() + 2.0;
    for (int i = 0; i < match.clientCount(); ++i)
      if (!match.client(i).network().inRoom()) {
        match.connectAll();
        return;
      }
  };
  // The players are made sturdy for the churn (robots hit them, they never
  // fall), so the match lasts the whole time; they fall when the test ends it.
  auto sturdy = [&] {
    for (int i = 0; i < match.clientCount(); ++i)
      if (engine::GameObject* player = PlayersSetup::shared(match.client(i).context()).localPlayer.get())
        if (auto* health = player->getComponentInChildren<PlayerHealth>(true); health && health->normalHealth < kSturdy) {
          health->normalHealth = kSturdy;
          health->ChangeMaxHealth(false);
          health->currentHealth = kSturdy;
        }
  };
  while (match.gameTime() < churnEnd && !(over = gameOver())) {
    match.step();
    sturdy();
    retryJoiners();
    for (int i = 0; i < match.clientCount(); ++i) highestRound = std::max(highestRound, round(match.client(i)));
    if (match.gameTime() < nextKill) continue;
    // The master goes (its process gone, its player and score with it) and
    // a new player joins; the others restart the round.
    std::vector<GameClient*> stayers;
    int masterIndex = -1;
    for (int i = 0; i < match.clientCount(); ++i) {
      if (&match.client(i) == match.master()) masterIndex = i;
      else stayers.push_back(&match.client(i));
    }
    ASSERT_GE(masterIndex, 0) << "no master at " << match.gameTime() << " s";
    const double killedAt = match.gameTime();
    const int32_t leaver = match.client(masterIndex).network().localActor();
    match.removeClient(masterIndex);
    // The service names a new master once it has seen the old one go; when
    // the goodbye is lost that takes its peer timeout, in real seconds, so
    // the clock is paced to real time meanwhile (as a real match would be).
    const auto handOverStart = std::chrono::steady_clock::now();
    bool handedOver = false;
    while (!handedOver && std::chrono::steady_clock::now() - handOverStart < std::chrono::seconds(30)) {
      match.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      for (GameClient* c : stayers) {
        const net::RoomState* room = c->network().room();
        if (!c->network().isMasterClient() || !room) continue;
        handedOver = std::none_of(room->players.begin(), room->players.end(),
                                  [leaver](const net::PlayerState& p) { return p.actor == leaver; });
      }
    }
    ASSERT_TRUE(handedOver) << "no new master within 30 s of master change " << masterKills + 1;
    longestHandover = std::max(longestHandover,
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - handOverStart).count());
    match.addClient();
    ++masterKills;
    ++restartsByRound[highestRound];
    const bool restarted = match.runUntil(
        [&] {
          sturdy();
          retryJoiners();
          if (gameOver()) return true;
          for (GameClient* c : stayers) {
            RobotController* d = director(*c);
            if (!d || !d->roundState().roundActive) return false;
          }
          return true;
        },
        30);
    longestRestart = std::max(longestRestart, match.gameTime() - killedAt);
    auto stateOf = [&] {
      std::string out;
      for (GameClient* c : stayers) {
        RobotController* d = director(*c);
        out += "\n  " + c->context().name() + ": in room " + std::to_string(c->network().inRoom()) + ", master " +
               std::to_string(c->network().isMasterClient()) + ", round " + std::to_string(round(*c)) + ", fighting " +
               std::to_string(d && d->roundState().roundActive);
      }
      return out;
    };
    ASSERT_TRUE(restarted) << "the round did not get going again after master change " << masterKills << " (round "
                           << highestRound << ")" << stateOf();
    nextKill = killedAt + gap(rng);
  }
  EXPECT_FALSE(over) << "the sturdy players fell during the churn";
  // A master goes 20 to 40 s after the last one, or once the restart it
  // caused is running if that takes longer: at least one a minute.
  EXPECT_GE(masterKills, static_cast<int>(churnMinutes()));
  EXPECT_GE(highestRound, 2) << "rounds did not advance through the churn";

  // The end: the players give up (each client's own player is knocked down
  // until nobody stands), the room says "gameover", everyone there is paid.
  std::map<std::string, int> expected;  // by client name, computed when it was paid
  const bool paid = match.runUntil(
      [&] {
        retryJoiners();
        for (int i = 0; i < match.clientCount(); ++i) {
          GameClient& c = match.client(i);
          if (engine::GameObject* player = PlayersSetup::shared(c.context()).localPlayer.get())
            if (auto* health = player->getComponentInChildren<PlayerHealth>(true); health && !health->Downed())
              health->TakeDamage(2.f * kSturdy);
          GameController* g = ender(c);
          const std::string name = c.context().name();
          if (g && g->hasAdded && !expected.count(name)) {
            engine::GameObject* s = c.context().scenes().findWithTag("PlayerScore");
            PlayerScore* score = s ? s->getComponent<PlayerScore>() : nullptr;
            const int r = round(c);
            expected[name] = std::max(r - 1, 0) * 20 + (score ? 2 * score->Kills() + 5 * score->Revives() : 0);
          }
        }
        return static_cast<int>(expected.size()) == match.clientCount();
      },
      90);
  if (!paid) {
    for (int i = 0; i < match.clientCount(); ++i) {
      GameClient& c = match.client(i);
      const net::RoomState* room = c.network().room();
      std::cout << c.context().name() << ": round " << round(c) << " gameover "
                << (room && net::getBool(room->properties, "gameover")) << " paid " << (ender(c) && ender(c)->hasAdded)
                << " standing " << c.context().scenes().findGameObjectsWithTag("Player").size() << " down "
                << c.context().scenes().findGameObjectsWithTag("DownedPlayer").size() << " master "
                << c.network().isMasterClient() << " own player " << (PlayersSetup::shared(c.context()).localPlayer.get() != nullptr)
                << "\n";
    }
  }
  ASSERT_TRUE(paid) << "the match did not end and pay everyone";
  for (int i = 0; i < match.clientCount(); ++i) {
    GameClient& c = match.client(i);
    EXPECT_EQ(ender(c)->coinsPaid, expected[c.context().name()]) << c.context().name();
  }
  // The master clears the robots at the game-over event, two seconds later.
  // Its destroys cross the lossy link, whose resends wait real time while
  // the game clock here runs far faster: give them game seconds to spare.
  match.runUntil(
      [&] {
        for (int i = 0; i < match.clientCount(); ++i)
          if (!match.client(i).context().scenes().findGameObjectsWithTag("Robot").empty()) return false;
        return true;
      },
      30);
  for (int i = 0; i < match.clientCount(); ++i)
    EXPECT_EQ(match.client(i).context().scenes().findGameObjectsWithTag("Robot").size(), 0u)
        << match.client(i).context().name() << ": a robot left over";
  RecordProperty("master_changes", masterKills);
  RecordProperty("highest_round", highestRound);
  RecordProperty("longest_restart_s", static_cast<int>(longestRestart));
  std::cout << "master changes " << masterKills << ", longest restart " << longestRestart
            << " game s, longest hand-over " << longestHandover << " real s, highest round "
            << highestRound << ", game time "
            << match.gameTime() << " s" << (over ? " (ended during the churn)" : "") << "\n";
}

}  // namespace
}  // namespace bh::game
