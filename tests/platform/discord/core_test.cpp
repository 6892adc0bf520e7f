// The Discord core against a fake client on a real Unix socket, both ends
// driven on this thread with a hand-run clock.
#include "platform/discord/core.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "platform/engine/captured_log.h"
#include "platform/engine/log.h"
#include "tests/platform/discord/fake_discord.h"

namespace bh::discord {
namespace {

using test::FakeDiscord;
using test::TempFolder;
using Json = nlohmann::json;

// Sets a numeric client id along with the times, because creation refuses an empty one. The id is
// not empty, so makeCore() keeps it.
CoreOptions withTimes(double retrySeconds, double handshakeSeconds = 5) {
  CoreOptions o;
  o.clientId = "1";
  o.retrySeconds = retrySeconds;
  o.handshakeSeconds = handshakeSeconds;
  return o;
}

// Sets every field that the first test compares in the published JSON, so an omitted or misnamed
// key shows up there.
Activity fullActivity() {
  Activity a;
  a.details = "Surviving the Horde";
  a.state = "TestLab | Wave 3 | 7 Left | Kills 12 | Points 2450";
  a.startTimestamp = 1700000000;
  a.largeImageKey = "splash";
  a.largeImageText = "BOLTHAVEN";
  a.partyId = "BHV_14.3.9.120";
  a.partySize = 1;
  a.partyMax = 4;
  a.joinSecret = "14.3.9.120";
  return a;
}

// Gives each test its own socket folder, log and clock. The clock starts at 0 and moves only in
// pump(), so retry and timeout tests need no real waiting. `captured` is built from `log` and must
// stay declared after it, since members are constructed in order of declaration.
class DiscordCoreTest : public ::testing::Test {
 protected:
  // Fills in just what the caller left empty. Limiting the socket paths to the test's own folder
  // keeps a Discord client running on the machine out of the test. A failed creation is reported
  // but still returns null.
  std::unique_ptr<Core> makeCore(CoreOptions options = {}) {
    if (options.clientId.empty()) options.clientId = "1234567890123456789";
    if (options.socketPaths.empty()) options.socketPaths = socketPathsIn({folder.path().string()});
    options.pid = 4242;
    std::string error;
    auto core = Core::create(options, log, &error);
    EXPECT_TRUE(core) << error;
    return core;
  }
  // `frames` passes of both ends, 1/60 s apart.
  void pump(Core& core, FakeDiscord* peer, int frames = 3) {
    // The peer is polled on both sides of the core's turn. The second poll accepts a new
    // connection and answers what the core has just written, so the reply is waiting when the core
    // runs in the next pass.
    for (int i = 0; i < frames; ++i) {
      if (peer) peer->poll();
      core.runCallbacks(now);
      if (peer) peer->poll();
      now += 1.0 / 60.0;
    }
  }
  // Steps the clock in whole frames until at least `seconds` have gone by, so it can overshoot by
  // up to one frame: 0.2 s takes about 12 passes.
  void advance(Core& core, FakeDiscord* peer, double seconds) {
    const double end = now + seconds;
    while (now < end) pump(core, peer, 1);
  }

