// The connection inside a TestLab match: the waiting text, the return to
// the lobby after the game over, leaving, a lost connection and the HUD's
// announcements, with real clients against a real server.
#include <gtest/gtest.h>

#include "app/game/game_client.h"
#include "core/client_stores.h"
#include "core/game_controller.h"
#include "core/iap_message.h"
#include "core/list.h"
#include "core/player_score.h"
#include "online/network_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/store/device_stores.h"
#include "platform/store/shop_store.h"
#include "player/players_setup.h"
#include "server/server.h"
#include "tests/online/online_fixture.h"

namespace bh::test {
namespace {

using engine::kSceneLobby;
using engine::kSceneMenu;
using engine::kSceneTestLab;

// The map is loaded only if every client connected; a failure of either part ends the calling test
// at its ASSERT_TRUE.
bool intoTestLab(OnlineFixture& f) { return f.match().connectAll() && f.match().loadMap("TestLab"); }

TEST(NetworkControllerTest, TheRoomPlaysAndTheWaitingTextFollowsTheMatch) {
  OnlineFixture f(2);
  ASSERT_TRUE(intoTestLab(f));
  f.match().step(2);
  // Client 1 is looked at because it is not the master, so the texts and properties below are
  // those that reach an ordinary player.
  NetworkController* nc = f.networkController(1);
  ASSERT_NE(nc, nullptr) << "TestLab's Controller carries it";
  EXPECT_EQ(nc->roomInfo(), "Waiting for players");
  ASSERT_NE(nc->roomInfoText.get(), nullptr) << "the room camera's waiting text";
  // The local player's arrival is the turning point between the two waiting texts, so the second
  // is read only after it.
  ASSERT_TRUE(f.runUntil([&] { return PlayersSetup::shared(f.ctx(1)).localPlayer.get() != nullptr; }, 6));
  EXPECT_EQ(nc->roomInfo(), "Waiting for your teammates to finish the round");
  const net::RoomState* room = f.client(1).network().room();
  EXPECT_EQ(net::getText(room->properties, "state"), "in game");
  // The fallback is true, so a player without the property fails as well: "ready" must have been
  // set to false explicitly.
  for (const net::PlayerState& p : room->players) EXPECT_FALSE(net::getBool(p.properties, "ready", true));
}

// The parameter says whether the master leaves while the countdown back to the lobby is running.
class ReturnToLobbyTest : public ::testing::TestWithParam<bool> {};

TEST_P(ReturnToLobbyTest, AfterTheGameOverTheMasterCountsDownAndTheRoomGoesBackToTheLobby) {
  const bool masterLeaves = GetParam();
  // With three clients, two are left when the master goes: one to take over as master, and the
  // last one, whose subscription must survive to the end.
  OnlineFixture f(3);
  ASSERT_TRUE(intoTestLab(f));
  std::vector<float> seen;  // by the last client, who stays to the end
  auto sub = f.client(2).network().roomPropertiesUpdated.subscribe([&](const net::Properties& changed) {
    if (net::has(changed, "timeleftgo")) seen.push_back(net::getFloat(changed, "timeleftgo"));
  });
  ASSERT_TRUE(f.downEveryone());
  // Four values show that the countdown is well under way, so a master removed below leaves in the
  // middle of it.
  ASSERT_TRUE(f.runUntil([&] { return seen.size() >= 4; }, 12));
  EXPECT_EQ(seen[0], 15.f);
  if (masterLeaves) f.match().removeClient(0);
  ASSERT_TRUE(f.runUntil([&] { return f.allIn(kSceneLobby); }, 18));
  ASSERT_FALSE(seen.empty());
  // As in the lobby, the last second published is 1 and no 0 follows.
  EXPECT_EQ(seen.back(), 1.f);
  // A new master has to carry the countdown on: a restart at 15 would be a rise and fail here.
  // Equal neighbours are allowed, so the second in progress may be published again at the
  // handover.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
  // The controller belongs to TestLab's scene, so it is gone once the lobby is loaded.
  EXPECT_EQ(f.networkController(0), nullptr);
  // The message looked for differs by case: a change of host is announced when the master left,
  // the game over when he stayed.
  EXPECT_TRUE(f.log(masterLeaves ? 2 : 1).contains(
      "HUD message: " + std::string(masterLeaves ? "Host switched" : "Game Over!")));
  EXPECT_NE(f.lobby(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Master, ReturnToLobbyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MasterLeavesDuringIt" : "MasterStays"; });

TEST(NetworkControllerTest, AReturnToLobbyFromANonMasterIsIgnored) {
  OnlineFixture f(2);
  ASSERT_TRUE(intoTestLab(f));
  f.match().step(2);
  // Client 1 is actor 2 and not the master. Calling through the view skips the controller's own
  // countdown and tests the check at the receiving end.
  f.networkController(1)->getComponent<net::NetworkView>()->call("ReturnToLobby", net::RpcTarget::All);
  // The wait gives a wrongly obeyed call time to change the scene before the scenes are compared.
  f.runUntil([] { return false; }, 1);
  EXPECT_TRUE(f.allIn(kSceneTestLab));
  EXPECT_TRUE(f.log(0).containsPart("remote call ReturnToLobby on view"));
  EXPECT_TRUE(f.log(0).containsPart("from actor 2 refused: not from the master client"));
}

TEST(NetworkControllerTest, LeavingARunningMatchCutsTheCoinsLeavesTheRoomOpenForOthersAndSaysSoInTheMenu) {
  OnlineFixture f(2);
  ASSERT_TRUE(intoTestLab(f));
  // The score object is not there as soon as the map is loaded, and the next line uses it without
  // a check.
  ASSERT_TRUE(f.runUntil([&] { return f.ctx(0).scenes().findWithTag("PlayerScore") != nullptr; }, 6));
  // Ten kills are worth 20 coins, the sum on which the penalty below is worked out.
  f.ctx(0).scenes().findWithTag("PlayerScore")->getComponent<PlayerScore>()->Kills(10);
  f.networkController(0)->LeaveGame();  // the master leaves with a team-mate still playing
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneMenu; }, 2));
  f.match().step(2);
  // A penalty of 40% leaves 0.6 of the 20 coins, so the balance must be 12.
  EXPECT_EQ(clientStores(f.ctx(0)).shop()->balance(List::currencyName), static_cast<int>(0.6f * 20));
  ASSERT_NE(IAPMessage::current(f.ctx(0)), nullptr);
  EXPECT_EQ(IAPMessage::current(f.ctx(0))->shownText(), "Left game - coins earned decreased with 40%.");
  ASSERT_TRUE(f.runUntil([&] { return f.client(1).network().isMasterClient(); }, 2));
  // The master's departure must hand the room over and not close it: it has to stay open and
  // visible with client 1 as its new master.
  EXPECT_TRUE(f.client(1).network().room()->open);
  EXPECT_TRUE(f.client(1).network().room()->visible);
  EXPECT_EQ(f.activeScene(1), kSceneTestLab);
}

TEST(NetworkControllerTest, LeavingAfterTheRewardWasPaidShowsNoPenalty) {
  OnlineFixture f(1);
  ASSERT_TRUE(intoTestLab(f));
  ASSERT_TRUE(f.runUntil([&] { return f.ctx(0).scenes().findWithTag("PlayerScore") != nullptr; }, 6));
  // The reward is paid here, before leaving. LeaveGame must then neither pay a second time nor
  // announce a cut.
  f.ctx(0).scenes().findObjectOfType<GameController>()->AddCoins(false);
  // The balance is taken after the payment and before the departure, so any later change shows as
  // a difference.
  const auto paid = clientStores(f.ctx(0)).shop()->balance(List::currencyName);
  f.networkController(0)->LeaveGame();
  // Waiting for the network lobby as well as the scene lets the departure finish before the
  // balance and the log are checked.
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == kSceneMenu && f.client(0).network().inLobby(); }, 5));
  EXPECT_EQ(clientStores(f.ctx(0)).shop()->balance(List::currencyName), paid);
  EXPECT_FALSE(f.log(0).containsPart("Left game - coins earned decreased"));
}

