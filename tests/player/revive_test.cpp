// Downs, revives and bleed-outs across clients of the lab: the shared
// counters, the held revive key, the reviver's pay, the hands perk, the
// master change and the match end.
#include <gtest/gtest.h>

#include "core/global.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/render/camera.h"
#include "player/figure_animator.h"
#include "player/network_player_state.h"
#include "player/player_health.h"
#include "player/player_layers.h"
#include "player/player_setup.h"
#include "player/revive_controller.h"
#include "player/revive_input.h"
#include "settings/inputs.h"
#include "tests/player/health_lab.h"

namespace bh::test {
namespace {

// Works across several clients in one process. Helpers taking two indexes read the first as the
// client whose scene is looked at and the second as the owner of the player, so revive(1, 0) is
// client 1's copy of client 0's player.
class ReviveTest : public HealthMatch {
 protected:
  // Finds the score by tag in client i's own scene, so points are read where that client sees
  // them; null when the object or its component is absent.
  PlayerScore* score(int i) {
    engine::GameObject* o = ctx(i).scenes().findWithTag("PlayerScore");
    return o ? o->getComponent<PlayerScore>() : nullptr;
  }
  std::string nameOf(int i) { return client(i).network().localPlayer()->nickname; }
  // True when the first `clients` clients each have a copy of the owner's player whose root is
  // tagged "Player". A missing copy counts as not standing, so this also catches a player that was
  // removed on one client.
  bool standing(int owner, int clients) {
    for (int i = 0; i < clients; ++i) {
      engine::GameObject* o = playerOn(i, owner);
      if (!o || o->tag() != "Player") return false;
    }
    return true;
  }
  // Client `reviver` next to client 0's player, which then goes down.
  void downNextTo(int reviver) {
    standNextTo(reviver, 0);
    // The range flag is read on the reviver's client, since that is where the revive key is
    // handled. A failed ASSERT only leaves this helper, which is why callers check HasFatalFailure
    // afterwards.
    ASSERT_TRUE(playerOn(reviver, 0)->getComponentInChildren<NetworkPlayerState>()->localPlayerInRange);
    knockDown(0);
  }
};

// The counter gains 3 points a second: 99 at 33 s and 100 at about 33.3 s. The player must
// therefore still exist at 33 s and be gone by 34 s.
TEST_F(ReviveTest, BleedingOutTakesAThirdOfAMinuteAndRemovesThePlayerEverywhere) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  // Both captures start before the knock-down, so the message logged at that moment is not missed.
  engine::CapturedLog log0(ctx(0).log()), log1(ctx(1).log());
  const double t0 = match->gameTime();
  knockDown(0);
  const std::string needs = "HUD message: " + nameOf(0) + " needs to be revived";
  EXPECT_TRUE(log0.contains(needs));
  // The downed client logs the message at once; the other one gets half a second because the news
  // has to travel through the server.
  EXPECT_TRUE(runUntil([&] { return log1.contains(needs); }, 0.5));

  runTo(t0, 33.0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(playerOn(i, 0), nullptr) << "bled out early on client " << i;
    EXPECT_NEAR(revive(i, 0)->bleedoutProgress, 99.f, 0.5f);
  }
  runTo(t0, 34.0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(playerOn(i, 0), nullptr) << "client " << i;
  EXPECT_NE(playerOn(1, 1), nullptr);
  auto* roomCam = render::Camera::main(ctx(0));
  ASSERT_NE(roomCam, nullptr);
  EXPECT_TRUE(roomCam->gameObject().activeInHierarchy()) << "the bled-out player watches through the room camera";
  const std::string bled = "HUD message: " + nameOf(0) + " bled out";
  // Exactly one line per client: a counter runs on each copy, and that must not announce the same
  // bleed-out twice.
  EXPECT_EQ(log0.count(bled), 1u);
  EXPECT_EQ(log1.count(bled), 1u);
}

// A normal revive gains 20 points a second, so 100 takes 5 s. The test presses late in the
// bleed-out to show that the two counters are separate.
TEST_F(ReviveTest, HeldReviveKeyRevivesAfterFiveSecondsAndPaysTheReviver) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  downNextTo(1);
  ASSERT_FALSE(HasFatalFailure());
  std::vector<bool> events;
  // Subscribed after the knock-down, so the only event expected is the `false` raised by the
  // revive.
  auto sub = PlayerHealth::shared(ctx(0)).onDownedStateChanged.subscribe([&](bool d) { events.push_back(d); });
  const double t0 = match->gameTime();
  // 20 s at 3 points a second puts the bleed-out at 60, well short of the 100 that would remove
  // the player.
  runTo(t0, 20.0);
  holdRevive(1, true);
  const double pressed = match->gameTime();
  step(3);
  EXPECT_TRUE(Inputs::shared(ctx(1)).localPlayerReviving);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(revive(i, 0)->GettingRevived()) << "client " << i;
  const float bleedAtPress = revive(1, 0)->bleedoutProgress;
  EXPECT_NEAR(bleedAtPress, 60.f, 0.5f);