  TempFolder folder;
  engine::Log log{"discord-test"};
  engine::CapturedLog captured{log};
  double now = 0;
};

TEST_F(DiscordCoreTest, HandshakeThenActivityWithEveryField) {
  // Found the way a game finds a real client: through XDG_RUNTIME_DIR.
  ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
  // Index 3 makes the peer listen on discord-ipc-3, so the search has to go on past the absent
  // sockets 0 to 2.
  FakeDiscord peer(folder.path(), 3);
  // Built by hand, because makeCore() would fill in the socket paths and the environment variable
  // would play no part.
  CoreOptions options;
  options.clientId = "1234567890123456789";
  options.pid = 4242;
  auto core = Core::create(options, log);
  ASSERT_TRUE(core);

  std::optional<Result> outcome;
  pump(*core, &peer);
  ASSERT_TRUE(core->ready());
  EXPECT_EQ(peer.clientId, "1234567890123456789");
  EXPECT_EQ(peer.received.at(0)["body"], Json::parse(R"({"v":1,"client_id":"1234567890123456789"})"));
  EXPECT_TRUE(peer.subscribedToJoin);
  EXPECT_EQ(core->userName(), "tester");

  core->updateActivity(fullActivity(), [&](Result r) { outcome = r; });
  pump(*core, &peer);
  ASSERT_EQ(peer.activities.size(), 1u);
  EXPECT_EQ(peer.setActivityArgs[0]["pid"], 4242);
  // Whole objects are compared, so a surplus key fails the test just as a missing one does.
  EXPECT_EQ(peer.activities[0], Json::parse(R"({
      "details": "Surviving the Horde",
      "state": "TestLab | Wave 3 | 7 Left | Kills 12 | Points 2450",
      "timestamps": {"start": 1700000000},
      "assets": {"large_image": "splash", "large_text": "BOLTHAVEN"},
      "party": {"id": "BHV_14.3.9.120", "size": [1, 4]},
      "secrets": {"join": "14.3.9.120"}})"));
  EXPECT_EQ(outcome, Result::Ok);

  // Every command carries a nonce of its own.
  std::set<std::string> nonces;
  for (const Json& m : peer.received)
    if (m["op"] == 1) nonces.insert(m["body"]["nonce"].get<std::string>());
  // Two commands were sent as opcode 1, the join subscription and the activity. A reused nonce
  // would collapse in the set and leave one. The handshake is opcode 0 and is left out.
  EXPECT_EQ(nonces.size(), 2u);

  // Quitting says goodbye, so the client clears the presence at once.
  core.reset();
  // The goodbye frame is still in the socket buffer after the core is gone; this poll reads it,
  // and the peer closes its end in response.
  peer.poll();
  EXPECT_EQ(peer.received.back()["op"], 2);
  EXPECT_FALSE(peer.hasClient());
}

TEST_F(DiscordCoreTest, ActivityWithoutPartyLeavesPartyAndSecretOut) {
  FakeDiscord peer(folder.path());
  auto core = makeCore();
  pump(*core, &peer);
  Activity menu;
  menu.details = "In Main Menu";
  menu.state = "Preparing for battle";
  menu.startTimestamp = 5;
  core->updateActivity(menu);
  pump(*core, &peer);
  ASSERT_EQ(peer.activities.size(), 1u);
  EXPECT_FALSE(peer.activities[0].contains("party"));
  EXPECT_FALSE(peer.activities[0].contains("secrets"));
  // An end time that was never set must be missing from the message, not sent as 0.
  EXPECT_FALSE(peer.activities[0]["timestamps"].contains("end"));
}

TEST_F(DiscordCoreTest, WithoutAClientNothingBlocksOneLineAndALaterClientIsFound) {
  auto core = makeCore();
  std::vector<Result> outcomes;
  core->updateActivity(fullActivity(), [&](Result r) { outcomes.push_back(r); });
  advance(*core, nullptr, 9.5);  // about 570 frames, none of them waits
  // The callback gets its answer once, although the activity itself is kept and published when a
  // client appears.
  EXPECT_EQ(outcomes, std::vector<Result>{Result::NotRunning});
  EXPECT_EQ(captured.texts().size(), 1u) << "one line for the missing client, none per frame or attempt";
  EXPECT_FALSE(core->connected());

  // The client starts; the next attempt (10 s after the first) finds it and
  // gets the activity the game last asked for.
  FakeDiscord peer(folder.path());
  // The first attempt was at 0, so the next is due at 10 s. This step brings the clock to about
  // 9.7 s and the one below to about 10.2 s.
  advance(*core, &peer, 0.2);
  EXPECT_EQ(peer.accepted(), 0) << "no attempt before 10 s";
  advance(*core, &peer, 0.5);
  ASSERT_TRUE(core->ready());
  ASSERT_EQ(peer.activities.size(), 1u);
  EXPECT_EQ(peer.activities[0]["state"], fullActivity().state);
}

TEST_F(DiscordCoreTest, ClientClosingMidGameReconnectsAndRepublishes) {
  FakeDiscord peer(folder.path());
  auto core = makeCore();
  pump(*core, &peer);
  core->updateActivity(fullActivity());
  pump(*core, &peer);
  ASSERT_EQ(peer.activities.size(), 1u);

  // The client drops the connection while an update is on its way.
  std::optional<Result> outcome;
  Activity next = fullActivity();
  next.state = "TestLab | Wave 3 | 6 Left | Kills 13 | Points 2550";
  // Closes the connection but not the listening socket, so the core can connect again further
  // down.
  peer.closeClient();
  core->updateActivity(next, [&](Result r) { outcome = r; });  // the write meets a closed socket: no SIGPIPE
  // The peer is left out of these passes, so it cannot accept a new connection before the loss has
  // been checked.
  pump(*core, nullptr, 2);
  EXPECT_EQ(outcome, Result::Disconnected);
  EXPECT_FALSE(core->connected());
  EXPECT_TRUE(captured.containsPart("connection to the client lost"));

  // A connection that was working is retried within about a second, far sooner than the 10 s wait
  // for a client that was never found.
  advance(*core, &peer, 1.2);
  ASSERT_TRUE(core->ready());
  EXPECT_EQ(peer.accepted(), 2);
  ASSERT_EQ(peer.activities.size(), 2u);
  // What is published again is the update that failed, not the last one the client had confirmed.
  EXPECT_EQ(peer.activities[1]["state"], next.state);
}

TEST_F(DiscordCoreTest, FramesSplitOverManyReadsAndJoinedInOne) {
  FakeDiscord peer(folder.path());
  // With the peer silent after the handshake, the test supplies the READY frame itself and decides
  // how its bytes are cut.
  peer.answerHandshake = false;
  auto core = makeCore();
  pump(*core, &peer);
  ASSERT_TRUE(peer.hasClient());

  std::vector<std::string> joins;
  engine::Subscription sub = core->onActivityJoin.subscribe([&](const std::string& s) { joins.push_back(s); });
  const std::string ready = FakeDiscord::frameBytes(
      1, R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1,"user":{"username":"split"}},"nonce":null})");
  const std::string join =
      FakeDiscord::frameBytes(1, R"({"cmd":"DISPATCH","evt":"ACTIVITY_JOIN","data":{"secret":"9.5.7.42"}})");
  const std::string bytes = ready + join + join;
  // One byte per pass: the header itself arrives in pieces.
  for (char c : bytes) {
    peer.sendRaw(std::string(1, c));
    // The core has to keep a partial header or body from one call to the next. `now` stays the
    // same throughout, so the handshake timeout cannot interfere.
    core->runCallbacks(now);
  }
  EXPECT_TRUE(core->ready());
  EXPECT_EQ(core->userName(), "split");
  EXPECT_EQ(joins, (std::vector<std::string>{"9.5.7.42", "9.5.7.42"}));

