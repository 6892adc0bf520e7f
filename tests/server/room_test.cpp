// Inside a room: properties, master hand-over, objects, remote calls,
// streams and the synchronised scene load.
#include "tests/server/harness.h"

namespace bh::test {
namespace {

class InRoom : public ServerFixture {
 protected:
  // Each roomBot returns only once its bot is inside, so the order of these calls fixes the actor
  // numbers the tests rely on: 1, 2 and 3.
  void SetUp() override {
    startServer();
    a = &roomBot("alice", "room", true);
    b = &roomBot("bob", "room", false);
    c = &roomBot("carol", "room", false);
    // roomBot waits for the newcomer alone; the earlier players may not have heard of carol yet,
    // and the tests need everyone to know everyone.
    ASSERT_TRUE(until([&] { return a->session.room()->players.size() == 3 && b->session.room()->players.size() == 3; }));
  }
  Bot* a = nullptr;  // actor 1, the master
  Bot* b = nullptr;  // actor 2
  Bot* c = nullptr;  // actor 3
  std::vector<Bot*> all() { return {a, b, c}; }
  // Gives the first object with this path, or null. The pointer leads into the bot's vector and is
  // good only until another object arrives, so read it before pumping again.
  static const msg::ObjectCreated* byPath(const Bot& bot, const std::string& path) {
    for (const auto& o : bot.created)
      if (o.path == path) return &o;
    return nullptr;
  }
};

TEST_F(InRoom, RoomPropertiesReachEveryoneWithTheChangedKeysOnly) {
  a->session.setRoomProperties({{"state", std::string("in game")}, {"timeleft", 14.f}});
  // The writer waits for the server's echo like everybody else, so its own list counts the change
  // too.
  ASSERT_TRUE(until([&] { return a->roomChanges.size() == 1 && b->roomChanges.size() == 1 && c->roomChanges.size() == 1; }));
  // Only "timeleft" is written, going from 14 to 13, so a second change that also held "state"
  // would show the whole set was being sent.
  a->session.setRoomProperties({{"timeleft", 13.f}});
  ASSERT_TRUE(until([&] { return c->roomChanges.size() == 2 && a->roomChanges.size() == 2; }));
  for (Bot* bot : all()) {
    SCOPED_TRACE(bot->name);
    EXPECT_EQ(bot->roomChanges[1].size(), 1u);  // only what changed
    EXPECT_EQ(getFloat(bot->roomChanges[1], "timeleft"), 13.f);
    // Merged into what the room already had.
    EXPECT_EQ(getText(bot->session.room()->properties, "state"), "in game");
    EXPECT_EQ(getFloat(bot->session.room()->properties, "timeleft"), 13.f);
  }
  // A None value removes the key everywhere.
  a->session.setRoomProperties({{"state", std::monostate{}}});
  // The merged copy is checked here, not the change, since the removed key should be gone from the
  // room itself.
  ASSERT_TRUE(until([&] { return !has(c->session.room()->properties, "state"); }));
}

TEST_F(InRoom, PlayerPropertiesReachEveryoneIncludingTheWriter) {
  // Bob is actor 2 and writes his own entry, which needs no master rights.
  b->session.setPlayerProperties(2, {{"ready", true}, {"map", 2}});
  ASSERT_TRUE(until([&] { return a->playerChanges.size() == 1 && b->playerChanges.size() == 1 && c->playerChanges.size() == 1; }));
  for (Bot* bot : all()) {
    SCOPED_TRACE(bot->name);
    EXPECT_EQ(bot->playerChanges[0].first, 2);
    const PlayerState* bob = bot->session.room()->player(2);
    ASSERT_NE(bob, nullptr);
    EXPECT_TRUE(getBool(bob->properties, "ready"));
    EXPECT_EQ(getInt(bob->properties, "map"), 2);
  }
}

TEST_F(InRoom, WritesWithoutTheRightAreRefusedLoggedAndSeenByNobody) {
  // act runs as bob, who is neither the master nor the owner of what he tries to change.
  struct Case {
    const char* what;
    std::function<void()> act;
    Refusal expected;
  };
  const std::vector<Case> cases = {
      {"room property by a non-master", [&] { b->session.setRoomProperties({{"round", 99}}); }, Refusal::NotMaster},
      {"close by a non-master", [&] { b->session.setRoomOpen(false); }, Refusal::NotMaster},
      {"hide by a non-master", [&] { b->session.setRoomVisible(false); }, Refusal::NotMaster},
      {"another player's property", [&] { b->session.setPlayerProperties(3, {{"ready", true}}); }, Refusal::NotYourPlayer},
      {"scene load by a non-master", [&] { b->session.sendRaw(msg::LoadScene{2}); }, Refusal::NotMaster},
      {"room object by a non-master", [&] { b->session.instantiate("Robot", {}, {1, 0, 0, 0}, true); }, Refusal::NotMaster},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Cleared so that the first entry below belongs to this case and not to an earlier one.
    b->refusals.clear();
    k.act();
    ASSERT_TRUE(until([&] { return !b->refusals.empty(); }));
    EXPECT_EQ(b->refusals[0].cause, k.expected);
  }
  // Refusals come back to bob alone, so a change wrongly passed on to the others could still be
  // travelling when the last one arrives.
  settle();
  for (Bot* bot : all()) {
    EXPECT_TRUE(bot->roomChanges.empty()) << bot->name;
    EXPECT_TRUE(bot->playerChanges.empty()) << bot->name;
    EXPECT_TRUE(bot->scenes.empty()) << bot->name;
    EXPECT_TRUE(bot->created.empty()) << bot->name;
  }
  // The close and hide requests leave no entry in the lists above, so the room's open flag is
  // looked at directly.
  EXPECT_TRUE(a->session.room()->open);
  EXPECT_TRUE(logged("refused NotMaster"));
  EXPECT_TRUE(logged("refused NotYourPlayer"));
}

TEST_F(InRoom, TheMasterMayAssignOtherPlayersProperties) {
  // Spawn slots are handed out by the master client.
  a->session.setPlayerProperties(3, {{"sp", 2}});
  // Carol is the one whose entry was written, and she must hear of it although the change came
  // from the master.
  ASSERT_TRUE(until([&] { return c->playerChanges.size() == 1; }));
  EXPECT_EQ(getInt(c->session.room()->player(3)->properties, "sp"), 2);
}

TEST_F(InRoom, WhenTheMasterLeavesTheLowestActorTakesOverAndEveryoneIsTold) {
  a->session.leaveRoom();
  // Actors 2 and 3 remain once alice is gone, so 2 is the lowest and takes over.
  ASSERT_TRUE(until([&] { return b->masterSwitches.size() == 1 && c->masterSwitches.size() == 1; }));
  for (Bot* bot : {b, c}) {
    EXPECT_EQ(bot->masterSwitches[0], 2);
    EXPECT_EQ(bot->session.room()->master, 2);
    EXPECT_EQ(bot->left, std::vector<int32_t>{1});
    EXPECT_EQ(bot->session.room()->players.size(), 2u);
  }
  EXPECT_TRUE(b->session.isMasterClient());
  EXPECT_FALSE(c->session.isMasterClient());
  // The new master's rights follow.
  b->session.setRoomProperties({{"round", 3}});
  ASSERT_TRUE(until([&] { return c->roomChanges.size() == 1; }));
  // A disconnect hands over the same way.
  b->session.disconnect();
  // Counting from the first hand-over, this is carol's second; it names actor 3, herself, as the
  // only player left.
  ASSERT_TRUE(until([&] { return c->masterSwitches.size() == 2; }));
  EXPECT_EQ(c->masterSwitches[1], 3);
  EXPECT_TRUE(c->session.isMasterClient());
}

TEST_F(InRoom, ALateJoinerGetsTheSceneAndLiveObjectsWithOwnersAndLastStateBeforeLaterMessages) {
  a->session.loadScene(2);
  ASSERT_TRUE(until([&] { return b->scenes.size() == 1 && c->scenes.size() == 1; }));
  EXPECT_TRUE(a->scenes.empty());  // the master loaded it itself
  // instantiate returns a request number, not a view id; the id is known only once the object
  // comes back from the server.
  const int32_t reqPlayer = b->session.instantiate("Player", {1, 2, 3}, {1, 0, 0, 0}, false);
  const int32_t reqRobot = a->session.instantiate("Robot", {4, 5, 6}, {1, 0, 0, 0}, true);
  ASSERT_TRUE(until([&] { return c->created.size() == 2 && a->created.size() == 2 && b->created.size() == 2; }));
  int32_t playerView = 0, robotView = 0;
  // Everyone hears of both objects, so the request number is matched together with its creator to
  // be sure of the right one.
  for (const auto& o : b->created)
    if (o.requestId == reqPlayer && o.creator == 2) playerView = o.view;
  for (const auto& o : a->created)
    if (o.requestId == reqRobot && o.creator == 1) robotView = o.view;
  // The ids start at 0, so this also fails when nothing matched.
  ASSERT_GE(playerView, kFirstDynamicViewId);
  ASSERT_GE(robotView, kFirstDynamicViewId);
  b->session.stream(playerView, 7, Bytes{1, 2, 3});
  // Once carol has the stream, the server has handled it, so it can be handed to a later joiner as
  // the object's last state.
  ASSERT_TRUE(until([&] { return !c->streams.empty(); }));

  Bot& late = roomBot("dave", "room", false);
  late.session.setHold(true);  // look at everything in the order it came
  // Sent to the whole room after dave has entered, so he should get it live, behind what he is
  // told about the existing objects.
  a->session.rpc(robotView, "SetTarget", RpcTarget::All, {glm::vec3(1, 0, 0)});
  ASSERT_TRUE(until([&] { return late.session.inRoom(); }));
  late.session.setHold(false);
  ASSERT_TRUE(until([&] { return late.has("rpc:SetTarget"); }));
  EXPECT_EQ(late.session.room()->scene, 2);
  ASSERT_EQ(late.created.size(), 2u);
  const auto* player = byPath(late, "Player");
  const auto* robot = byPath(late, "Robot");
  ASSERT_TRUE(player && robot);
  EXPECT_EQ(player->view, playerView);
  EXPECT_EQ(player->owner, 2);
  EXPECT_EQ(player->position, glm::vec3(1, 2, 3));
  EXPECT_EQ(robot->view, robotView);
  EXPECT_EQ(robot->owner, kRoomOwner);
  // Only the player object was ever streamed, so the robot has no state to pass on. The bytes come
  // through onObjectState, not as a stream.
  ASSERT_EQ(late.states.size(), 1u);
  EXPECT_EQ(late.states[0].first, playerView);
  EXPECT_EQ(late.states[0].second, (Bytes{1, 2, 3}));
  const auto objectAt = std::find(late.events.begin(), late.events.end(), "object:Robot");
  const auto rpcAt = std::find(late.events.begin(), late.events.end(), "rpc:SetTarget");
  // A missing object gives the end position, which also fails this check, so passing means that
  // the object came and came first.
  EXPECT_LT(objectAt, rpcAt);
}

TEST_F(InRoom, APlayersObjectsGoWithItButRoomObjectsStay) {
  // Leaves bob with a refusal only, so carol's count below must stop at two objects and exactly
  // one robot.
  const int32_t reqRobot = b->session.instantiate("Robot", {}, {1, 0, 0, 0}, true);  // refused: not master
  (void)reqRobot;
  a->session.instantiate("Robot", {}, {1, 0, 0, 0}, true);
  a->session.instantiate("Player", {}, {1, 0, 0, 0}, false);
  ASSERT_TRUE(until([&] { return c->created.size() == 2; }));
  const int32_t robot = byPath(*c, "Robot")->view;
  const int32_t player = byPath(*c, "Player")->view;
  a->session.leaveRoom();
  // Both remaining clients must drop the object, and the size of one means the robot was not taken
  // along although alice created it too.
  ASSERT_TRUE(until([&] { return c->destroyed.size() == 1 && b->destroyed.size() == 1; }));
  EXPECT_EQ(c->destroyed[0], player);
  // The robot is still there for a newcomer, now controlled by the new master.
  Bot& late = roomBot("dave", "room", false);
  ASSERT_TRUE(until([&] { return late.created.size() == 1; }));
  EXPECT_EQ(late.created[0].view, robot);
  EXPECT_EQ(late.created[0].owner, kRoomOwner);
  // Bob did not create the robot. His stream is passed on only because he became master, which
  // gives him control of room objects.
  b->session.stream(robot, 1, Bytes{9});
  ASSERT_TRUE(until([&] { return !late.streams.empty(); }));
  EXPECT_EQ(late.streams[0].view, robot);
}

TEST_F(InRoom, OnlyTheOwnerOrForRoomObjectsTheMasterDestroys) {
  b->session.instantiate("Player", {}, {1, 0, 0, 0}, false);
  a->session.instantiate("Robot", {}, {1, 0, 0, 0}, true);
  ASSERT_TRUE(until([&] { return c->created.size() == 2; }));
  const int32_t player = byPath(*c, "Player")->view, robot = byPath(*c, "Robot")->view;
  // Carol owns neither object and is not the master, so both attempts have to fail.
  c->session.destroy(player);
  c->session.destroy(robot);
  ASSERT_TRUE(until([&] { return c->refusals.size() == 2; }));
  EXPECT_EQ(c->refusals[0].cause, Refusal::NotOwner);
  a->session.destroy(player);  // the master has no say over a player's own object
  // Awaited before the permitted calls, so that the destruction counted below cannot be the result
  // of this attempt.
  ASSERT_TRUE(until([&] { return a->refusals.size() == 1; }));
  a->session.destroy(robot);
  b->session.destroy(player);
  ASSERT_TRUE(until([&] { return c->destroyed.size() == 2; }));
  // The two objects are destroyed by different clients, so their order of arrival is not fixed;
  // both sides are compared from low to high.
  std::sort(c->destroyed.begin(), c->destroyed.end());
  EXPECT_EQ(c->destroyed, (std::vector<int32_t>{std::min(robot, player), std::max(robot, player)}));
}

TEST_F(InRoom, RemoteCallsReachEachOtherClientOnceStampedWithTheRealSender) {
  a->session.instantiate("Robot", {}, {1, 0, 0, 0}, true);
  ASSERT_TRUE(until([&] { return b->created.size() == 1 && c->created.size() == 1 && a->created.size() == 1; }));
  const int32_t view = a->created[0].view;
  // All includes the sender, who runs the call locally, so the server passes it on to alice and
  // carol only.
  b->session.rpc(view, "RegisterRobotDamage", RpcTarget::All, {12.5f, true});
  c->session.rpc(view, "ShowDmg", RpcTarget::Others, {});
  c->session.rpc(view, "ToMaster", RpcTarget::MasterClient, {PlayerRef{3}});
  a->session.rpc(view, "MasterToMaster", RpcTarget::MasterClient, {});  // runs locally only
  b->session.rpc(4242, "Lost", RpcTarget::All, {});                     // unknown view: dropped
  // View 7 was never instantiated in this test and yet is accepted, unlike 4242 just above.
  b->session.rpc(7, "OnSceneView", RpcTarget::All, {std::vector<int32_t>{1, 2}});
  // Alice gets four: bob's damage and scene view calls, carol's ShowDmg and ToMaster. Carol gets
  // bob's two and bob only ShowDmg, as nobody receives their own calls back.
  ASSERT_TRUE(until([&] { return a->rpcs.size() == 4 && c->rpcs.size() == 2 && b->rpcs.size() == 1; }));
  // The counts can be reached before a call that should have been dropped turns up, so there is a
  // pause before comparing the names.
  settle();
  // Each sender's calls keep their order; calls of different senders may interleave.
  auto names = [](const Bot* bot) {
    std::vector<std::string> n;
    for (const auto& r : bot->rpcs) n.push_back(r.method + "@" + std::to_string(r.sender));
    std::sort(n.begin(), n.end());
    return n;
  };
  EXPECT_EQ(names(a), (std::vector<std::string>{"OnSceneView@2", "RegisterRobotDamage@2", "ShowDmg@3", "ToMaster@3"}));
  EXPECT_EQ(names(b), (std::vector<std::string>{"ShowDmg@3"}));
  EXPECT_EQ(names(c), (std::vector<std::string>{"OnSceneView@2", "RegisterRobotDamage@2"}));
  for (const auto& r : a->rpcs) {
    if (r.method == "RegisterRobotDamage") {
      // std::get throws on another type, so this checks that the argument kept its type as well as
      // its value.
      EXPECT_EQ(std::get<float>(r.args[0]), 12.5f);
      EXPECT_EQ(std::get<bool>(r.args[1]), true);
    }
    if (r.method == "ToMaster") {
      EXPECT_EQ(std::get<PlayerRef>(r.args[0]).actor, 3);
    }
  }
}

TEST_F(InRoom, ACreatorMayNameItsViewBeforeTheIdArrives) {
  const int32_t req = b->session.instantiate("Player", {}, {1, 0, 0, 0}, false);
  // The negated request number stands in for the view. It is sent without a pump in between, so
  // bob cannot know the real id yet.
  b->session.rpc(-req, "SWC", RpcTarget::All, {std::vector<int32_t>{0, 3, 1}});
  ASSERT_TRUE(until([&] { return c->rpcs.size() == 1 && !c->created.empty(); }));
  // The receivers see the real id and not the negative number, so the server must have translated
  // it on the way.
  EXPECT_EQ(c->rpcs[0].view, c->created[0].view);
  // Nobody else may use that name for it.
  c->session.rpc(-req, "Spoof", RpcTarget::All, {});
  // From carol the same number does not refer to bob's object. One call at alice's end means that
  // only bob's came through.
  settle();
  EXPECT_EQ(a->rpcs.size(), 1u);
}

TEST_F(InRoom, OnlyTheControllerStreamsAView) {
  b->session.instantiate("Player", {}, {1, 0, 0, 0}, false);
  ASSERT_TRUE(until([&] { return c->created.size() == 1 && b->created.size() == 1; }));
  const int32_t view = b->created[0].view;
  // The two payloads differ, so the one that arrives tells whose stream was accepted.
  c->session.stream(view, 1, Bytes{0xEE});
  b->session.stream(view, 2, Bytes{0x01});
  ASSERT_TRUE(until([&] { return a->streams.size() == 1 && c->streams.size() == 1; }));
  // The wait above is satisfied by one stream, so a second, wrongly passed on, gets time to show.
  settle();
  ASSERT_EQ(a->streams.size(), 1u);
  EXPECT_EQ(a->streams[0].payload, Bytes{0x01});
  EXPECT_TRUE(b->streams.empty());  // never back to the sender
}

TEST_F(InRoom, ASceneLoadForgetsTheOldScenesObjectsAndRefusesLateInstantiations) {
  // This robot belongs to the old scene and must go as well, or the newcomer would see two.
  a->session.instantiate("Robot", {}, {1, 0, 0, 0}, true);
  ASSERT_TRUE(until([&] { return b->created.size() == 1; }));
  // b creates something in the old scene just as the master moves on.
  b->session.instantiate("Player", {}, {1, 0, 0, 0}, false);
  // Bob's request and this one use separate connections, so the server may see them in either
  // order. The object is either forgotten with the old scene or refused as too late, and the test
  // accepts both.
  a->session.loadScene(3);
  ASSERT_TRUE(until([&] { return c->scenes.size() == 1; }));
  // Waiting for carol's scene event first makes sure the server has switched, so this one counts
  // for the new scene.
  a->session.instantiate("Robot", {}, {1, 0, 0, 0}, true);  // the new scene's
  settle();
  Bot& late = roomBot("dave", "room", false);
  ASSERT_TRUE(until([&] { return !late.created.empty(); }));
  // The wait above ends at the first object; this leaves time for a leftover from the old scene to
  // appear.
  settle();
  // Whatever b's old-scene Player did, the late joiner sees only the new robot.
  ASSERT_EQ(late.created.size(), 1u);
  EXPECT_EQ(late.created[0].path, "Robot");
  EXPECT_EQ(late.session.room()->scene, 3);
  // The newcomer must agree with the master on the epoch as well as on the scene number.
  EXPECT_EQ(late.session.room()->sceneEpoch, a->session.room()->sceneEpoch);
}

}  // namespace
}  // namespace bh::test
