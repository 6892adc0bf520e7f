// The client library through the engine: several game contexts in one
// process against a real server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>

#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "server/server.h"

namespace bh::net {
namespace {

using engine::GameContext;
using engine::GameObject;

// What a networked test object saw.
struct Probe : engine::Component {
  NetworkView* view = nullptr;
  // Taken inside onCreate, so it proves that ownership is already known when a component is
  // created and not filled in later.
  bool mineAtCreate = false;
  std::vector<int32_t> weapons;   // NPCW arguments
  // Filled by the untyped handler, so it also counts calls whose arguments the typed handler
  // turned away.
  std::vector<int32_t> senders;
  // Stays true only while each call was on time; a single bad one makes it false for good.
  bool ranInFrame = true;
  glm::vec3 streamed{0.f};
  // The full history of x values, in the order they were applied. The ordering test needs it,
  // because the latest value alone cannot show a step back.
  std::vector<float> streamedX;
  engine::Subscription a, b, c;
  void onCreate() override {
    view = getComponent<NetworkView>();
    mineAtCreate = view->isMine();
    a = view->onRpcTyped<int32_t>("NPCW", [this](int32_t w) { weapons.push_back(w); });
    // A second handler on the same method. It accepts any arguments, which lets a test tell
    // "arrived but refused by type" from "never arrived".
    b = view->onRpc("NPCW", [this](const RpcCall& call) {
      senders.push_back(call.sender);
      // Calls from others must run inside a frame. The sender's own copy is exempt, because it
      // runs at once, wherever the test made the call.
      ranInFrame = ranInFrame && (context().inFrame() || call.sender == Network::of(context()).localActor());
    });
    // Writes one vector, and the reader below takes exactly one. The two must change together, or
    // the reader runs out of data or misreads it.
    c = view->writeState().subscribe([this](StreamWriter& w) { w.write(transform().position()); });
    d = view->readState().subscribe([this](StreamReader& r) {
      streamed = r.readVec3();
      streamedX.push_back(streamed.x);
    });
  }
  engine::Subscription d;
};

// Remote calls declared with who may send them and their argument rules.
struct Gate : engine::Component {
  std::vector<std::string> accepted;  // "<method> from <sender>"
  std::vector<engine::Subscription> subs;
  void onCreate() override {
    NetworkView* view = getComponent<NetworkView>();
    // Builds a handler that ignores its typed arguments, so one lambda serves all three
    // signatures. The name is captured as a pointer, which is fine for the string literals passed
    // here because they outlive the component.
    auto note = [this](const char* what) {
      return [this, what](const RpcCall& call, const auto&...) { accepted.push_back(std::string(what) + " from " + std::to_string(call.sender)); };
    };
    // Each declaration pairs a permitted sender with argument rules. A rule applies to the
    // argument in its place, and A gives one for its vector but none for its bool.
    subs.push_back(view->onRpcFromOwner<int32_t>("O", note("O"), rpc::atLeast(1)));
    subs.push_back(view->onRpcFromMaster<float>("M", note("M"), rpc::finite()));
    subs.push_back(view->onRpcFromAnyone<glm::vec3, bool>("A", note("A"), rpc::finiteVec3()));
  }
};

// One player with a game context of its own, so several can run side by side in a process. The
// constructor only prepares things; connecting is left to the test.
class Client {
 public:
  explicit Client(std::string name, uint16_t port) : context(name), captured(context.log()) {
    context.log().setEcho(false);
    // Objects are made on other clients by template name, so each client registers the same
    // templates before it joins.
    context.templates().add("Gate", [](GameObject& root) { root.addComponent<Gate>(); });
    context.templates().add("Player", [](GameObject& root) { root.addComponent<Probe>(); });
    context.templates().add("Robot", [](GameObject& root) { root.addComponent<Probe>(); });
    context.scenes().setBuilder(2, [](GameContext& c) { c.createObject("TestLabMarker"); });
    ConnectSettings s;
    s.port = port;
    net().setConnectSettings(s);
    net().setNickname(name);
    // These handlers capture this, so a Client must stay at one address for as long as it lives.
    subs.push_back(net().joinedRoom.subscribe([this] { joined = true; }));
    subs.push_back(net().masterSwitched.subscribe([this](const PlayerState& p) { newMaster = p.actor; }));
    subs.push_back(net().roomPropertiesUpdated.subscribe([this](const Properties& changed) {
      // Replaces the keys of the previous notification, so a test sees the latest change only.
      changedKeys.clear();
      for (const auto& [k, v] : changed) changedKeys.push_back(k);
      // Adds one for a notification outside a frame and nothing for one inside.
      eventsOutsideFrame += !context.inFrame();
    }));
    subs.push_back(net().disconnected.subscribe([this](DisconnectCause c) { cause = c; }));
  }
  Network& net() { return Network::of(context); }
  Probe* probe(const std::string& name) {
    GameObject* o = context.scenes().find(name);
    return o ? o->getComponent<Probe>() : nullptr;
  }
  std::vector<Probe*> probes() { return context.scenes().findObjectsOfType<Probe>(); }

