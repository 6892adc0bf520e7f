// The lobby: the player list, the countdown, the start by readiness, the
// map decision and the start call's checks, with real clients.
#include <gtest/gtest.h>

#include <set>

#include "app/game/game_client.h"
#include "online/lobby_manager.h"
#include "online/map_scenes.h"
#include "online/matchmaker.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/online/online_fixture.h"

namespace bh::test {
namespace {

using engine::kSceneLobby;
using engine::kSceneTestLab;

// Every client through the menu's PLAY into one lobby.
bool intoLobby(OnlineFixture& f, int clients) {
  // Clients go in one after another, each waited for before the next starts. The first finds no
  // free room and opens one, so a later client's random join has that room to land in.
  for (int i = 0; i < clients; ++i) {
    if (!f.openMenu(i)) return false;
    f.matchmaker(i)->JoinRandomRoom();
    if (!f.runUntil([&] { return f.activeScene(i) == kSceneLobby && f.lobby(i); }, 5)) return false;
  }
  // Everyone sees everyone, and every lobby has started.
  return f.runUntil(
      [&] {
        // Each client keeps its own player list, so all the lists are checked, not just the
        // master's. The comma expression after the wait runs three more steps and then yields
        // true.
        for (int i = 0; i < clients; ++i)
          if (static_cast<int>(f.client(i).network().players().size()) != clients) return false;
        return true;
      },
      3) &&
         (f.match().step(3), true);
}

// Two clients exist, but only one enters the lobby at first. That gives a stretch below the
// minimum of two, in which a countdown that started too early would leave its values in the list.
TEST(LobbyTest, TheCountdownRunsOnlyWithEnoughPlayersAndPublishesTheSecondsLeft) {
  OnlineFixture f(2, [](LobbyManager& lobby) {
    lobby.minPlayersToStart = 2;
    lobby.lobbyWaitTime = 4;
  });
  // The subscription is made before client 0 is in a room, so the list covers the countdown from
  // its first value.
  std::vector<float> published;
  auto sub = f.client(0).network().roomPropertiesUpdated.subscribe([&](const net::Properties& changed) {
    if (net::has(changed, "timeleft")) published.push_back(net::getFloat(changed, "timeleft"));
  });
  ASSERT_TRUE(intoLobby(f, 1));
  // A predicate that is false every time turns runUntil into a plain wait of 3 seconds, and its
  // false result is expected.
  f.runUntil([] { return false; }, 3);
  EXPECT_TRUE(published.empty()) << "one player of the two needed: no countdown";
  // The room has four places and the minimum is two, so with one player present 2 - 1 = 1 more is
  // needed.
  EXPECT_EQ(f.lobby(0)->playerCountLine(), "1/4 Players - 1 more needed");
  EXPECT_EQ(f.lobby(0)->timeUntilStartLine(), "Time until start: 4");

  ASSERT_TRUE(f.openMenu(1));
  f.matchmaker(1)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.allIn(kSceneTestLab); }, 8));
  // A wait time of 4 is published as 4, 3, 2, 1 with no closing 0. Comparing the whole list also
  // catches a repeated or skipped second.
  EXPECT_EQ(published, (std::vector<float>{4, 3, 2, 1}));
}

// The minimum player count stays at its default here, so readiness and the countdown are what
// decide the moment of the start.
TEST(LobbyTest, EveryoneReadyStartsAtOnceWhileAPlayerWhoIsNotReadyWaitsForTheCountdown) {
  OnlineFixture f(2, [](LobbyManager& lobby) { lobby.lobbyWaitTime = 6; });
  ASSERT_TRUE(intoLobby(f, 2));
  ASSERT_TRUE(f.pressReady(0));
  // This uses about half of the 6 second countdown, so a start within it could only come from the
  // single ready player.
  f.runUntil([] { return false; }, 3);
  EXPECT_TRUE(f.allIn(kSceneLobby)) << "one player is not ready";
  EXPECT_EQ(f.lobby(1)->playerCountLine(), "2/4 Players");
  // About 3 seconds of the countdown remain, which fits into the 5 allowed here.
  ASSERT_TRUE(f.runUntil([&] { return f.allIn(kSceneTestLab); }, 5)) << "the countdown's end starts it";

  OnlineFixture g(2);  // the default minute
  ASSERT_TRUE(intoLobby(g, 2));
  ASSERT_TRUE(g.pressReady(0));
  ASSERT_TRUE(g.pressReady(1));
  // Two seconds are far less than the default countdown, so only the readiness of both players can
  // explain a start this early.
  EXPECT_TRUE(g.runUntil([&] { return g.allIn(kSceneTestLab); }, 2));
}