  // 4.9 s at 20 points a second is 98, so the player must still be down; the next wait leaves
  // until 5.3 s for the count to finish.
  runTo(pressed, 4.9);
  EXPECT_TRUE(health(0)->Downed());
  // Exact equality is intended: the bleed-out has to stand still during a revive, not merely slow
  // down.
  EXPECT_EQ(revive(1, 0)->bleedoutProgress, bleedAtPress) << "bleed-out runs during a revive";
  ASSERT_TRUE(runUntil([&] { return !health(0)->Downed(); }, 0.4));
  runFor(0.2);

  EXPECT_EQ(health(0)->currentHealth, 115.f);
  EXPECT_FALSE(Inputs::shared(ctx(0)).localPlayerDowned);
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_TRUE(standing(0, 2));
  for (int i = 0; i < 2; ++i) {
    auto* setup = playerOn(i, 0)->getComponent<PlayerSetup>();
    EXPECT_EQ(setup->localPlayer->layer(), kLayerLocalPlayer);
    EXPECT_EQ(setup->networkPlayer->layer(), kLayerNetworkPlayer);
    EXPECT_FALSE(revive(i, 0)->bleedingOut);
    EXPECT_EQ(revive(i, 0)->reviveProgress, 0.f);
  }
  // The key is still held at this point, so the flag has to be cleared by the finished revive and
  // not by a release.
  EXPECT_FALSE(Inputs::shared(ctx(1)).localPlayerReviving) << "the reviver is frozen after the revive";
  EXPECT_EQ(score(1)->Revives(), 1);
  EXPECT_EQ(score(1)->Points(), 1000 + 100);
  EXPECT_EQ(score(0)->Revives(), 0);
  EXPECT_EQ(score(0)->Points(), 1000);
}

// What the other client shows of the two players: the downed one's figure
// lies down, the reviver's kneels beside it, and once up both stand again.
TEST_F(ReviveTest, TheFiguresLieDownKneelToReviveAndStandUpAgain) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  downNextTo(1);
  ASSERT_FALSE(HasFatalFailure());
  // The first index is the client that shows the figure, the second the player it belongs to.
  auto figure = [&](int client, int owner) { return playerOn(client, owner)->getComponentInChildren<FigureAnimator>(); };
  ASSERT_NE(figure(1, 0), nullptr);
  ASSERT_NE(figure(0, 1), nullptr);
  runFor(0.5);
  EXPECT_EQ(figure(1, 0)->pose(), "Downed") << "client 1 sees player 0 down";
  EXPECT_EQ(figure(0, 1)->pose(), "Aim") << "client 0 sees player 1 stand by";
  holdRevive(1, true);
  runFor(0.5);
  EXPECT_EQ(figure(0, 1)->pose(), "Revive") << "client 0 sees player 1 kneel";
  ASSERT_TRUE(runUntil([&] { return !health(0)->Downed(); }, 6.0));
  holdRevive(1, false);
  runFor(0.5);
  EXPECT_EQ(figure(1, 0)->pose(), "Aim");
  EXPECT_EQ(figure(0, 1)->pose(), "Aim");
}

