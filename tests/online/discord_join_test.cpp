// A friend's "Join" in Discord: the join secret names a room, which the
// game joins on the real server (the room's own logic then takes it to the
// lobby); names that no room could have are refused before anything is sent.
#include <gtest/gtest.h>

#include "online/matchmaker.h"
#include "platform/net/network.h"
#include "tests/online/discord_test_support.h"

namespace bh::test {
namespace {

using engine::kSceneLobby;
using engine::kSceneMenu;

TEST(DiscordJoinTest, AJoinSecretTakesThePlayerIntoThatRoom) {
  OnlineFixture f(2);
  ASSERT_TRUE(f.openMenu(0));
  f.matchmaker(0)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 5));
  const std::string room = f.client(0).network().room()->name;

  // The invitation arrives before the menu is up: it waits for the menu's
  // connection, then joins.
  DiscordClient d(f, 1);
  ASSERT_TRUE(d.runUntil([&] { return d.peer.subscribedToJoin; }, 2));
  d.peer.sendJoin(room);
  ASSERT_TRUE(d.runUntil([&] { return d.controller->pendingJoin() == room; }, 1));
  f.ctx(1).scenes().loadScene(kSceneMenu);
  ASSERT_TRUE(d.runUntil([&] { return f.activeScene(1) == kSceneLobby; }, 10));
  ASSERT_NE(f.client(1).network().room(), nullptr);
  EXPECT_EQ(f.client(1).network().room()->name, room);
  ASSERT_TRUE(d.runUntil([&] { return f.client(0).network().players().size() == 2; }, 3));
  EXPECT_TRUE(f.log(1).contains("Discord: joining room " + room));

  // A second invitation while in a room changes nothing.
  d.peer.sendJoin("other.room");
  ASSERT_TRUE(d.runUntil([&] { return f.log(1).containsPart("ignored while in room"); }, 1));
  f.match().step(10);
  EXPECT_EQ(f.client(1).network().room()->name, room);
}

TEST(DiscordJoinTest, SecretsNoRoomCouldHaveAreRefusedWithoutAJoin) {
  OnlineFixture f(1);
  DiscordClient d(f, 0);
  f.ctx(0).scenes().loadScene(kSceneMenu);
  ASSERT_TRUE(d.runUntil([&] { return f.client(0).network().inLobby() && d.peer.subscribedToJoin; }, 10));
  int joinFailures = 0;
  auto sub = f.client(0).network().joinRoomFailed.subscribe([&](net::RoomFailure, const std::string&) { ++joinFailures; });

  const std::string bad[] = {std::string(65, 'a'), "9.5\n7.42", std::string("a\0b", 3), "tab\there", "del\x7f"};
  for (const std::string& name : bad) d.peer.sendJoin(name);
  f.match().step(30);
  size_t refusals = 0;
  for (const std::string& t : f.log(0).texts(engine::LogLevel::Warning))
    refusals += t.rfind("Discord: join request refused: not a room name", 0) == 0;
  EXPECT_EQ(refusals, std::size(bad));
  EXPECT_FALSE(f.log(0).containsPart("Discord: joining room"));
  EXPECT_EQ(d.controller->pendingJoin(), "");
  EXPECT_EQ(joinFailures, 0) << "nothing was asked of the server";
  EXPECT_EQ(f.activeScene(0), kSceneMenu);

  // The longest name a room may have is tried; no such room: the menu says so.
  const std::string longest(64, 'z');
  d.peer.sendJoin(longest);
  ASSERT_TRUE(d.runUntil([&] { return joinFailures == 1; }, 3));
  EXPECT_TRUE(f.log(0).contains("Discord: joining room " + longest));
  EXPECT_EQ(f.activeScene(0), kSceneMenu);
}

}  // namespace
}  // namespace bh::test