// One row of the vote table. The length of votes also sets how many clients the test creates, and
// the body reads client 1, so a row needs at least two entries.
struct VoteCase {
  const char* name;
  std::vector<int> votes;  // per client; 0: no vote
  std::set<int> maps;      // what the decision may give
};

class LobbyVoteTest : public ::testing::TestWithParam<VoteCase> {};

// The test counts the votes itself, waits until the lobbies show the same totals, and then samples
// the master's decision many times to see which maps it can give.
TEST_P(LobbyVoteTest, TheMapGoesByTheVotesAndATieByChance) {
  const VoteCase& c = GetParam();
  const int n = static_cast<int>(c.votes.size());
  OnlineFixture f(n);
  ASSERT_TRUE(intoLobby(f, n));
  for (int i = 0; i < n; ++i) {
    if (c.votes[i] != 0) {
      ASSERT_TRUE(f.pressVote(i, c.votes[i]));
    }
  }
  // Slot 0 counts votes for map 1 (TestLab) and slot 1 those for map 2 (YfelCorp). The votes {2,
  // 2, 1} give {1, 2}, and a 0 is not counted.
  int expected[2] = {0, 0};
  for (int v : c.votes)
    if (v) ++expected[v - 1];
  ASSERT_TRUE(f.runUntil(
      [&] {
        // Votes have to travel between the clients. Deciding before every lobby shows the full
        // totals could sample a half-counted vote and turn a majority into a tie.
        for (int i = 0; i < n; ++i)
          if (f.lobby(i)->testLabVotes() != expected[0] || f.lobby(i)->yfelCorpVotes() != expected[1]) return false;
        return true;
      },
      3));
  // Forty draws make a tie show both maps: with even odds, one map would be absent in about 2 of
  // 2^40 runs. Equality with the expected set also proves that an outvoted map does not turn up.
  std::set<int> seen;
  for (int k = 0; k < 40; ++k) seen.insert(f.lobby(0)->DedideMap());
  EXPECT_EQ(seen, c.maps);
  f.match().step(3);
  // The decision is read back through client 1, which is not the master, so it must have reached
  // the room's shared properties. In a tie either map is accepted.
  EXPECT_TRUE(c.maps.contains(net::getInt(f.client(1).network().room()->properties, "map")));
}