TEST_F(ReviveTest, TheReviveKeyIsIgnoredWhileThePointerBelongsToMenus) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  downNextTo(1);
  ASSERT_FALSE(HasFatalFailure());
  holdRevive(1, true);
  Global::SetMouseLocked(ctx(1), false);  // typing in the chat, say
  runFor(1.0);
  // The key stays held for the whole second, so the unlocked pointer is what keeps the revive from
  // starting.
  EXPECT_FALSE(revive(1, 0)->GettingRevived());
  EXPECT_FALSE(Inputs::shared(ctx(1)).localPlayerReviving);
}

// Traced through: 20 s down gives bleed-out 60, 3 s of holding gives revive 60, 5 s released adds
// 15 for bleed-out 75, and the missing 40 revive points take another 2 s.
TEST_F(ReviveTest, ReleasedReviveKeepsItsProgressAndTheBleedOutGoesOn) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  downNextTo(1);
  ASSERT_FALSE(HasFatalFailure());
  const double t0 = match->gameTime();
  runTo(t0, 20.0);
  holdRevive(1, true);
  runFor(3.0);
  holdRevive(1, false);
  step(3);
  EXPECT_FALSE(Inputs::shared(ctx(1)).localPlayerReviving);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(revive(i, 0)->GettingRevived());
    EXPECT_NEAR(revive(i, 0)->reviveProgress, 60.f, 1.f) << "client " << i;
  }
  runFor(5.0);
  EXPECT_NEAR(revive(1, 0)->bleedoutProgress, 75.f, 0.6f) << "bleed-out continues from 60";
  EXPECT_TRUE(health(0)->Downed());

  holdRevive(1, true);
  const double again = match->gameTime();
  ASSERT_TRUE(runUntil([&] { return !health(0)->Downed(); }, 3.0));
  EXPECT_NEAR(match->gameTime() - again, 2.0, 0.15) << "the second revive continues from 60";
  // Two presses make up one revive, so it is counted once.
  EXPECT_EQ(score(1)->Revives(), 1);
}

// The perk triples the rate to 60 points a second, hence 100 / 60, about 1.67 s.
TEST_F(ReviveTest, SwiftHandsReviveInAboutOneAndTwoThirdSeconds) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  Inputs::shared(ctx(1)).swiftHands = true;
  downNextTo(1);
  ASSERT_FALSE(HasFatalFailure());
  ReviveInput::shared(ctx(1)).reviveHeld = true;  // as a touch button or a bot holds it
  const double pressed = match->gameTime();
  ASSERT_TRUE(runUntil([&] { return !health(0)->Downed(); }, 3.0));
  EXPECT_NEAR(match->gameTime() - pressed, 100.0 / 60.0, 0.1);
  EXPECT_EQ(score(1)->Revives(), 1);
  EXPECT_EQ(score(1)->Points(), 1100);
}

// A bystander's counter runs at its own local speed and may finish first;
// the reviver is paid all the same, and a second reviver is turned away.
TEST_F(ReviveTest, ReviverIsPaidWhenAFasterBystanderFinishesTheCount) {
  begin(3);
  ASSERT_FALSE(HasFatalFailure());
  Inputs::shared(ctx(2)).swiftHands = true;
  // The bystander is placed before the knock-down so that it is beside the body too; otherwise its
  // refused key press would prove nothing about a second reviver.
  standNextTo(2, 0);
  downNextTo(1);
  ASSERT_FALSE(HasFatalFailure());
  holdRevive(1, true);
  step(3);
  holdRevive(2, true);  // too late: client 1 revives
  step(3);
  EXPECT_FALSE(Inputs::shared(ctx(2)).localPlayerReviving);
  EXPECT_FALSE(revive(2, 0)->thisClientRevives);
  const double pressed = match->gameTime();
  ASSERT_TRUE(runUntil([&] { return !health(0)->Downed(); }, 6.0));
  // The reviver's own count would need 5 s and the bystander's about 1.67 s, so a limit of 2.5 s
  // tells the two apart.
  EXPECT_LT(match->gameTime() - pressed, 2.5) << "the bystander's faster count decides";
  runFor(1.5);  // the points stream to the others
  EXPECT_EQ(score(1)->Revives(), 1);
  EXPECT_EQ(score(1)->Points(), 1100);
  EXPECT_EQ(score(2)->Revives(), 0);
  EXPECT_EQ(score(2)->Points(), 1000);
  EXPECT_FALSE(Inputs::shared(ctx(1)).localPlayerReviving);
}

