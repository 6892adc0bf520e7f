// Three bolthaven-server processes sharing one room directory in a real
// redis-server: each lobby lists every process's rooms, joins are redirected
// to the process that hosts the room (with a signed seat reservation the
// client library carries over by itself), a killed process's rooms vanish,
// and a lost Redis leaves the hosted rooms playing while joins to other
// processes are refused with their cause.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/game/component_catalog.h"
#include "app/game/game_client.h"
#include "app/game/room_join.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/store/scratch_dir.h"
#include "bolthaven/version.h"
#include "server/seat_reservation.h"
#include "tests/app/child_process.h"
#include "tests/app/free_udp_port.h"
#include "tests/app/shipped_game_content.h"
#include "tests/server/harness.h"

namespace bh::game {
namespace {

namespace fs = std::filesystem;
using test::Bot;

// Runs three server processes, "a", "b" and "c", against one Redis process and watches through
// bots what players on each of them see. SetUp() writes the shared reservation key, starts Redis
// and then the servers, because each server gets the key file and the Redis port on its command
// line. Bots advance only inside until(), and the later fixture with full game clients has its own
// loop that drives bots and clients together. The reservation tests build tokens with the same key
// and hand them straight to "c". Where no Redis binary is found, this function returns an empty
// path and the tests are skipped.
std::string redisServerBinary() {
  for (const char* p : {"/usr/bin/redis-server", "/usr/local/bin/redis-server", "/usr/sbin/redis-server"})
    if (fs::exists(p)) return p;
  return {};
}

// One bolthaven-server process with its address and directory id.
struct Process {
  std::unique_ptr<test::ChildProcess> child;
  uint16_t port = 0;
  // Read from the server's log by startProcess(); reservation tokens are made out to it.
  std::string id;
  std::string address() const { return "127.0.0.1:" + std::to_string(port); }
};

class SharedDirectory : public ::testing::Test {
 protected:
  // Passed to the servers as --directory-ttl and used again as the base of the deadline in the
  // killed-process test, so the two stay in step.
  static constexpr int kTtlMs = 1500;

  // A skip leaves before anything is started. TearDown() still runs then, and copes with an empty
  // process map and a null Redis pointer.
  void SetUp() override {
    redisBinary_ = redisServerBinary();
    if (redisBinary_.empty()) GTEST_SKIP() << "redis-server is not installed (./setup installs it); skipped";
    keyFile_ = scratch_.path() / "reservation.key";
    {
      // The inner block closes the stream, so the key is on disk before a server reads it.
      std::ofstream key(keyFile_, std::ios::binary);
      // The same bytes as in testKey(), with no line break at the end; a change here must be made
      // there too, or the tokens of the tests no longer match the servers' key.
      key << "a test key of at least thirty-two bytes, never a real one";
    }
    // Replaces the file's mode, so group and others have no access to the key.
    fs::permissions(keyFile_, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(startRedis());
    for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(startProcess(name));
  }
  // The reverse of the start: bots, then servers, then the Redis they use.
  void TearDown() override {
    bots_.clear();
    for (auto& [name, p] : processes_) p.child.reset();
    redis_.reset();
  }

  // Also used to bring Redis back in the middle of a test. The port is kept from the first run,
  // because the running servers were given it in --directory. Saving is turned off in both forms,
  // so a restarted Redis comes up empty.
  bool startRedis() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!redisPort_) redisPort_ = test::freeTcpPort();
      // Each try logs to its own numbered file, so the wait below cannot be satisfied by the ready
      // line of an earlier run. Without daemonizing, the child stays the Redis process itself, the
      // one that stop() has to end.
      redis_ = std::make_unique<test::ChildProcess>(
          redisBinary_,
          std::vector<std::string>{"--port", std::to_string(redisPort_), "--bind", "127.0.0.1", "--save", "",
                                   "--appendonly", "no", "--daemonize", "no"},
          scratch_.path() / ("redis-" + std::to_string(++redisRuns_) + ".log"));
      if (redis_->started() && redis_->waitForOutput("Ready to accept connections", 10.0)) return true;
      redisPort_ = 0;  // taken meanwhile: another
    }
    ADD_FAILURE() << "redis-server did not start: " << redis_->output();
    return false;
  }