  // The order of these members matters. captured is built from the context's log, so the context
  // must come first, and subs, declared later, is destroyed before the context whose events it
  // listens to.
  GameContext context;
  engine::CapturedLog captured;
  std::vector<engine::Subscription> subs;
  bool joined = false;
  int32_t newMaster = 0;
  std::vector<std::string> changedKeys;
  int eventsOutsideFrame = 0;
  DisconnectCause cause = DisconnectCause::None;
};

class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server::ServerConfig c;
    // Port 0 lets the system pick a free port, so test runs do not collide. client() asks the
    // started server for the real number.
    c.port = 0;
    c.logLevel = server::LogLevel::Warning;
    c.countersIntervalSeconds = 0;
    server = std::make_unique<server::Server>(c);
    std::string error;
    ASSERT_TRUE(server->start(error)) << error;
  }
  Client& client(const std::string& name) {
    clients.push_back(std::make_unique<Client>(name, server->port()));
    // The reference stays valid when more clients join, because the vector moves only the pointers
    // and not the clients.
    return *clients.back();
  }
  // Drives the whole world from one thread: each round polls the server, then runs one frame on
  // every client. Game time advances by 1/60 s a round whatever the clock says, while the limit is
  // in real seconds. The condition is tested after each round, and false means the time ran out.
  bool until(const std::function<bool()>& done, double seconds = 3) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      server->poll(1);
      for (auto& c : clients) c->context.frame(1.f / 60.f);
      if (done()) return true;
    }
    return false;
  }
  // Connects, creates or joins "room".
  Client& inRoom(const std::string& name, bool create) {
    Client& c = client(name);
    c.net().connectUsingSettings("1.0");
    // Creating or joining needs a ready connection, so the steps wait for each other. The first
    // client in each test creates the room and thereby becomes its master.
    EXPECT_TRUE(until([&] { return c.net().isConnectedAndReady(); }));
    if (create) c.net().createRoom("room", RoomOptions{});
    else c.net().joinRoom("room");
    EXPECT_TRUE(until([&] { return c.net().inRoom(); }));
    return c;
  }
  // The condition is never true, so this runs for the full time and its false result means
  // nothing. Tests use it to give an unwanted message the chance to arrive.
  void settle(double s = 0.2) { until([] { return false; }, s); }

  std::unique_ptr<server::Server> server;
  std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(NetworkTest, ARemoteCallRunsAtOnceOnTheSenderAndOnceOnEachOtherClient) {
  Client& a = inRoom("a", true);
  Client& b = inRoom("b", false);
  Client& c = inRoom("c", false);
  GameObject* mine = a.net().instantiate("Player", {1, 0, 0}, engine::identityRotation());
  ASSERT_NE(mine, nullptr);
  Probe* own = mine->getComponent<Probe>();
  ASSERT_TRUE(own->mineAtCreate);
  // Both other clients must have their copy before the call is made, since a copy is what receives
  // it.
  ASSERT_TRUE(until([&] { return b.probes().size() == 1 && c.probes().size() == 1; }));
  EXPECT_FALSE(b.probes()[0]->mineAtCreate);
  EXPECT_EQ(b.probes()[0]->view->ownerActor(), a.net().localActor());

  own->view->call("NPCW", RpcTarget::All, int32_t{4});
  // No round has run since the call, so this can only be the local run, not an answer from the
  // server.
  EXPECT_EQ(own->weapons, std::vector<int32_t>{4});  // before any frame
  ASSERT_TRUE(until([&] { return b.probes()[0]->weapons.size() == 1 && c.probes()[0]->weapons.size() == 1; }));
  // Gives a copy echoed by the server time to show up; it would raise the sender's count to 2.
  settle();
  EXPECT_EQ(own->weapons.size(), 1u);
  EXPECT_EQ(b.probes()[0]->weapons, std::vector<int32_t>{4});
  EXPECT_EQ(c.probes()[0]->senders, std::vector<int32_t>{a.net().localActor()});
  EXPECT_TRUE(b.probes()[0]->ranInFrame);
  // Wrong argument types never reach the typed handler.
  own->view->call("NPCW", RpcTarget::Others, std::string("four"));
  // Two senders prove that the call with the text argument did arrive. Only then does the
  // unchanged weapon count say anything.
  ASSERT_TRUE(until([&] { return b.probes()[0]->senders.size() == 2; }));
  EXPECT_EQ(b.probes()[0]->weapons.size(), 1u);
}