  // Two frames in one write.
  peer.sendRaw(join + join);
  core->runCallbacks(now);
  // Both frames must come out of the single runCallbacks() above: 2 joins from before plus 2 make
  // 4. Stopping after the first frame would give 3.
  EXPECT_EQ(joins.size(), 4u);
  EXPECT_TRUE(captured.count(engine::LogLevel::Warning) == 0 && captured.count(engine::LogLevel::Error) == 0);
}

TEST_F(DiscordCoreTest, MalformedMessagesAreSkippedWithALine) {
  FakeDiscord peer(folder.path());
  auto core = makeCore();
  pump(*core, &peer);
  std::vector<std::string> joins;
  engine::Subscription sub = core->onActivityJoin.subscribe([&](const std::string& s) { joins.push_back(s); });
  // The bodies fail at different depths: text that is not JSON, JSON that is not an object, and
  // join events whose secret is a number or absent. The frame headers are correct, so the reader
  // can find the next message.
  for (const std::string& body : {std::string("{not json"), std::string("[1,2]"), std::string("\"text\""),
                                 std::string(R"({"cmd":"DISPATCH","evt":"ACTIVITY_JOIN","data":{"secret":7}})"),
                                 std::string(R"({"cmd":"DISPATCH","evt":"ACTIVITY_JOIN"})"), std::string("\xff\xfe")})
    peer.sendFrame(1, body);
  peer.sendJoin("after");
  pump(*core, &peer);
  EXPECT_TRUE(core->ready()) << "framing is intact, so the connection stays";
  EXPECT_EQ(joins, std::vector<std::string>{"after"});
  // Six bad bodies, one warning for each; the valid join after them adds none.
  EXPECT_EQ(captured.count(engine::LogLevel::Warning), 6u);
}

