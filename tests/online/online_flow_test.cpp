// The whole way, as two people take it: the menu, PLAY, the lobby, both
// ready, TestLab, everyone down, and back in the lobby; then LEAVE takes a
// player to the menu on the connection it has.
#include <gtest/gtest.h>

#include "app/game/game_client.h"
#include "online/matchmaker.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "tests/online/online_fixture.h"

namespace bh::test {
namespace {

using engine::kSceneLobby;
using engine::kSceneMenu;
using engine::kSceneTestLab;

TEST(OnlineFlowTest, TwoPlayersGoFromTheMenuThroughTheLobbyIntoTestLabAndBackToTheLobby) {
  OnlineFixture f(2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(f.openMenu(i));
    f.matchmaker(i)->JoinRandomRoom();
    ASSERT_TRUE(f.runUntil([&] { return f.activeScene(i) == kSceneLobby; }, 5)) << i;
  }
  ASSERT_TRUE(f.runUntil([&] { return f.client(1).network().players().size() == 2; }, 3));
  f.match().step(5);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(f.pressReady(i));
  ASSERT_TRUE(f.runUntil([&] { return f.allIn(kSceneTestLab); }, 3));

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

}  // namespace
}  // namespace bh::test
