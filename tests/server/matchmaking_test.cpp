// Lobby, room list and the ways into and out of a room.
#include "tests/server/harness.h"

namespace bh::test {
namespace {

class Matchmaking : public ServerFixture {
 protected:
  void SetUp() override { startServer(); }
};

TEST_F(Matchmaking, RandomJoinWithoutRoomsFailsThenTheStandardRoomIsCreatedAndFound) {
  Bot& a = lobbyBot("alice");
  a.session.joinRandomRoom();
  ASSERT_TRUE(until([&] { return a.has("randomfailed"); }));
  // lastFailure is read only after the event, since it starts as None and the answer takes several
  // polls.
  EXPECT_EQ(a.lastFailure, RoomFailure::NoMatch);
  EXPECT_FALSE(a.session.inRoom());

  RoomOptions standard;
  standard.maxPlayers = 4;
  standard.publishUserIds = true;
  // Three properties but only two lobby keys, so the list entry checked below must leave "visible"
  // out while the room itself keeps it.
  standard.customProperties = {{"state", std::string("in lobby")}, {"round", 0}, {"visible", true}};
  standard.lobbyProperties = {"state", "round"};
  a.session.createRoom("9.5.7.42", standard);
  ASSERT_TRUE(until([&] { return a.session.inRoom(); }));
  EXPECT_TRUE(a.session.isMasterClient());
  // Actor numbers start at 1 and follow the order of joining, so bob becomes 2 below.
  EXPECT_EQ(a.session.localActor(), 1);

  Bot& b = lobbyBot("bob");
  // Lists are sent at an interval, so being in the lobby does not yet mean having one.
  ASSERT_TRUE(until([&] { return !b.session.roomList().empty(); }));
  // This refers into the session's list, so it is read before the next poll can bring a new one.
  const auto& listed = b.session.roomList().front();
  EXPECT_EQ(listed.name, "9.5.7.42");
  EXPECT_EQ(listed.playerCount, 1);
  EXPECT_EQ(listed.maxPlayers, 4);
  // Only the keys the room lists for the lobby.
  EXPECT_EQ(listed.properties.size(), 2u);
  EXPECT_EQ(getText(listed.properties, "state"), "in lobby");
  EXPECT_FALSE(has(listed.properties, "visible"));

  b.session.joinRandomRoom();
  // Bob's entry and the notice to alice travel over separate connections and may land in different
  // rounds, so both are awaited.
  ASSERT_TRUE(until([&] { return b.session.inRoom() && a.has("entered:bob"); }));
  EXPECT_EQ(b.session.room()->name, "9.5.7.42");
  EXPECT_EQ(b.session.localActor(), 2);
  EXPECT_FALSE(b.session.isMasterClient());
  ASSERT_EQ(b.session.room()->players.size(), 2u);
  EXPECT_EQ(b.session.room()->players[0].nickname, "alice");
  EXPECT_EQ(getText(b.session.room()->properties, "state"), "in lobby");
}

// One way for a join by name to fail. The room is created, then prepare runs, then the extra
// players enter, and only then does the joiner try.
struct JoinCase {
  const char* what;
  std::function<void(ClientSession& master)> prepare;  // run on the room's master
  int32_t maxPlayers;
  int extraPlayers;  // joined before the attempt
  // Empty means the room made for this case; "missing" alone names another.
  std::string nameToJoin;
  RoomFailure expected;
};

TEST_F(Matchmaking, JoiningByNameFailsWithTheRightCause) {
  const std::vector<JoinCase> cases = {
      {"missing", [](ClientSession&) {}, 4, 0, "nope", RoomFailure::NotFound},
      {"full", [](ClientSession&) {}, 2, 1, "", RoomFailure::Full},
      {"closed", [](ClientSession& m) { m.setRoomOpen(false); }, 4, 0, "", RoomFailure::Closed},
  };
  int n = 0;
  // The cases share one server and earlier rooms stay open, so names carry the case number: the
  // second case has master m1, extra x10, joiner j1 and room "room-full".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string room = std::string("room-") + c.what;
    Bot& master = lobbyBot("m" + std::to_string(n));
    RoomOptions o;
    o.maxPlayers = c.maxPlayers;
    master.session.createRoom(room, o);
    ASSERT_TRUE(until([&] { return master.session.inRoom(); }));
    c.prepare(master.session);
    // For "full" the limit is 2, and the master plus one extra fill it, so the joiner would be the
    // third.
    for (int i = 0; i < c.extraPlayers; ++i) {
      Bot& extra = lobbyBot("x" + std::to_string(n) + std::to_string(i));
      extra.session.joinRoom(room);
      ASSERT_TRUE(until([&] { return extra.session.inRoom(); }));
    }
    // Nothing reports here that the close request has arrived, and the joiner uses another
    // connection, so this gives the server time to apply it first.
    settle(0.05);
    Bot& joiner = lobbyBot("j" + std::to_string(n));
    joiner.session.joinRoom(c.nameToJoin.empty() ? room : c.nameToJoin);
    ASSERT_TRUE(until([&] { return joiner.has("joinfailed"); }));
    EXPECT_EQ(joiner.lastFailure, c.expected);
    EXPECT_FALSE(joiner.session.inRoom());
    ++n;
  }
}

TEST_F(Matchmaking, CreatingATakenNameFailsAndAnEmptyNameGetsAUniqueOne) {
  Bot& a = roomBot("alice", "taken", true);
  Bot& b = lobbyBot("bob");
  b.session.createRoom("taken", RoomOptions{});
  ASSERT_TRUE(until([&] { return b.has("createfailed"); }));
  EXPECT_EQ(b.lastFailure, RoomFailure::NameTaken);
  // The same client tries again at once, which also shows that a failed create leaves it free to
  // make another request.
  b.session.createRoom("", RoomOptions{});
  ASSERT_TRUE(until([&] { return b.session.inRoom(); }));
  EXPECT_FALSE(b.session.room()->name.empty());
  EXPECT_NE(b.session.room()->name, a.session.room()->name);
}

TEST_F(Matchmaking, InvisibleRoomsAreNeverListedNorRandomlyJoinedButJoinableByName) {
  Bot& a = lobbyBot("alice");
  RoomOptions hidden;
  hidden.visible = false;
  a.session.createRoom("secret", hidden);
  ASSERT_TRUE(until([&] { return a.session.inRoom(); }));
  Bot& v = lobbyBot("victor");
  RoomOptions big;
  // Holds victor and the five random joiners below, six in all, so none of those joins can fail
  // for lack of space.
  big.maxPlayers = 8;
  v.session.createRoom("public", big);
  ASSERT_TRUE(until([&] { return v.session.inRoom(); }));

  Bot& b = lobbyBot("bob");
  ASSERT_TRUE(until([&] { return b.session.roomList().size() == 1; }));
  // Several more lists go out in this time, so a hidden room that was merely late would show up.
  settle();
  ASSERT_EQ(b.session.roomList().size(), 1u);
  EXPECT_EQ(b.session.roomList()[0].name, "public");
  EXPECT_EQ(b.session.roomCount(), 2);  // counted, though not listed
  // One join could hit "public" by luck. If picks were even between the two rooms, five in a row
  // would still pass about once in 32 runs.
  for (int i = 0; i < 5; ++i) {
    Bot& r = lobbyBot("r" + std::to_string(i));
    r.session.joinRandomRoom();
    ASSERT_TRUE(until([&] { return r.session.inRoom(); }));
    EXPECT_EQ(r.session.room()->name, "public");
  }
  b.session.joinRoom("secret");
  ASSERT_TRUE(until([&] { return b.session.inRoom(); }));
  EXPECT_EQ(b.session.room()->name, "secret");
}

TEST_F(Matchmaking, TheRoomListFollowsChangesAndARoomEndsWithItsLastPlayer) {
  Bot& watcher = lobbyBot("watcher");
  Bot& a = roomBot("alice", "r1", true);
  ASSERT_TRUE(until([&] { return watcher.session.roomList().size() == 1; }));
  Bot& b = roomBot("bob", "r1", false);
  // The empty check guards the index, as the condition runs after each pump on whatever list is
  // current.
  ASSERT_TRUE(until([&] { return !watcher.session.roomList().empty() && watcher.session.roomList()[0].playerCount == 2; }));
  // Players inside rooms count too: the watcher, alice and bob.
  EXPECT_EQ(watcher.session.playersOnline(), 3);
  a.session.setRoomOpen(false);
  // A closed room stays in the list, marked as not open; only hiding or ending it takes it out.
  ASSERT_TRUE(until([&] { return !watcher.session.roomList()[0].open; }));
  a.session.leaveRoom();
  b.session.leaveRoom();
  ASSERT_TRUE(until([&] { return watcher.session.roomList().empty(); }));
  EXPECT_EQ(server->roomCount(), 0u);
  // Out of the room both are back at the master server, ready for the lobby.
  EXPECT_EQ(a.session.state(), SessionState::ConnectedToMaster);
  // Once for the first connection and once more on leaving the room.
  EXPECT_EQ(std::count(a.events.begin(), a.events.end(), "connected"), 2);
}

TEST_F(Matchmaking, ClientsOfAnotherVersionOrApplicationNeverSeeTheRoom) {
  Bot& a = roomBot("alice", "shared-name", true);
  (void)a;
  Bot& old = lobbyBot("old", "0.9");
  // lobbyBot takes no settings, so the client of another application goes through the lobby steps
  // by hand.
  Bot& other = addBot("other", "1.0", settings("another-game"));
  ASSERT_TRUE(until([&] { return other.session.isConnectedAndReady(); }));
  other.session.joinLobby();
  ASSERT_TRUE(until([&] { return other.session.inLobby(); }));
  // An empty list proves nothing until several list intervals have passed.
  settle();
  EXPECT_TRUE(old.session.roomList().empty());
  EXPECT_TRUE(other.session.roomList().empty());
  EXPECT_EQ(old.session.roomCount(), 0);
  old.session.joinRoom("shared-name");
  other.session.joinRandomRoom();
  // Each outsider tries a different way in, by name and at random, so both lookups are checked for
  // keeping to their own scope.
  ASSERT_TRUE(until([&] { return old.has("joinfailed") && other.has("randomfailed"); }));
  EXPECT_EQ(old.lastFailure, RoomFailure::NotFound);
  // The same name is free in another version's scope.
  old.session.createRoom("shared-name", RoomOptions{});
  ASSERT_TRUE(until([&] { return old.session.inRoom(); }));
}

TEST_F(Matchmaking, OperationsOutOfPlaceAreRefusedByTheClientOrTheServer) {
  Bot& a = roomBot("alice", "r", true);
  // Already in a room: the server says so even if a client asks anyway.
  a.session.sendRaw(msg::CreateRoom{});
  a.session.sendRaw(msg::JoinRandomRoom{});
  // Both answers write lastFailure, so the check below sees the cause of whichever came last; the
  // two are expected to be the same.
  ASSERT_TRUE(until([&] { return a.has("createfailed") && a.has("randomfailed"); }));
  EXPECT_EQ(a.lastFailure, RoomFailure::InvalidState);
  EXPECT_TRUE(a.session.inRoom());
  Bot& b = lobbyBot("bob");
  // Bob is only in the lobby. sendRaw gets the request to the server without the session's own
  // handling of it.
  b.session.sendRaw(msg::SetRoomProperties{{{"x", 1}}});
  ASSERT_TRUE(until([&] { return !b.refusals.empty(); }));
  EXPECT_EQ(b.refusals[0].cause, Refusal::NotInRoom);
}

}  // namespace
}  // namespace bh::test