// Each call runs only from the sender its declaration names and with
// arguments its rules accept; everything else is refused with one line
// naming the call, the view, the sender and the reason.
TEST_F(NetworkTest, DeclaredSendersAndArgumentRulesRefuseEverythingElse) {
  Client& a = inRoom("a", true);  // the master
  Client& b = inRoom("b", false);  // owns the gate
  Client& c = inRoom("c", false);
  b.net().instantiate("Gate", {}, engine::identityRotation());
  auto gateOn = [](Client& x) {
    auto gates = x.context.scenes().findObjectsOfType<Gate>();
    return gates.empty() ? nullptr : gates[0];
  };
  // b built the gate itself, so only the other two need to be waited for.
  ASSERT_TRUE(until([&] { return gateOn(a) && gateOn(c); }));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Client* from;
    std::string method;
    std::vector<Value> args;
    std::string outcome;  // what the master's log says, or "" when accepted
    Client* logOn = nullptr;  // where the refusal is logged, when not on the master
  };
  // Each rule has an accepted call next to a refused one that differs in one respect, such as b
  // sending O with 1 and then with 0. That ties the refusal to the rule under test.
  const std::vector<Case> cases{
      {&b, "O", {int32_t{1}}, ""},
      {&c, "O", {int32_t{1}}, "refused: not from the view's owner"},
      {&b, "O", {int32_t{0}}, "refused: argument 1 must be at least 1"},
      {&b, "O", {std::string("one")}, "refused: unexpected arguments (wants int32)"},
      {&a, "M", {1.5f}, ""},
      {&b, "M", {1.5f}, "refused: not from the master client"},
      {&a, "M", {nan}, "refused: argument 1 must be finite"},
      {&c, "A", {glm::vec3(1, 2, 3), true}, ""},
      // The wire carries no such float: the sender's own copy refuses it.
      {&c, "A", {glm::vec3(1, nan, 3), true}, "refused: argument 1 must be finite", &c},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.method + " from " + k.from->context.name());
    Client& logger = k.logOn ? *k.logOn : a;
    // Clears earlier refusals, since a line left by a previous case could satisfy this one.
    logger.captured.clear();
    Gate* master = gateOn(a);
    const size_t before = master->accepted.size();
    // The call starts from the sender's own copy of the gate and takes a plain list of values, so
    // nothing checks their types at compile time. With target All the sender's copy runs it too,
    // which is where the last case is refused.
    gateOn(*k.from)->getComponent<NetworkView>()->rpc(k.method, RpcTarget::All, k.args);
    // A fixed wait, because a refused call produces no event on the master to wait for.
    settle(0.1);
    const int32_t sender = k.from->net().localActor();
    const int32_t view = master->getComponent<NetworkView>()->viewId();
    if (k.outcome.empty()) {
      ASSERT_EQ(master->accepted.size(), before + 1);
      EXPECT_EQ(master->accepted.back(), k.method + " from " + std::to_string(sender));
    } else {
      EXPECT_EQ(master->accepted.size(), before);
      // The full line is rebuilt with the real view and actor numbers, so a refusal that blames
      // the wrong sender or view does not pass.
      const std::string line = "remote call " + k.method + " on view " + std::to_string(view) + " from actor " +
                               std::to_string(sender) + " " + k.outcome;
      EXPECT_TRUE(logger.captured.containsPart(line)) << line;
    }
  }
}