TEST_F(ReviveTest, ABystanderWalkingAwayDoesNotCancelTheRevive) {
  begin(3);
  ASSERT_FALSE(HasFatalFailure());
  standNextTo(2, 0);
  downNextTo(1);
  ASSERT_FALSE(HasFatalFailure());
  holdRevive(1, true);
  const double pressed = match->gameTime();
  runFor(1.0);
  place(2, Lab::spawn[3] + engine::Vec3{0, 0, 10});
  runFor(1.0);
  // Confirms that the bystander really left the range on its own client, which is the event that
  // must not end the revive.
  EXPECT_FALSE(playerOn(2, 0)->getComponentInChildren<NetworkPlayerState>()->localPlayerInRange);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(revive(i, 0)->GettingRevived()) << "client " << i;
  ASSERT_TRUE(runUntil([&] { return !health(0)->Downed(); }, 4.0));
  // Still 5 s from the press: the bystander's leaving neither paused nor reset the count.
  EXPECT_NEAR(match->gameTime() - pressed, 5.0, 0.15);
}

TEST_F(ReviveTest, TheReviverWalkingAwayStopsTheRevive) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  downNextTo(1);
  ASSERT_FALSE(HasFatalFailure());
  holdRevive(1, true);
  runFor(1.0);
  place(1, Lab::spawn[3] + engine::Vec3{0, 0, 10});
  runFor(0.5);
  // The test does not release the key; moving out of range alone has to end the revive on both
  // clients and leave the input without a target.
  EXPECT_FALSE(Inputs::shared(ctx(1)).localPlayerReviving);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(revive(i, 0)->GettingRevived()) << "client " << i;
  EXPECT_EQ(ReviveInput::shared(ctx(1)).reviveHeld, false);
  EXPECT_EQ(playerOn(1, 1)->getComponentInChildren<ReviveInput>()->reviving(), nullptr);
}

TEST_F(ReviveTest, TheDownedPlayerLeavingTheRoomFreesTheReviver) {
  begin(3);
  ASSERT_FALSE(HasFatalFailure());
  // Client 2 goes down next to client 1; the master (client 0) stays.
  standNextTo(1, 2);
  knockDown(2);
  holdRevive(1, true);
  runFor(1.0);
  ASSERT_TRUE(Inputs::shared(ctx(1)).localPlayerReviving);
  // Removing the highest index keeps clients 0 and 1 at their numbers for the checks below.
  match->removeClient(2);
  runFor(1.0);
  EXPECT_FALSE(Inputs::shared(ctx(1)).localPlayerReviving) << "frozen next to a player who left";
  EXPECT_EQ(score(1)->Revives(), 0);
}

TEST_F(ReviveTest, ANewMasterRevivesEveryDownedPlayer) {
  begin(3);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(match->master(), &client(0));
  knockDown(1);
  knockDown(2);
  // Two seconds bring the bleed-out to only about 6, so both players are still there to be
  // revived.
  runFor(2.0);
  ASSERT_TRUE(health(1)->Downed());
  match->removeClient(0);  // the master leaves; the former clients 1 and 2 are now 0 and 1
  // Nobody holds a revive key here, so only the change of master can bring the two back up.
  ASSERT_TRUE(runUntil([&] { return !health(0)->Downed() && !health(1)->Downed(); }, 2.0));
  runFor(0.5);
  EXPECT_TRUE(standing(0, 2));
  EXPECT_TRUE(standing(1, 2));
  EXPECT_EQ(health(0)->currentHealth, 115.f);
}