  // Counts as started only when the log shows both that players can reach the process and the id
  // it goes by in the directory.
  bool startProcess(const std::string& name) {
    Process& p = processes_[name];
    for (int attempt = 0; attempt < 3; ++attempt) {
      // Set before the arguments are built, since p.address() puts this port into
      // --public-address.
      p.port = test::freeUdpPort();
      p.child = std::make_unique<test::ChildProcess>(
          BH_SERVER_BINARY,
          std::vector<std::string>{"--port", std::to_string(p.port), "--bind", "127.0.0.1", "--counters-interval", "0",
                                   "--log-level", "info", "--peer-timeout", "5000", "--drain-timeout", "0",
                                   "--directory", "redis://127.0.0.1:" + std::to_string(redisPort_),
                                   "--public-address", p.address(), "--reservation-key-file", keyFile_.string(),
                                   "--directory-ttl", std::to_string(kTtlMs)},
          scratch_.path() / ("server-" + name + ".log"));
      if (p.child->started() && p.child->waitForOutput("players reach it at", 10.0)) {
        std::smatch m;
        // A named copy, because the match holds iterators into the string it searched and m[1] is
        // read after the search.
        const std::string out = p.child->output();
        if (std::regex_search(out, m, std::regex("as process (\\S+),"))) p.id = m[1];
        return !p.id.empty();
      }
    }
    ADD_FAILURE() << "server " << name << " did not start: " << p.child->output();
    return false;
  }
  Process& process(const std::string& name) { return processes_.at(name); }

  // Connects to the named process but does not enter the lobby. The version matters beyond the
  // connection: it is part of the scope a reservation is made for.
  Bot& bot(const std::string& name, const std::string& server, const std::string& version = "1.0") {
    bots_.push_back(std::make_unique<Bot>(name));
    Bot& b = *bots_.back();
    net::ConnectSettings s;
    s.port = process(server).port;
    EXPECT_TRUE(b.session.connect(s, version)) << b.session.error();
    EXPECT_TRUE(until([&] { return b.session.isConnectedAndReady(); })) << name << " did not connect to " << server;
    return b;
  }
  // Adds the lobby to bot(), for tests that read the room list or join from there.
  Bot& lobbyBot(const std::string& name, const std::string& server, const std::string& version = "1.0") {
    Bot& b = bot(name, server, version);
    b.session.joinLobby();
    EXPECT_TRUE(until([&] { return b.session.inLobby(); })) << name << " did not reach the lobby";
    return b;
  }
  // The returned bot sits in its room and keeps it alive: it stays in bots_ until TearDown() even
  // when the caller ignores the reference.
  Bot& roomCreator(const std::string& name, const std::string& server, const std::string& room, int maxPlayers = 4,
                   const std::string& version = "1.0") {
    Bot& b = lobbyBot(name, server, version);
    net::RoomOptions o;
    o.maxPlayers = maxPlayers;
    EXPECT_TRUE(b.session.createRoom(room, o));
    EXPECT_TRUE(until([&] { return b.session.inRoom(); })) << name << " did not create " << room;
    return b;
  }