// A template only the room may own, made by a client as its own object, is
// not built by the others; the master's room object is.
TEST_F(NetworkTest, ARoomOnlyTemplateMadeByAClientAsItsOwnIsRefused) {
  Client& a = inRoom("a", true);
  Client& b = inRoom("b", false);
  Client& c = inRoom("c", false);
  // Each client is told separately, because the refusal is made and logged by the clients that
  // receive the object.
  for (Client* x : {&a, &b, &c}) x->net().requireRoomOwned("Robot");
  b.net().instantiate("Robot", {}, engine::identityRotation());
  // A fixed wait, as the expected result is that nothing appears.
  settle(0.3);
  EXPECT_TRUE(a.probes().empty());
  EXPECT_TRUE(c.probes().empty());
  EXPECT_TRUE(c.captured.containsPart("network object 'Robot'"));
  EXPECT_TRUE(c.captured.containsPart("refused: only the room owns it"));
  // The counterpart: the same template from the master as a room object is built, so the rule
  // looks at the owner and does not block the template.
  a.net().instantiateRoomObject("Robot", {}, engine::identityRotation());
  EXPECT_TRUE(until([&] { return c.probes().size() == 1; }));
}

TEST_F(NetworkTest, ALateJoinerLoadsTheRoomsSceneThenGetsItsObjects) {
  Client& a = inRoom("a", true);
  a.net().loadScene(2);
  // The load does not take effect on the call itself. Waiting here makes sure the robot is created
  // in scene 2 and not in the scene being left.
  ASSERT_TRUE(until([&] { return a.context.scenes().activeScene().buildIndex == 2; }));
  GameObject* robot = a.net().instantiateRoomObject("Robot", {5, 0, 5}, engine::identityRotation());
  ASSERT_NE(robot, nullptr);
  // Moved away from where it was created. A joiner that knew only the creation message would see
  // (5, 0, 5), so (7, 0, 7) must come from the stream.
  robot->transform().setPosition({7, 0, 7});
  settle(0.3);  // a few stream writes

  Client& b = inRoom("b", false);
  ASSERT_TRUE(until([&] { return b.context.scenes().activeScene().buildIndex == 2 && b.probes().size() == 1; }));
  EXPECT_NE(b.context.scenes().find("TestLabMarker"), nullptr);
  Probe* copy = b.probes()[0];
  EXPECT_TRUE(copy->view->isRoomObject());
  EXPECT_FALSE(copy->view->isMine());
  EXPECT_TRUE(robot->getComponent<NetworkView>()->isMine());
  // The last streamed state came with it.
  ASSERT_TRUE(until([&] { return copy->streamed == glm::vec3(7, 0, 7); }));
}