INSTANTIATE_TEST_SUITE_P(Votes, LobbyVoteTest,
                         ::testing::Values(VoteCase{"NoVotes", {0, 0}, {1, 2}}, VoteCase{"Tie", {1, 2}, {1, 2}},
                                           VoteCase{"OneForTestLab", {1, 0}, {1}},
                                           VoteCase{"MajorityForYfelCorp", {2, 2, 1}, {2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The map is a net::Value rather than an int so that a case can send an argument of the wrong
// type.
struct StartCallCase {
  const char* name;
  int sender;  // client index
  net::Value map;
};

class LobbyStartCallTest : public ::testing::TestWithParam<StartCallCase> {};

// The call is sent directly through the lobby's network view, so what is tested is the check at
// the receiving end and not the path that leads to a regular start.
TEST_P(LobbyStartCallTest, AStartFromANonMasterOrWithABadMapIsRefusedEverywhere) {
  const StartCallCase& c = GetParam();
  OnlineFixture f(2);
  ASSERT_TRUE(intoLobby(f, 2));
  // The next line uses the view without a check, so the test has to end here if the lobby object
  // has none.
  ASSERT_EQ(f.lobby(0)->getComponent<net::NetworkView>() != nullptr, true);
  f.lobby(c.sender)->getComponent<net::NetworkView>()->rpc("StartGame", net::RpcTarget::All, {c.map});
  // This gives a wrongly accepted start time to show as a scene change, while the default
  // countdown of a minute is too long to cause one.
  f.runUntil([] { return false; }, 1.5);
  EXPECT_TRUE(f.allIn(kSceneLobby));
  // The call goes to all, the sender included, so both logs must hold the refusal.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(f.log(i).containsPart("remote call StartGame on view")) << i;
    EXPECT_TRUE(f.log(i).containsPart("refused")) << i;
  }
}

// Each case breaks one rule. Client 1 sends a valid map but is not the master; client 0 is the
// master but sends 7, or text where a number belongs.
INSTANTIATE_TEST_SUITE_P(Calls, LobbyStartCallTest,
                         ::testing::Values(StartCallCase{"FromANonMaster", 1, net::Value{int32_t{1}}},
                                           StartCallCase{"MapOutOfRange", 0, net::Value{int32_t{7}}},
                                           StartCallCase{"MapNotANumber", 0, net::Value{std::string("TestLab")}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LobbyTest, TheSlotsShowNamesReadyMarkersPingsAndRanks) {
  OnlineFixture f(2);
  ASSERT_TRUE(intoLobby(f, 2));
  ASSERT_TRUE(f.pressReady(1));
  LobbyManager* lobby = f.lobby(0);
  // The size test comes first because players[1] may be read only once the second player is
  // listed. Ping and readiness arrive as player properties, so both are awaited before the slots
  // are checked.
  ASSERT_TRUE(f.runUntil(
      [&] {
        const auto* room = f.client(0).network().room();
        return room->players.size() == 2 && net::has(room->players[1].properties, "ping") &&
               net::getBool(room->players[1].properties, "ready");
      },
      4));
  f.match().step(2);
  // There is one slot for each of the room's four places, so with two players index 2 stands for
  // an empty slot.
  ASSERT_EQ(lobby->playerNames.size(), 4u);
  EXPECT_EQ(lobby->playerNames[0]->text(), f.storedName(0));
  EXPECT_EQ(lobby->playerNames[1]->text(), f.storedName(1));
  EXPECT_EQ(lobby->playerNames[2]->text(), "");
  EXPECT_EQ(lobby->readyIcon[0]->color(), lobby->notReadyColor);
  EXPECT_EQ(lobby->readyIcon[1]->color(), lobby->readyColor);
  EXPECT_FALSE(lobby->readyIcon[2]->enabled());
  EXPECT_TRUE(lobby->playerPings[1]->enabled());
  EXPECT_TRUE(lobby->playerPings[1]->text().ends_with("ms"));
  EXPECT_EQ(lobby->playerRanks[1]->text(), "0");  // a fresh profile is level 0
  EXPECT_TRUE(lobby->playerRanksIcons[1]->enabled());
}

TEST(LobbyTest, AVoteForYfelCorpWithoutItsMapPlaysTestLab) {
  OnlineFixture f(1);
  ASSERT_TRUE(intoLobby(f, 1));
  // The fallback is reached only while YfelCorp has no map data; once it has some, this line stops
  // the test.
  ASSERT_FALSE(online::HasMapData(f.ctx(0), "YfelCorp"));
  ASSERT_TRUE(f.pressVote(0, 2));
  // The vote gets a few steps to register, because a lone player's ready starts the match at once.
  f.match().step(5);
  ASSERT_TRUE(f.pressReady(0));
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneTestLab; }, 3));
  // The room property keeps the voted map, 2, although the scene played is TestLab: the fallback
  // changes what is loaded, not the decision.
  EXPECT_TRUE(f.runUntil([&] { return net::getInt(f.client(0).network().room()->properties, "map") == 2; }, 1));
  EXPECT_TRUE(f.log(0).contains("YfelCorp has no map data in this build yet: playing TestLab instead"));
}

TEST(LobbyTest, ANewMasterRestartsTheCountdown) {
  OnlineFixture f(2, [](LobbyManager& lobby) { lobby.lobbyWaitTime = 30; });
  ASSERT_TRUE(intoLobby(f, 2));
  // Five of the 30 seconds pass under the first master, so a countdown merely carried on would
  // continue near 25 and not at 30.
  f.runUntil([] { return false; }, 5);
  std::vector<float> published;
  auto sub = f.client(1).network().roomPropertiesUpdated.subscribe([&](const net::Properties& changed) {
    if (net::has(changed, "timeleft")) published.push_back(net::getFloat(changed, "timeleft"));
  });
  // No step runs between subscribing and this removal, so the values collected belong to the time
  // after the old master left.
  f.match().removeClient(0);
  ASSERT_TRUE(f.runUntil([&] { return published.size() >= 2; }, 4));
  EXPECT_EQ(published[0], 30.f);
  EXPECT_EQ(published[1], 29.f);
}

}  // namespace
}  // namespace bh::test