TEST(NetworkControllerTest, ALostConnectionPaysWithoutPenaltyAndSaysBothInTheMenu) {
  OnlineFixture f(2);
  ASSERT_TRUE(intoTestLab(f));
  ASSERT_TRUE(f.runUntil([&] { return PlayersSetup::shared(f.ctx(1)).localPlayer.get() != nullptr; }, 6));
  f.ctx(1).scenes().findWithTag("PlayerScore")->getComponent<PlayerScore>()->Kills(10);
  // Stopping the server ends the match from outside, without LeaveGame, which is why no penalty is
  // due.
  f.match().server().stop("maintenance", 0);
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(1) == kSceneMenu; }, 5));
  f.match().step(2);
  EXPECT_EQ(clientStores(f.ctx(1)).shop()->balance(List::currencyName), 20) << "10 kills, no penalty";
  IAPMessage* popup = IAPMessage::current(f.ctx(1));
  ASSERT_NE(popup, nullptr);
  // The reason given by the server is shown first. The note about the coins waits in msgs, so the
  // two messages do not overwrite each other.
  EXPECT_EQ(popup->shownText(), "Connection failed.\nReason: ServerShutdown");
  ASSERT_EQ(popup->msgs().size(), 1u);
  EXPECT_EQ(popup->msgs().front(), "Earned coins have been added without penalty.");
  // The menu tries the service again.
  EXPECT_EQ(f.client(1).network().state(), net::SessionState::Connecting);
}

TEST(NetworkControllerTest, PlayersComingGoingAndAChangeOfHostAreAnnounced) {
  OnlineFixture f(2);
  ASSERT_TRUE(intoTestLab(f));
  f.match().step(2);
  // This client joins after the match has begun and must arrive in TestLab without being sent
  // there by the test.
  game::GameClient& third = f.match().addClient();
  ASSERT_TRUE(f.runUntil([&] { return third.context().scenes().activeScene().buildIndex == kSceneTestLab; }, 3));
  f.match().step(2);
  const std::string thirdName = third.network().nickname();
  EXPECT_TRUE(f.log(0).contains("HUD message: " + thirdName + " connected"));
  // The third client is not one of the fixture's own two, so its log is captured here. The capture
  // starts before the master leaves, in time for the announcements checked below.
  engine::CapturedLog thirdLog(third.context().log());
  // The name is copied now because the client it is read from is removed on the next line.
  const std::string masterName = f.client(0).network().nickname();
  f.match().removeClient(0);
  f.match().step(5);
  EXPECT_TRUE(f.log(1).contains("HUD message: " + masterName + " disconnected"));
  EXPECT_TRUE(f.log(1).contains("HUD message: Host switched"));
  EXPECT_TRUE(f.log(1).contains("HUD message: You are the new host"));
  EXPECT_TRUE(thirdLog.contains("HUD message: Host switched"));
  // Both remaining players hear of the switch, but only the one who became host is told so.
  EXPECT_FALSE(thirdLog.contains("HUD message: You are the new host"));
}

}  // namespace
}  // namespace bh::test