// The lobby's start reaches the others as a remote call before the room's
// load does, so they load the map on their own first; what the map creates
// as it loads must still reach everybody.
TEST_F(NetworkTest, AClientThatLoadsAheadOfTheRoomStillSharesWhatTheNewSceneCreates) {
  Client& a = inRoom("a", true);
  Client& b = inRoom("b", false);
  // The builder creates a player during the load on both clients. Each contributes one, so both
  // must end up with two.
  for (Client* c : {&a, &b})
    c->context.scenes().setBuilder(3, [](GameContext& g) {
      g.createObject("YfelCorpMarker");
      Network::of(g).instantiate("Player", {}, engine::identityRotation());  // as the match set-up does
    });
  a.net().loadScene(2);
  ASSERT_TRUE(until([&] { return b.context.scenes().activeScene().buildIndex == 2; }));
  settle();

  // b is not the master, so this load moves only b. The player it creates belongs to a scene the
  // room has not reached yet.
  b.net().loadScene(3);  // the call came first: b is ahead of the room
  EXPECT_TRUE(b.net().session().awaitingRoomScene());
  // Leaves b ahead for a while, so its player is announced well before the room changes scene and
  // not by luck at the same moment.
  settle(0.3);
  a.net().loadScene(3);
  // Both directions are checked: a must receive the player b made too early, and b must keep it
  // when the room catches up.
  ASSERT_TRUE(until([&] { return a.probes().size() == 2 && b.probes().size() == 2; }))
      << "a sees " << a.probes().size() << ", b sees " << b.probes().size();
  EXPECT_FALSE(b.net().session().awaitingRoomScene());
  for (Probe* p : b.probes()) EXPECT_GT(p->view->viewId(), 0) << "every copy got its id from the server";
  EXPECT_EQ(server->counters().dropped, 0u);
}

TEST_F(NetworkTest, TheRoomObjectStaysWhenItsCreatorLeavesAndTheNewMasterControlsIt) {
  Client& a = inRoom("a", true);
  Client& b = inRoom("b", false);
  a.net().instantiateRoomObject("Robot", {}, engine::identityRotation());
  a.net().instantiate("Player", {}, engine::identityRotation());
  // One room object and one player object. After a leaves, only the first may remain, so the count
  // falls from 2 to 1.
  ASSERT_TRUE(until([&] { return b.probes().size() == 2; }));
  a.net().leaveRoom();
  // The change of master and the removal of the player are separate effects, so the test waits for
  // both.
  ASSERT_TRUE(until([&] { return b.newMaster == b.net().localActor() && b.probes().size() == 1; }));
  Probe* robot = b.probes()[0];
  EXPECT_TRUE(robot->view->isRoomObject());
  EXPECT_TRUE(robot->view->isMine());
  EXPECT_TRUE(b.net().isMasterClient());
  // The leaver's own copies are gone too.
  ASSERT_TRUE(until([&] { return a.probes().empty(); }));
}

TEST_F(NetworkTest, StateUpdatesThatArriveLateAreDroppedSoStateNeverGoesBack) {
  Client& a = inRoom("a", true);
  Client& b = inRoom("b", false);
  GameObject* mine = a.net().instantiate("Player", {}, engine::identityRotation());
  ASSERT_TRUE(until([&] { return b.probes().size() == 1; }));
  FaultSettings shuffle;
  shuffle.jitterMs = 40;
  shuffle.reorderPercent = 30;
  shuffle.duplicatePercent = 20;
  // The faults are set on b, the receiving side, so a's stream reaches it late, out of order and
  // sometimes twice.
  b.net().session().transport()->setFaults(shuffle);
  float x = 0;
  // The owner moves steadily; its stream goes out ten times a second.
  ASSERT_TRUE(until([&] {
    // x grows each round, so a later update always carries a larger x and the values themselves
    // show the order of sending. At ten updates a second, 40 of them take about 4 s of game time,
    // or 240 rounds.
    mine->transform().setPosition({x += 1.f, 0, 0});
    return b.probes()[0]->streamedX.size() >= 40;
  }, 15));
  const auto& seen = b.probes()[0]->streamedX;
  // The comparison is strict, so it catches a repeated update as well as an older one.
  for (size_t i = 1; i < seen.size(); ++i) ASSERT_LT(seen[i - 1], seen[i]) << "update " << i << " went back or repeated";
  // Proves that duplicates really were injected; without it the test could pass on a connection
  // that had no faults.
  EXPECT_GT(b.net().session().transport()->stats().faultDuplicated, 0u);
}