  // Polls every bot until `done` holds or `seconds` pass (real time: the
  // servers are other processes).
  bool until(const std::function<bool()>& done, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Every bot is polled, not just the one waited for, since rooms depend on the other players'
      // sessions staying responsive too.
      for (auto& b : bots_) b->session.poll(0);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  static bool lists(const Bot& b, const std::string& room) {
    for (const auto& r : b.session.roomList())
      if (r.name == room) return true;
    return false;
  }

  // First member, so destroyed last: the processes below keep their logs and key file in it.
  store::ScratchDir scratch_{"shared-directory-test"};
  std::string redisBinary_;
  fs::path keyFile_;
  // 0 means that no port is chosen yet.
  uint16_t redisPort_ = 0;
  int redisRuns_ = 0;
  std::unique_ptr<test::ChildProcess> redis_;
  // A map keeps its elements in place, so a Process& stays valid while others are added.
  std::map<std::string, Process> processes_;
  std::vector<std::unique_ptr<Bot>> bots_;
};

TEST_F(SharedDirectory, ALobbyListsAndCountsTheRoomsOfEveryProcess) {
  roomCreator("bea", "b", "on-b");
  roomCreator("cid", "c", "on-c");
  Bot& viewer = lobbyBot("ann", "a");
  // The player count takes in the viewer: "bea" and "cid" in their rooms and "ann" in the lobby of
  // A make three.
  ASSERT_TRUE(until([&] {
    return lists(viewer, "on-b") && lists(viewer, "on-c") && viewer.session.roomCount() == 2 &&
           viewer.session.playersOnline() == 3;
  })) << "rooms " << viewer.session.roomList().size() << ", count " << viewer.session.roomCount() << ", players "
      << viewer.session.playersOnline();
  // A name is claimed once over every process.
  Bot& rival = lobbyBot("rik", "a");
  // The name is in use on C while the request goes to A, so A can refuse it only through the
  // shared directory.
  rival.session.createRoom("on-c", net::RoomOptions{});
  ASSERT_TRUE(until([&] { return rival.has("createfailed"); }));
  EXPECT_EQ(rival.lastFailure, net::RoomFailure::NameTaken);
}

TEST_F(SharedDirectory, JoinsThroughOneProcessLandInTheRoomOnAnother) {
  Bot& host = roomCreator("cid", "c", "arena");
  Bot& byName = lobbyBot("ann", "a");
  ASSERT_TRUE(until([&] { return lists(byName, "arena"); }));
  ASSERT_TRUE(byName.session.joinRoom("arena"));
  ASSERT_TRUE(until([&] { return byName.session.inRoom(); })) << process("a").child->output();
  // The bot connected to A and did nothing but join; the address shows that its session moved to C
  // by itself.
  EXPECT_EQ(byName.session.serverAddress(), process("c").address());
  EXPECT_EQ(byName.session.room()->name, "arena");
  EXPECT_EQ(byName.session.room()->players.size(), 2u);
  // The room's first player sees the newcomer like any other.
  ASSERT_TRUE(until([&] { return host.has("entered:ann"); }));

  Bot& byChance = lobbyBot("bob", "a");
  // Waits until A counts the room, so the random join has one to find.
  ASSERT_TRUE(until([&] { return byChance.session.roomCount() == 1; }));
  ASSERT_TRUE(byChance.session.joinRandomRoom());
  ASSERT_TRUE(until([&] { return byChance.session.inRoom(); }));
  EXPECT_EQ(byChance.session.serverAddress(), process("c").address());
  EXPECT_EQ(byChance.session.room()->players.size(), 3u);
  // Nobody saw a disconnection on the way.
  EXPECT_FALSE(byName.disconnected || byChance.disconnected);
}

TEST_F(SharedDirectory, AFullRoomOnAnotherProcessRefusesLikeALocalOne) {
  // Two seats with the creator in one of them: a single seat is left for the two bots that ask
  // through A and B.
  roomCreator("cid", "c", "duo", 2);
  Bot& first = lobbyBot("ann", "a");
  Bot& second = lobbyBot("bob", "b");
  ASSERT_TRUE(until([&] { return lists(first, "duo") && lists(second, "duo"); }));
  // Both ask at once for the last seat: the seat is held for one of them.
  first.session.joinRoom("duo");
  second.session.joinRoom("duo");
  // Each bot must have its own answer, in or refused, before the two are compared.
  ASSERT_TRUE(until([&] {
    return (first.session.inRoom() || first.has("joinfailed")) && (second.session.inRoom() || second.has("joinfailed"));
  }));
  // Exactly one got in: the check fails both when the two are seated and when neither is.
  EXPECT_NE(first.session.inRoom(), second.session.inRoom());
  const Bot& loser = first.session.inRoom() ? second : first;
  EXPECT_EQ(loser.lastFailure, net::RoomFailure::Full);
  EXPECT_TRUE(loser.session.inLobby());
}

TEST_F(SharedDirectory, AKilledProcessTakesOnlyItsOwnRoomsAway) {
  Bot& onB = roomCreator("bea", "b", "stays");
  roomCreator("cid", "c", "goes");
  Bot& viewer = lobbyBot("ann", "a");
  ASSERT_TRUE(until([&] { return lists(viewer, "stays") && lists(viewer, "goes"); }));
  process("c").child->killNow();
  // Taken right after the kill, so the time measured below does not include the setup.
  const auto killed = std::chrono::steady_clock::now();
  // Within the directory's lifetime of a silent process, and the lobby's refresh.
  ASSERT_TRUE(until([&] { return !lists(viewer, "goes"); }, kTtlMs / 1000.0 + 3.0));
  // The room has up to 1.5 + 3.0 = 4.5 seconds to vanish and must last at least 0.5. The lower
  // bound is under the 1.5 second lifetime because that runs from the last sign of life, which may
  // lie some time before the kill.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
  EXPECT_GE(seconds, 0.5) << "gone before the process could have been judged silent";
  EXPECT_TRUE(lists(viewer, "stays"));
  EXPECT_TRUE(onB.session.inRoom());
  // The count is a value of its own beside the list, so it gets its own wait to fall from 2 to 1.
  ASSERT_TRUE(until([&] { return viewer.session.roomCount() == 1; }));
}

TEST_F(SharedDirectory, WithoutRedisHostedRoomsPlayOnAndOtherProcessesAreRefused) {
  Bot& host = roomCreator("cid", "c", "arena");
  // The guest connects to C itself, so its seat in the room does not depend on another process.
  Bot& guest = lobbyBot("ann", "c");
  guest.session.joinRoom("arena");
  ASSERT_TRUE(until([&] { return guest.session.inRoom(); }));
  Bot& outsider = lobbyBot("bob", "a");
  ASSERT_TRUE(until([&] { return lists(outsider, "arena"); }));

  redis_->stop();
  // The lobby of A forgets the other processes' rooms once it notices.
  ASSERT_TRUE(until([&] { return !lists(outsider, "arena"); }, 5));
  outsider.session.joinRoom("arena");
  ASSERT_TRUE(until([&] { return outsider.has("joinfailed"); }));
  EXPECT_EQ(outsider.lastFailure, net::RoomFailure::DirectoryUnavailable);
  outsider.session.createRoom("new", net::RoomOptions{});
  ASSERT_TRUE(until([&] { return outsider.has("createfailed"); }));
  EXPECT_EQ(outsider.lastFailure, net::RoomFailure::DirectoryUnavailable);
  // Both refusals leave the bot in the lobby, from where it joins again once Redis is back.
  EXPECT_TRUE(outsider.session.inLobby());
  EXPECT_NE(process("a").child->output().find("room directory"), std::string::npos);

  // The room on C plays on: properties and calls still reach its players.
  ASSERT_TRUE(host.session.setRoomProperties({{"round", net::Value(int32_t(3))}}));
  // Seeing the change at the guest shows that C still relays between its players, not merely that
  // their connections are open.
  ASSERT_TRUE(until([&] { return !guest.roomChanges.empty(); }));
  EXPECT_TRUE(host.session.inRoom() && guest.session.inRoom());

  // Redis back: A lists the room again and sends players there.
  ASSERT_TRUE(startRedis());
  // Redis came back empty, so the room can be listed again only after C has entered it anew. That
  // takes longer than a plain refresh, hence 8 seconds.
  ASSERT_TRUE(until([&] { return lists(outsider, "arena"); }, 8)) << process("a").child->output();
  outsider.session.joinRoom("arena");
  ASSERT_TRUE(until([&] { return outsider.session.inRoom(); }));
  // The creator, the guest from before the outage and the outsider.
  EXPECT_EQ(outsider.session.room()->players.size(), 3u);
  EXPECT_NE(process("a").child->output().find("room directory reachable again"), std::string::npos);
}

struct ForgedCase {
  const char* name;
  // A function rather than ready bytes: the cases are built when the tests are registered, before
  // any process has an id, and the expiry has to count from the moment the test runs.
  std::function<std::vector<uint8_t>(const std::string& processC, const std::string& processB)> token;
};

class SharedDirectoryReservations : public SharedDirectory, public ::testing::WithParamInterface<ForgedCase> {};

TEST_P(SharedDirectoryReservations, AForgedOrExpiredReservationIsRefused) {
  Bot& host = roomCreator("cid", "c", "arena");
  // Connected to C, the process that hosts the room, so an accepted token would seat this bot at
  // once.
  Bot& intruder = lobbyBot("eve", "c");
  const auto token = GetParam().token(process("c").id, process("b").id);
  // Sends the message by hand, in place of the one the client library sends after a redirect.
  ASSERT_TRUE(intruder.session.sendRaw(net::msg::JoinReserved{token}));
  ASSERT_TRUE(until([&] { return intruder.has("joinfailed"); }));
  EXPECT_EQ(intruder.lastFailure, net::RoomFailure::ReservationRefused);
  EXPECT_FALSE(intruder.session.inRoom());
  // Only the creator is left in the room: the refused token took no seat.
  EXPECT_EQ(host.session.room()->players.size(), 1u);
}

// Must give the same key as the file written in SetUp(). Otherwise the cases meant to fail for
// their time, process or version would be refused for their signature instead.
server::ReservationKey testKey() {
  const std::string text = "a test key of at least thirty-two bytes, never a real one";
  return server::ReservationKey::fromBytes(std::vector<uint8_t>(text.begin(), text.end()));
}
// Ends in the version the bots connect with by default; the "AnotherGameVersion" case differs from
// it only there.
const std::string kScope = "9:bolthaven/1.0";

INSTANTIATE_TEST_SUITE_P(
    Tokens, SharedDirectoryReservations,
    ::testing::Values(
        ForgedCase{"Garbage", [](const std::string&, const std::string&) { return std::vector<uint8_t>(90, 7); }},
        ForgedCase{"OtherKey",
                   [](const std::string& c, const std::string&) {
                     const std::string other = "another key that no server of the service was given";
                     // Right process, scope, room and time, so the key is all that can get it
                     // refused.
                     return server::makeReservation(server::ReservationKey::fromBytes({other.begin(), other.end()}),
                                                    c, kScope, "arena", server::unixMillis(), 10000);
                   }},
        ForgedCase{"Expired",
                   [](const std::string& c, const std::string&) {
                     // Made out 20 seconds ago for 10 seconds, so it ran out 10 seconds before it
                     // is shown.
                     return server::makeReservation(testKey(), c, kScope, "arena", server::unixMillis() - 20000, 10000);
                   }},
        ForgedCase{"ForAnotherProcess",
                   [](const std::string&, const std::string& b) {
                     // A token that B could take, shown to C.
                     return server::makeReservation(testKey(), b, kScope, "arena", server::unixMillis(), 10000);
                   }},
        ForgedCase{"AnotherGameVersion",
                   [](const std::string& c, const std::string&) {
                     return server::makeReservation(testKey(), c, "9:bolthaven/2.0", "arena", server::unixMillis(), 10000);
                   }},
        ForgedCase{"TamperedRoom",
                   [](const std::string& c, const std::string&) {
                     auto t = server::makeReservation(testKey(), c, kScope, "arenb", server::unixMillis(), 10000);
                     // The index is 30: the room name begins at 26 and its fifth letter lies 4
                     // further on. The sum follows the token's layout, so a change to the fields
                     // before the name must be carried over here.
                     t[1 + 8 + 16 + 1 + 4] = 'a';  // "arenb" -> "arena", the signature left as it was
                     return t;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SharedDirectory, AReservationIsGoodOnce) {
  roomCreator("cid", "c", "arena");
  // One token for both bots, with 10 seconds to live, so the second use comes while it should
  // still be in date.
  const auto token = server::makeReservation(testKey(), process("c").id, kScope, "arena", server::unixMillis(), 10000);
  Bot& first = lobbyBot("ann", "c");
  ASSERT_TRUE(first.session.sendRaw(net::msg::JoinReserved{token}));
  ASSERT_TRUE(until([&] { return first.session.inRoom(); }));
  // The room has four seats and two are taken, so a refusal here cannot be for lack of space.
  Bot& replay = lobbyBot("eve", "c");
  ASSERT_TRUE(replay.session.sendRaw(net::msg::JoinReserved{token}));
  ASSERT_TRUE(until([&] { return replay.has("joinfailed"); }));
  EXPECT_EQ(replay.lastFailure, net::RoomFailure::ReservationRefused);
}

// Game clients through A and B meet in a room that lives on C and play.
class SharedDirectoryMatch : public SharedDirectory {
 protected:
  // The game content is loaded once and shared by the tests of this suite; clients are made from
  // it, so it is released only after the last test has cleared its players.
  static void SetUpTestSuite() { game_ = std::make_unique<ShippedGameContent>(); }
  static void TearDownTestSuite() { game_.reset(); }
  void TearDown() override {
    // Clients go before the base class stops the servers they are connected to.
    players_.clear();
    SharedDirectory::TearDown();
  }
  struct Player {
    std::unique_ptr<GameClient> client;
    // Refers to the client, so it is declared after it and destroyed before it.
    std::unique_ptr<RoomJoin> join;
  };
  // A game client; making one takes a while (content, stores), so it is
  // made before the rooms whose players must not fall silent meanwhile.
  Player& makePlayer() {
    // The join stays null until arrive(); runUntil() allows for that and gives such a client its
    // frames all the same.
    auto p = std::make_unique<Player>();
    ClientOptions o;
    o.name = "player" + std::to_string(players_.size() + 1);
    o.seed = 11 + players_.size();
    p->client = std::make_unique<GameClient>(game_->content, game_->registry, o);
    p->client->context().log().setEcho(false);
    players_.push_back(std::move(p));
    return *players_.back();
  }
  // Connects it to a process and has it join the room "TestLab" there.
  void arrive(Player& p, const std::string& server) {
    net::ConnectSettings settings;
    settings.port = process(server).port;
    EXPECT_TRUE(p.client->connect(settings));
    RoomJoinOptions join;
    join.roomName = "TestLab";
    join.mapIndex = p.client->context().scenes().scene("TestLab")->buildIndex;
    join.joinExisting = true;
    p.join = std::make_unique<RoomJoin>(*p.client, join);
  }
  // The one loop of this fixture that drives both bots and game clients. The base class's until()
  // polls bots only, so the clients would stand still in it.
  bool runUntil(const std::function<bool()>& pred, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Frames on real time: the servers count real seconds in their flood limits.
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_until(last + std::chrono::milliseconds(16));
      const auto now = std::chrono::steady_clock::now();
      // Caps a frame's step at 0.05 seconds. After a map load of 300 ms the game advances by 50
      // ms, not by one huge step.
      const float dt = std::min(0.05f, std::chrono::duration<float>(now - last).count());
      last = now;
      for (auto& b : bots_) b->session.poll(0);
      for (auto& p : players_) {
        if (p->join) p->join->step();
        p->client->frame(dt);
      }
      if (pred()) return true;
    }
    return false;
  }
  static std::unique_ptr<ShippedGameContent> game_;
  std::vector<std::unique_ptr<Player>> players_;
};

std::unique_ptr<ShippedGameContent> SharedDirectoryMatch::game_;

TEST_F(SharedDirectoryMatch, PlayersThroughTwoProcessesPlayARoomOfAThird) {
  // The room is made on C and left before it has a map; whoever is its
  // master next loads it.
  Player& viaA = makePlayer();
  Player& viaB = makePlayer();
  // Made under the game's own version instead of the bots' default "1.0", so that it is in the
  // scope the game clients look in.
  Bot& maker = roomCreator("maker", "c", "TestLab", 4, bh::kGameVersion);
  arrive(viaA, "a");
  arrive(viaB, "b");
  ASSERT_TRUE(runUntil([&] { return viaA.client->network().inRoom() && viaB.client->network().inRoom(); }, 15))
      << net::toString(viaA.client->network().state()) << " " << viaA.join->error() << " / "
      << net::toString(viaB.client->network().state()) << " " << viaB.join->error();
  // Leaves only when both clients are inside, so the room is never empty and the role of master
  // passes to one of them.
  maker.session.leaveRoom();
  ASSERT_TRUE(runUntil(
      [&] {
        // Two players means the maker is gone and the clients see each other; the scene name shows
        // that the map is loaded on both sides.
        for (auto* p : {&viaA, &viaB})
          if (!p->join->playing() || p->client->network().players().size() != 2 ||
              p->client->context().scenes().activeScene().name != "TestLab")
            return false;
        return true;
      },
      // Two clients loading the map on one thread: slow on a loaded machine.
      60))
      << viaA.join->error() << " / " << viaB.join->error();
  for (auto* p : {&viaA, &viaB}) {
    // One client came in through A and one through B, yet both must now be connected to C.
    EXPECT_EQ(p->client->network().serverAddress(), process("c").address())
        << "a " << process("a").address() << " b " << process("b").address();
    EXPECT_EQ(p->client->network().room()->name, "TestLab");
  }
  // The match runs: the master starts the first round for both.
  ASSERT_TRUE(runUntil(
      [&] {
        for (auto* p : {&viaA, &viaB}) {
          const auto& props = p->client->network().room()->properties;
          // A missing property, one of another type or a value below 1 all mean that no round has
          // begun yet. The type is checked before std::get, which throws on the wrong alternative.
          auto it = props.find("round");
          if (it == props.end() || !std::holds_alternative<int32_t>(it->second) || std::get<int32_t>(it->second) < 1)
            return false;
        }
        return true;
      },
      25));
  EXPECT_TRUE(viaA.join->playing() && viaB.join->playing());
}

}  // namespace
}  // namespace bh::game
