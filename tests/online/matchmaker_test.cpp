// The main menu's way into a room, with real clients against a real server.
#include <gtest/gtest.h>

#include <string>

#include "app/game/game_client.h"
#include "core/iap_message.h"
#include "core/uplayer_prefs.h"
#include "online/matchmaker.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/protocol.h"
#include "platform/ui/graphic.h"  // input_field.h needs it complete
#include "platform/ui/input_field.h"
#include "tests/online/online_fixture.h"

namespace bh::test {
namespace {

using engine::kSceneLobby;
using engine::kSceneMenu;
using engine::kSceneTestLab;

// The first client meets an empty server and the second a server with one open room, so one test
// covers both outcomes of a random join.
TEST(MatchmakerTest, RandomJoinCreatesTheStandardRoomWhenNoneIsFreeAndJoinsItOtherwise) {
  OnlineFixture f(2);
  ASSERT_TRUE(f.openMenu(0));
  ASSERT_TRUE(f.openMenu(1));
  EXPECT_TRUE(f.log(0).contains("Vorlink: Connected to master server, joining lobby."));

  f.matchmaker(0)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 5));
  EXPECT_TRUE(f.log(0).contains("Vorlink: Joined lobby, joining random room."));
  EXPECT_TRUE(f.log(0).contains("Vorlink: Failed to join random room, creating a new one."));
  const net::RoomState* made = f.client(0).network().room();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(f.client(0).network().isMasterClient());
  EXPECT_EQ(made->name, f.storedName(0) + "'s room") << "named after the player who opened it";
  EXPECT_EQ(made->maxPlayers, 4);
  EXPECT_TRUE(made->open);
  EXPECT_TRUE(made->visible);
  EXPECT_EQ(made->lobbyProperties, (std::vector<std::string>{"state", "round", "map"}));
  EXPECT_EQ(net::getText(made->properties, "state"), "in lobby");
  // The fallback of -1 tells a stored round 0 from a property that was not set.
  EXPECT_EQ(net::getInt(made->properties, "round", -1), 0);
  EXPECT_TRUE(net::getBool(made->properties, "visible"));

  f.matchmaker(1)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(1) == kSceneLobby; }, 5));
  // Without this line the test could not tell a direct join from a failed search followed by a
  // room of the client's own.
  EXPECT_FALSE(f.log(1).contains("Vorlink: Failed to join random room, creating a new one."));
  ASSERT_NE(f.client(1).network().room(), nullptr);
  EXPECT_EQ(f.client(1).network().room()->name, f.client(0).network().room()->name);
  EXPECT_EQ(f.client(1).network().players().size(), 2u);
}

// Two players of one name each open a room: the second room is numbered.
TEST(MatchmakerTest, AStandardRoomWhoseNameIsTakenIsNumbered) {
  OnlineFixture f(2);
  // The names are stored before the menus open, so they are in place when the room name is built
  // from them.
  UPlayerPrefs::SetString(f.ctx(0), "player_name", "Ada");
  UPlayerPrefs::SetString(f.ctx(1), "player_name", "Ada");
  ASSERT_TRUE(f.openMenu(0));
  ASSERT_TRUE(f.openMenu(1));
  // Both clients ask for a room of their own. A random join would put the second into the first
  // one's room, and no name would clash.
  f.matchmaker(0)->CreateAndJoinStandardRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 5));
  EXPECT_EQ(f.client(0).network().room()->name, "Ada's room");
  f.matchmaker(1)->CreateAndJoinStandardRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(1) == kSceneLobby; }, 5));
  ASSERT_NE(f.client(1).network().room(), nullptr);
  EXPECT_EQ(f.client(1).network().room()->name, "Ada's room 2");
  // Being master shows that the second player opened a new room and did not enter the first.
  EXPECT_TRUE(f.client(1).network().isMasterClient());
}

TEST(MatchmakerTest, TheStandardRoomNameFitsTheServicesLimitWithoutSplittingACharacter) {
  EXPECT_EQ(Matchmaker::StandardRoomName("Ada"), "Ada's room");
  EXPECT_EQ(Matchmaker::StandardRoomName("Ada", 3), "Ada's room 3");
  // An empty name would leave a bare "'s room", so a default owner is put in its place.
  EXPECT_EQ(Matchmaker::StandardRoomName(""), "Bolthaven's room");
  // 30 two-byte letters (60 bytes): 55 bytes are left before "'s room 2",
  // which would split the 28th letter, so 27 stay.
  std::string longName;
  for (int i = 0; i < 30; ++i) longName += "\xC3\xA9";  // é
  const std::string name = Matchmaker::StandardRoomName(longName, 2);
  EXPECT_LE(name.size(), static_cast<size_t>(net::limits::kRoomName));
  // 27 letters of two bytes are 54 bytes, and "'s room 2" adds 9, which makes 63. That is one
  // below the limit, since half a letter may not fill the last byte.
  EXPECT_EQ(name, longName.substr(0, 54) + "'s room 2");
}

