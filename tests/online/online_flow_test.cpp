// The whole way, as two people take it: the menu, PLAY, the lobby, both
// ready, TestLab, everyone down, and back in the lobby; then LEAVE takes a
// player to the menu on the connection it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game/bot_team.h"
#include "app/game/game_client.h"
#include "core/robot_controller.h"
#include "core/scores_manager.h"
#include "online/matchmaker.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "player/players_setup.h"
#include "platform/ui/text.h"
#include "tests/online/online_fixture.h"
#include "ui/ui_controller.h"

namespace bh::test {
namespace {

using engine::kSceneLobby;
using engine::kSceneMenu;
using engine::kSceneTestLab;

// Two players: PLAY in the menu, the lobby, both READY, TestLab.
void bothIntoTestLab(OnlineFixture& f) {
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(f.openMenu(i));
    f.matchmaker(i)->JoinRandomRoom();
    ASSERT_TRUE(f.runUntil([&] { return f.activeScene(i) == kSceneLobby; }, 5)) << i;
  }
  ASSERT_TRUE(f.runUntil([&] { return f.client(1).network().players().size() == 2; }, 3));
  f.match().step(5);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(f.pressReady(i));
  ASSERT_TRUE(f.runUntil([&] { return f.allIn(kSceneTestLab); }, 3));
}

TEST(OnlineFlowTest, TwoPlayersGoFromTheMenuThroughTheLobbyIntoTestLabAndBackToTheLobby) {
  OnlineFixture f(2);
  bothIntoTestLab(f);
  ASSERT_FALSE(HasFatalFailure());

  ASSERT_TRUE(f.downEveryone());
  ASSERT_TRUE(f.runUntil([&] { return f.allIn(kSceneLobby); }, 25));
  f.match().step(10);
  // A fresh lobby: nobody ready, no votes, the match's properties reset.
  const net::RoomState* room = f.client(1).network().room();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(net::getText(room->properties, "state"), "in lobby");
  EXPECT_FALSE(net::getBool(room->properties, "gameover", true));
  EXPECT_EQ(net::getInt(room->properties, "round", -1), 0);
  for (const net::PlayerState& p : room->players) {
    EXPECT_FALSE(net::getBool(p.properties, "ready", true));
    EXPECT_EQ(net::getInt(p.properties, "map", -1), 0);
  }

  // LEAVE: back in the menu on the same connection, in the service's lobby again.
  int disconnects = 0;
  auto sub = f.client(1).network().disconnected.subscribe([&](net::DisconnectCause) { ++disconnects; });
  bool stayedConnected = true;
  ASSERT_TRUE(f.pressLeave(1));
  ASSERT_TRUE(f.runUntil(
      [&] {
        stayedConnected = stayedConnected && f.client(1).network().isConnectedAndReady();
        return f.activeScene(1) == kSceneMenu && f.client(1).network().inLobby();
      },
      5));
  EXPECT_TRUE(stayedConnected);
  EXPECT_EQ(disconnects, 0);
  EXPECT_FALSE(f.log(1).containsPart("Failed to connect"));
  EXPECT_EQ(f.activeScene(0), kSceneLobby) << "the other player stays in the lobby";
}

// The lobby's start reaches the joiner before the room's load does; the
// joiner's score, made as its map loads, must still reach the room's creator.
TEST(OnlineFlowTest, AfterTheLobbyEveryClientsScoreboardListsBothPlayers) {
  OnlineFixture f(2);
  bothIntoTestLab(f);
  ASSERT_FALSE(HasFatalFailure());
  auto table = [&](int i) -> const ScoresManager* {
    engine::GameObject* controller = f.ctx(i).scenes().findWithTag("Controller");
    return controller ? controller->getComponent<ScoresManager>() : nullptr;
  };
  ASSERT_TRUE(f.runUntil(
      [&] {
        for (int i = 0; i < 2; ++i)
          if (!table(i) || table(i)->GetPlayers().size() != 2 || !PlayersSetup::shared(f.ctx(i)).localPlayerUI ||
              RobotController::CurrentRound(f.ctx(i)) < 1)
            return false;
        return true;
      },
      12))
      << "the creator lists " << (table(0) ? table(0)->GetPlayers().size() : 0) << ", the joiner "
      << (table(1) ? table(1)->GetPlayers().size() : 0);
  f.match().step(40);  // a scoreboard refresh
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(testing::Message() << "client " << i);
    UIController* hud = PlayersSetup::shared(f.ctx(i)).localPlayerUI->getComponent<UIController>();
    ASSERT_NE(hud, nullptr);
    hud->RebuildScoreboard();
    std::vector<std::string> names;
    for (size_t row = 0; row < hud->leadBg.size(); ++row)
      if (hud->leadBg[row]->activeSelf()) names.push_back(hud->leadPlayers[row]->text());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const net::PlayerState& p : f.client(i).network().players()) expected.push_back(p.nickname);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

TEST(OnlineFlowTest, ABotFollowsThePersonIntoTheLobbyPressesReadyAndPlaysTheMatchWithThem) {
  OnlineFixture f(1);
  ASSERT_TRUE(f.openMenu(0));
  f.matchmaker(0)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 5));
  game::BotTeamOptions team;
  team.bots = 1;
  team.port = f.match().port();
  game::BotTeam bots(f.match().content(), f.match().registry(), team);
  bots.follow(f.client(0).network().room()->name);
  auto both = [&](const std::function<bool()>& pred, double seconds) {
    return f.runUntil(
        [&] {
          bots.frame(1.f / 60.f);
          return pred();
        },
        seconds);
  };
  engine::GameContext& bot = bots.client(0).context();
  ASSERT_TRUE(both([&] { return bot.scenes().activeScene().buildIndex == kSceneLobby; }, 5));
  EXPECT_EQ(bots.client(0).network().nickname(), "Bot 1");
  both([] { return false; }, 1.5);
  EXPECT_EQ(f.activeScene(0), kSceneLobby) << "the person is not ready yet";
  ASSERT_TRUE(f.pressReady(0));
  ASSERT_TRUE(both([&] { return f.activeScene(0) == kSceneTestLab && bot.scenes().activeScene().buildIndex == kSceneTestLab; }, 3));
  // The person goes back to the menu: the bot leaves the room too.
  bots.follow("");
  ASSERT_TRUE(both([&] { return !bots.client(0).network().inRoom(); }, 3));
}

}  // namespace
}  // namespace bh::test