TEST_F(DiscordCoreTest, BrokenFramingDropsTheConnectionAndReconnectsLater) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string hugeHeader = FakeDiscord::frameBytes(1, "");
  // Bytes 4 to 7 hold the length, lowest byte first. Setting the lower three to FF gives
  // 0x00FFFFFF, or 16777215. The core must refuse it from the header alone, since no body follows.
  hugeHeader[4] = hugeHeader[5] = hugeHeader[6] = '\xff';  // a length of 16 MB, never sent
  const Case cases[] = {
      {"oversize length", hugeHeader},
      {"unknown opcode", FakeDiscord::frameBytes(99, "{}")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new peer for each case listens on the same path, which works because the previous one
    // removed its socket file when it was destroyed at the end of the loop body.
    FakeDiscord peer(folder.path());
    auto core = makeCore(withTimes(2));
    pump(*core, &peer);
    ASSERT_TRUE(core->ready());
    // Drops the lines logged while connecting, so the count below covers the bad frame alone.
    captured.clear();
    peer.sendRaw(c.bytes);
    pump(*core, &peer);
    EXPECT_FALSE(core->connected());
    EXPECT_EQ(captured.count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(captured.containsPart("bad frame from the client"));
    // Just over the 2 s retry time given to withTimes() above.
    advance(*core, &peer, 2.1);
    EXPECT_TRUE(core->ready());
    EXPECT_EQ(peer.accepted(), 2);
  }
}

TEST_F(DiscordCoreTest, RefusedUpdateAndPing) {
  FakeDiscord peer(folder.path());
  peer.refuseActivities = true;
  auto core = makeCore();
  pump(*core, &peer);
  std::optional<Result> outcome;
  core->updateActivity(fullActivity(), [&](Result r) { outcome = r; });
  pump(*core, &peer);
  EXPECT_EQ(outcome, Result::Rejected);
  // The line carries both the command and the client's own message, here the fake's "nope".
  EXPECT_TRUE(captured.contains(engine::LogLevel::Warning, "Discord: the client refused SET_ACTIVITY: nope"));

  // Opcode 3 is a ping. The core must send its body back unchanged as opcode 4, which the peer
  // counts.
  peer.sendFrame(3, R"({"n":17})");
  pump(*core, &peer);
  EXPECT_EQ(peer.pongs, 1);
  EXPECT_EQ(peer.lastPongBody, R"({"n":17})");
}

TEST_F(DiscordCoreTest, UnansweredHandshakeAndClientCloseAreRetriedOnTheSlowClock) {
  FakeDiscord peer(folder.path());
  peer.answerHandshake = false;
  auto core = makeCore(withTimes(10, 5));
  advance(*core, &peer, 5.1);
  EXPECT_FALSE(core->connected());
  advance(*core, &peer, 9.0);
  // The unanswered handshake is dropped at 5 s and the 10 s wait starts from there, so the next
  // attempt is due at about 15 s. The clock is now near 14.1 s, and the next step takes it to 15.2
  // s. A wait counted from the first attempt would already have shown a second connection.
  EXPECT_EQ(peer.accepted(), 1);
  advance(*core, &peer, 1.1);
  EXPECT_EQ(peer.accepted(), 2);

  // A close frame (a bad client id, say) before READY: no fast reconnect loop.
  peer.sendFrame(2, R"({"code":4000,"message":"Invalid Client ID"})");
  pump(*core, &peer);
  EXPECT_FALSE(core->connected());
  // Half of the 10 s retry time: long enough to expose a quick reconnect, too short for the
  // regular one.
  advance(*core, &peer, 5);
  EXPECT_EQ(peer.accepted(), 2);
}

TEST(DiscordCoreCreate, ClientIdMustBeANumberAndDefaultNeedsAClient) {
  engine::Log log("discord-test");
  std::string error;
  // Covers an empty id, letters, a trailing letter, a sign and 21 digits, which is more than an
  // unsigned 64-bit number can hold.
  for (const char* bad : {"", "abc", "12a", "-5", "123456789012345678901"}) {
    CoreOptions options;
    options.clientId = bad;
    EXPECT_FALSE(Core::create(options, log, &error)) << bad;
    EXPECT_NE(error.find("not a number"), std::string::npos);
  }
  TempFolder empty;
  CoreOptions options;
  options.clientId = "1";
  // With this flag a missing client makes creation itself fail, whereas the fixture's cores are
  // created without one and keep trying.
  options.flags = CreateFlags::Default;
  options.socketPaths = socketPathsIn({empty.path().string()});
  EXPECT_FALSE(Core::create(options, log, &error));
  EXPECT_EQ(error, "no Discord client is running");
}

TEST(DiscordSocketPaths, EveryFolderWithSnapAndFlatpakInOrder) {
  ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  ::setenv("TMPDIR", "/tmp/", 1);
  const std::vector<std::string> paths = defaultSocketPaths();
  ASSERT_EQ(paths.size(), 60u);  // two folders (TMPDIR is /tmp), three sub-folders, ten sockets
  // The socket number changes fastest, then the sub-folder, then the folder: a new sub-folder
  // starts every 10 entries and a new folder every 30.
  EXPECT_EQ(paths[0], "/run/user/1000/discord-ipc-0");
  EXPECT_EQ(paths[9], "/run/user/1000/discord-ipc-9");
  EXPECT_EQ(paths[10], "/run/user/1000/snap.discord/discord-ipc-0");
  EXPECT_EQ(paths[20], "/run/user/1000/app/com.discordapp.Discord/discord-ipc-0");
  EXPECT_EQ(paths[30], "/tmp/discord-ipc-0");
  // A folder too long for a socket address gives no paths rather than a cut one.
  EXPECT_TRUE(socketPathsIn({std::string(120, 'x')}).empty());
}

}  // namespace
}  // namespace bh::discord