TEST(MatchmakerTest, APlayAskedForBeforeTheLobbyIsJoinedWaitsForIt) {
  OnlineFixture f(1);
  f.ctx(0).scenes().loadScene(kSceneMenu);
  f.match().step(2);  // the menu is up and connecting
  ASSERT_NE(f.matchmaker(0), nullptr);
  // The request must come before the lobby is joined; otherwise the immediate path would be tested
  // instead of the waiting one.
  ASSERT_FALSE(f.client(0).network().inLobby());
  f.matchmaker(0)->JoinRandomRoom();
  // The flag holds the request until the lobby is joined. Nothing below asks again, so reaching
  // the lobby scene proves that it was remembered.
  EXPECT_TRUE(f.matchmaker(0)->wantsToJoin);
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 10));
  EXPECT_TRUE(f.client(0).network().isMasterClient());
}

TEST(MatchmakerTest, JoiningAMissingRoomByNameSaysTheGameDoesNotExist) {
  OnlineFixture f(1);
  ASSERT_TRUE(f.openMenu(0));
  ui::InputField* field = f.matchmaker(0)->nameInput.get();
  ASSERT_NE(field, nullptr) << "the menu's room-name field";
  // Invoking the event stands in for a player who finishes typing in the field.
  field->onEndEdit.invoke("");  // an empty name asks nothing
  f.match().step(10);
  // The log has to be clean of this line here, or the wait after the second name would be met by
  // the empty one.
  EXPECT_FALSE(f.log(0).contains("Failed to join a specific room."));

  field->onEndEdit.invoke("no such room");
  ASSERT_TRUE(f.runUntil([&] { return f.log(0).contains("Failed to join a specific room."); }, 5));
  IAPMessage* popup = IAPMessage::current(f.ctx(0));
  ASSERT_NE(popup, nullptr) << "the menu has a popup box";
  // The popup gets two steps to show its text after the failure has been logged.
  f.match().step(2);
  EXPECT_EQ(popup->shownText(), "Game does not exist.");
  EXPECT_EQ(f.activeScene(0), kSceneMenu);
}

// Client 0 stays in the menu and reads the line while client 1 opens a room, which gives two
// players online and one active server.
TEST(MatchmakerTest, TheStatusLineWelcomesThePlayerAndCountsPlayersAndRooms) {
  OnlineFixture f(2);
  ASSERT_TRUE(f.openMenu(0));
  ASSERT_TRUE(f.openMenu(1));
  f.matchmaker(1)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(1) == kSceneLobby; }, 5));
  const std::string name = f.storedName(0);
  // The counts reach the menu some time after the room opens, hence a wait on the whole line. On
  // failure the text actually shown is printed.
  ASSERT_TRUE(f.runUntil(
      [&] {
        return f.matchmaker(0)->gameInfo() ==
               "Welcome, " + name + "!      ( 2 ) Players Online      ( 1 ) Active Servers";
      },
      8))
      << f.matchmaker(0)->gameInfo();
}

// The first client must be in a running match before the second joins by name, so that the joining
// client has a map to go to instead of a lobby.
TEST(MatchmakerTest, JoiningARoomThatPlaysGoesStraightToItsMap) {
  OnlineFixture f(2);
  ASSERT_TRUE(f.openMenu(0));
  ASSERT_TRUE(f.openMenu(1));
  f.matchmaker(0)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneLobby; }, 5));
  f.match().step(5);
  f.pressReady(0);  // alone with the default minimum of one: the match starts at once
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneTestLab; }, 5));
  // The scene change alone is not enough: the room's state must read "in game" before the other
  // client joins.
  ASSERT_TRUE(f.runUntil([&] { return net::getText(f.client(0).network().room()->properties, "state") == "in game"; }, 2));

  std::vector<int> loaded;
  // Subscribing before the join records each scene the second client loads from here on, so even a
  // brief stop in the lobby would leave an entry.
  auto sub = f.ctx(1).scenes().sceneLoaded().subscribe([&](const engine::SceneInfo& s) { loaded.push_back(s.buildIndex); });
  f.matchmaker(1)->nameInput->onEndEdit.invoke(f.client(0).network().room()->name);
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(1) == kSceneTestLab; }, 5));
  // The list must hold exactly one entry, which also rules out loading TestLab twice.
  EXPECT_EQ(loaded, std::vector<int>{kSceneTestLab}) << "never through the lobby";
}

}  // namespace
}  // namespace bh::test