TEST_F(NetworkTest, ANewMasterTakesOverTheStreamsOfRoomObjects) {
  Client& a = inRoom("a", true);
  Client& b = inRoom("b", false);
  Client& c = inRoom("c", false);
  a.net().setSendRate(50);  // many updates, so their numbers run far ahead of the next master's
  GameObject* robot = a.net().instantiateRoomObject("Robot", {1, 0, 0}, engine::identityRotation());
  ASSERT_TRUE(until([&] { return c.probes().size() == 1 && b.probes().size() == 1; }));
  // Sixty updates put a's sequence numbers far above the handful that b sends below.
  ASSERT_TRUE(until([&] { return c.probes()[0]->streamedX.size() >= 60; }, 5));
  (void)robot;
  a.net().leaveRoom();
  ASSERT_TRUE(until([&] { return b.net().isMasterClient() && c.newMaster == b.net().localActor(); }));
  b.probes()[0]->transform().setPosition({100, 0, 0});
  // A third of a game second: the new master sends its first few updates only.
  for (int i = 0; i < 20; ++i) {
    // 20 frames of 1/60 s make a third of a second, about three updates at b's rate, which was not
    // raised. until() would not do here: b would keep sending until its numbers passed a's, and
    // the test would succeed even if c had dropped the first updates.
    server->poll(1);
    for (auto& cl : clients) cl->context.frame(1.f / 60.f);
  }
  // Let them arrive without sending more.
  bool moved = false;
  for (int i = 0; i < 300 && !moved; ++i) {
    server->poll(1);
    // Only c runs frames now, so b sends nothing new while the server passes on what is under way.
    c.context.frame(1.f / 60.f);
    moved = c.probes()[0]->streamed.x == 100.f;
  }
  EXPECT_TRUE(moved) << "the new master's first updates were taken for stale ones";
}

TEST_F(NetworkTest, NotificationsArriveInsideTheFrameWithTheChangedKeys) {
  Client& a = inRoom("a", true);
  Client& b = inRoom("b", false);
  // Set as state then round but expected as round then state, because the changed keys are listed
  // in key order.
  a.net().setRoomProperties({{"state", std::string("in game")}, {"round", 1}});
  // The client that made the change is notified as well, so both are waited for.
  ASSERT_TRUE(until([&] { return b.changedKeys.size() == 2 && a.changedKeys.size() == 2; }));
  EXPECT_EQ(b.changedKeys, (std::vector<std::string>{"round", "state"}));
  EXPECT_EQ(a.eventsOutsideFrame + b.eventsOutsideFrame, 0);
  EXPECT_EQ(getText(b.net().room()->properties, "state"), "in game");
}

TEST_F(NetworkTest, StoppingTheServerIsReportedWithItsCause) {
  Client& a = inRoom("a", true);
  server->stop("maintenance");
  // until() goes on polling the stopped server, which gives the goodbye time to reach the client.
  ASSERT_TRUE(until([&] { return a.cause != DisconnectCause::None; }, 5));
  // The client must learn the specific cause and not merely that the connection ended, and it must
  // also have left the room.
  EXPECT_EQ(a.cause, DisconnectCause::ServerShutdown);
  EXPECT_FALSE(a.net().inRoom());
}

}  // namespace
}  // namespace bh::net
