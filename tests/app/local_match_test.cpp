// The in-process match: clients meet in one room on a real server and load
// the same scene.
#include <gtest/gtest.h>

#include "app/game/local_match.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"

namespace bh::game {
namespace {

TEST(LocalMatch, ClientsShareOneRoomAndOneMaster) {
  MatchOptions options;
  options.clients = 3;
  LocalMatch match(options);
  ASSERT_TRUE(match.connectAll());
  int masters = 0;
  // Every client must see the full count of three itself, so a client that missed a later arrival
  // fails here.
  for (int i = 0; i < match.clientCount(); ++i) {
    net::Network& net = match.client(i).network();
    EXPECT_TRUE(net.inRoom());
    EXPECT_EQ(net.players().size(), 3u);
    // Summing over the clients catches both a room without a master and one with two.
    masters += net.isMasterClient() ? 1 : 0;
  }
  EXPECT_EQ(masters, 1);
  EXPECT_EQ(match.master(), &match.client(0));
}

TEST(LocalMatch, LateJoinerGetsTheRoomsScene) {
  MatchOptions options;
  options.clients = 2;
  LocalMatch match(options);
  ASSERT_TRUE(match.connectAll());
  ASSERT_TRUE(match.loadMap("Lobby"));
  // The client is added after loadMap, so it was not there when the scene was loaded and has to
  // learn of it on joining.
  GameClient& late = match.addClient();
  EXPECT_TRUE(match.runUntil([&] { return late.context().scenes().activeScene().name == "Lobby"; }, 2.0));
}

TEST(LocalMatch, MasterLeavingHandsOver) {
  MatchOptions options;
  options.clients = 2;
  LocalMatch match(options);
  ASSERT_TRUE(match.connectAll());
  // Removal shifts the indexes: client(0) below is the former second client, now the only one
  // left.
  match.removeClient(0);
  EXPECT_TRUE(match.runUntil([&] { return match.client(0).network().isMasterClient(); }, 5.0));
}

}  // namespace
}  // namespace bh::game