TEST_F(ReviveTest, DownedCallsFromAnotherClientAreDropped) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  engine::CapturedLog log1(ctx(1).log());
  // Sent through client 1's copy of client 0's player, so the sender does not own the view. The
  // target includes the sender, whose own copy must refuse the call as well.
  playerOn(1, 0)->getComponent<net::NetworkView>()->call("NPD", net::RpcTarget::All);
  runFor(0.5);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(revive(i, 0)->bleedingOut) << "client " << i;
  EXPECT_TRUE(standing(0, 2));
  EXPECT_TRUE(log1.containsPart("remote call NPD on view"));
  EXPECT_TRUE(log1.containsPart("refused: not from the view's owner"));
}

// Revives and bleed-outs come from any client, so each copy checks them
// against what it sees: no revive from a player far from the body, no
// finished revive nobody started, no bleed-out before the counter ran out.
TEST_F(ReviveTest, ReviveAndBleedOutCallsNoHonestClientSendsAreRefused) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  ownPlayer(1)->transform().setPosition({30, 1, 30});  // far from client 0's player
  runFor(0.5);
  knockDown(0);
  // One second of bleeding gives about 3 points, so a bleed-out call is clearly too early in the
  // cases below.
  runFor(1.0);
  engine::CapturedLog log0(ctx(0).log());
  auto* forger = playerOn(1, 0)->getComponent<net::NetworkView>();
  struct Case {
    const char* method;
    std::vector<net::Value> args;
    const char* reason;
  };
  const std::vector<Case> cases{
      {"NRP", {true}, "the reviver is not a standing player beside the body"},
      {"NPR", {}, "nobody is reviving this player"},
      {"NPB", {}, "the player's bleed-out has not run out"},
  };
  // A refused call must leave the player down and untouched on both clients, so every case starts
  // from the same state as the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    forger->rpc(c.method, net::RpcTarget::All, c.args);
    runFor(0.3);
    for (int i = 0; i < 2; ++i) {
      ASSERT_NE(playerOn(i, 0), nullptr) << "client " << i;
      EXPECT_TRUE(revive(i, 0)->bleedingOut) << "client " << i;
      EXPECT_FALSE(revive(i, 0)->gettingRevived) << "client " << i;
    }
    EXPECT_TRUE(health(0)->Downed());
    // Read from client 0's log, because the downed player's own client must refuse the call and
    // give the reason.
    EXPECT_TRUE(log0.containsPart(std::string("remote call ") + c.method + " on view"));
    EXPECT_TRUE(log0.containsPart(c.reason));
  }
}

// On a change of master only the downed players are revived: nobody sends
// a revive for a standing player, so no copy refuses one.
TEST_F(ReviveTest, AMasterChangeRevivesOnlyTheDowned) {
  begin(3);
  ASSERT_FALSE(HasFatalFailure());
  knockDown(1);
  runFor(1.0);
  // The logs are named for the numbers the clients have after the removal: former clients 1 and 2
  // become 0 and 1.
  engine::CapturedLog log0(ctx(1).log()), log1(ctx(2).log());
  match->removeClient(0);
  ASSERT_TRUE(runUntil([&] { return !health(0)->Downed(); }, 2.0));
  runFor(0.5);
  EXPECT_TRUE(standing(0, 2));
  EXPECT_TRUE(standing(1, 2));
  for (auto* log : {&log0, &log1}) EXPECT_FALSE(log->containsPart("refused")) << "a call no client should send";
}

TEST_F(ReviveTest, TheMatchEndRemovesEveryPlayer) {
  begin(2);
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 2; ++i) RobotController::CurrentRound(ctx(i), 1);
  knockDown(0);
  knockDown(1);
  // The 4 s limit is far below the 33 s of a bleed-out, so the players can only have gone because
  // the match ended with everyone down.
  ASSERT_TRUE(runUntil([&] { return !playerOn(0, 0) && !playerOn(1, 1); }, 4.0));
  runFor(0.5);  // the removals reach the other client
  // Counts a client's own player and its copies, so a copy left behind on either side fails the
  // test.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(playerObjects(i), 0);
}

}  // namespace
}  // namespace bh::test
