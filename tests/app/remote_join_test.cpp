// Players on a running bolthaven-server process: the first creates the room
// and loads the map, later ones join it and get its scene; a full or closed
// room and a server that goes away end the join with a clear reason. The
// command line refuses a bad --server with exit code 2.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/store/scratch_dir.h"
#include "tests/app/child_process.h"
#include "tests/app/free_udp_port.h"
#include "tests/app/shipped_game_content.h"

namespace bh::game {
namespace {

// One simulated player. The join is built on *client, and members are destroyed in reverse order
// of declaration, so it goes before the client it works with.
struct Player {
  std::unique_ptr<GameClient> client;
  std::unique_ptr<RoomJoin> join;
  net::Network& net() { return client->network(); }
  std::string sceneName() { return client->context().scenes().activeScene().name; }
};

class RemoteJoin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { game_ = std::make_unique<ShippedGameContent>(); }
  static void TearDownTestSuite() { game_.reset(); }

  void SetUp() override {
    // Another process may take the free port before the server binds it: then try another.
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = test::freeUdpPort();
      ASSERT_NE(port_, 0);
      server_ = std::make_unique<test::ChildProcess>(
          BH_SERVER_BINARY,
          // Software-rendered windowed games on a loaded machine can miss a
          // second of frames while a map loads: more than the default silence.
          std::vector<std::string>{"--port", std::to_string(port_), "--bind", "127.0.0.1", "--counters-interval",
                                   "0", "--log-level", "info", "--peer-timeout", "5000",
                                   // SIGTERM ends the rooms at once instead of letting them drain.
                                   "--drain-timeout", "0"},
          scratch_.path() / "server.log");
      ASSERT_TRUE(server_->started());
      if (server_->waitForOutput("listening on", 5.0)) return;
    }
    FAIL() << "the server did not start: " << server_->output();
  }
  void TearDown() override {
    players_.clear();  // before the server goes
    server_.reset();
  }

  // A player on the server with its own map choice.
  Player& arrive(const std::string& map, int maxPlayers = 4) {
    auto p = std::make_unique<Player>();
    ClientOptions o;
    o.name = "player" + std::to_string(players_.size() + 1);
    o.seed = 7 + players_.size();
    p->client = std::make_unique<GameClient>(game_->content, game_->registry, o);
    p->client->context().log().setEcho(false);
    net::ConnectSettings settings;
    settings.address = "127.0.0.1";
    settings.port = port_;
    EXPECT_TRUE(p->client->connect(settings));
    RoomJoinOptions join;
    join.roomName = "TestLab";
    join.mapIndex = p->client->context().scenes().scene(map)->buildIndex;
    join.joinExisting = true;
    join.maxPlayers = maxPlayers;
    p->join = std::make_unique<RoomJoin>(*p->client, join);
    players_.push_back(std::move(p));
    return *players_.back();
  }

  // Frames of every player, on real time (the server is another process),
  // until pred() holds or the wall-clock budget is spent.
  bool runUntil(const std::function<bool()>& pred, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      // Each pass steps the join first and then gives the client a 60th of a second, however long
      // the pass really took. The predicate is asked after that, so even one that already holds
      // costs one frame.
      for (auto& p : players_) {
        p->join->step();
        p->client->frame(1.f / 60.f);
      }
      if (pred()) return true;
      // The short sleep leaves processor time to the server, whose answers the predicate waits
      // for.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // True for either outcome, so a refused join ends the wait at once instead of using up the time
  // budget. Tests then check which of the two it was.
  bool settled(Player& p) { return p.join->playing() || p.join->failed(); }

  // Checks the room from each player's side. A failed ASSERT leaves only this helper and not the
  // calling test, so tests call it as their last step.
  void expectOneRoomOnTestLab() {
    int masters = 0;
    for (auto& p : players_) {
      ASSERT_TRUE(p->join->playing()) << p->client->name() << ": " << p->join->error();
      ASSERT_NE(p->net().room(), nullptr);
      EXPECT_EQ(p->net().room()->name, "TestLab");
      // Comparing with the number of arrivals shows that nobody ended up in a second room of the
      // same name.
      EXPECT_EQ(p->net().players().size(), players_.size());
      EXPECT_EQ(p->sceneName(), "TestLab");
      masters += p->net().isMasterClient() ? 1 : 0;
    }
    EXPECT_EQ(masters, 1);
    int creators = 0;
    // Exactly one creator is expected even when several players tried at the same moment.
    for (auto& p : players_) creators += p->join->createdRoom() ? 1 : 0;
    EXPECT_EQ(creators, 1);
  }

  static std::unique_ptr<ShippedGameContent> game_;
  // Declared before server_, so the directory is still there while the process that logs into it
  // is being destroyed.
  store::ScratchDir scratch_{"remote-join-test"};
  std::uint16_t port_ = 0;
  std::unique_ptr<test::ChildProcess> server_;
  std::vector<std::unique_ptr<Player>> players_;
};

std::unique_ptr<ShippedGameContent> RemoteJoin::game_;

TEST_F(RemoteJoin, FirstCreatesAndLoadsTheMapLaterOneJoinsItsScene) {
  Player& first = arrive("TestLab");
  ASSERT_TRUE(runUntil([&] { return settled(first); })) << server_->output();
  ASSERT_TRUE(first.join->playing()) << first.join->error();
  EXPECT_TRUE(first.join->createdRoom());
  EXPECT_TRUE(first.net().isMasterClient());

  // The joiner would load the lobby on its own; it gets the room's map instead.
  Player& second = arrive("Lobby");
  // Being settled is the second player's view. The first hears of the arrival separately, so its
  // list must reach two before both sides are compared.
  ASSERT_TRUE(runUntil([&] { return settled(second) && first.net().players().size() == 2; }));
  EXPECT_FALSE(second.join->createdRoom());
  expectOneRoomOnTestLab();
}

TEST_F(RemoteJoin, PlayersArrivingTogetherEndUpInOneRoom) {
  // All three exist before the first frame runs, so none of them starts with a room already made
  // by another.
  arrive("TestLab");
  arrive("TestLab");
  arrive("TestLab");
  ASSERT_TRUE(runUntil([&] {
    // Both parts are needed: a player may be playing before its list holds all three.
    for (auto& p : players_)
      if (!settled(*p) || p->net().players().size() != players_.size()) return false;
    return true;
  })) << server_->output();
  expectOneRoomOnTestLab();
}

// One way to be refused. The name becomes the test's suffix, maxPlayers is the limit the first
// player asks for, and error must match the join's text exactly.
struct Refusal {
  const char* name;
  int maxPlayers;
  bool closeRoom;
  const char* error;
};

// TestWithParam would bring in a second ::testing::Test base beside the fixture's, so only the
// parameter interface is added.
class RemoteJoinRefused : public RemoteJoin, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RemoteJoinRefused, EndsTheJoinWithTheReason) {
  const Refusal& c = GetParam();
  Player& first = arrive("TestLab", c.maxPlayers);
  ASSERT_TRUE(runUntil([&] { return settled(first); }));
  ASSERT_TRUE(first.join->playing()) << first.join->error();
  if (c.closeRoom) {
    ASSERT_TRUE(first.net().setRoomOpen(false));
  }
  // With closeRoom true this waits until the first player sees its room closed. With false it asks
  // for an open room, which the Full case has from the start.
  ASSERT_TRUE(runUntil([&] { return c.closeRoom == !first.net().room()->open; }));

  // This player asks for the default of 4, yet the Full case still refuses it: the limit of 1 set
  // by the room's creator counts.
  Player& late = arrive("TestLab");
  ASSERT_TRUE(runUntil([&] { return settled(late); }));
  EXPECT_TRUE(late.join->failed());
  EXPECT_EQ(late.join->error(), c.error);
  EXPECT_FALSE(late.net().inRoom());
  // The room's own player plays on.
  runUntil([] { return false; }, 0.2);
  // Checked after another 0.2 seconds of frames, so a late effect of the refusal on the first
  // player would show. The count of 1 means the refused player was never left in the room.
  EXPECT_TRUE(first.join->playing());
  EXPECT_EQ(first.net().players().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RemoteJoinRefused,
                         ::testing::Values(Refusal{"Full", 1, false, "the room 'TestLab' is full"},
                                           Refusal{"Closed", 4, true, "the room 'TestLab' is closed to new players"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteJoin, AServerThatShutsDownEndsTheMatchWithItsCause) {
  Player& first = arrive("TestLab");
  Player& second = arrive("TestLab");
  ASSERT_TRUE(runUntil([&] { return settled(first) && settled(second); }));
  ASSERT_TRUE(first.join->playing() && second.join->playing());
  server_->stop();  // SIGTERM: the server says goodbye to everybody
  // The players learn of the shutdown only while their frames run, so the wait has to keep
  // stepping both.
  ASSERT_TRUE(runUntil([&] { return first.join->failed() && second.join->failed(); }));
  for (Player* p : {&first, &second})
    EXPECT_EQ(p->join->error(), "the connection to 127.0.0.1:" + std::to_string(port_) + " ended: ServerShutdown");
}

// The headless game's clients on the server: one room, the map, one master.
TEST_F(RemoteJoin, HeadlessClientsOnTheServerShareOneRoom) {
  // Here the whole game runs as a child process, so its exit code and printed text are all the
  // test can look at.
  test::ChildProcess game(BH_GAME_BINARY,
                          {"--headless", "--server", "127.0.0.1:" + std::to_string(port_), "--clients", "2",
                           "--max-seconds", "0.5"},
                          scratch_.path() / "headless.log");
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.waitForExit(30.0), 0) << game.output();
  const std::string output = game.output();
  EXPECT_NE(output.find("2 clients in the room 'TestLab' on TestLab, master client1"), std::string::npos) << output;
  // Fragments of the JSON line are searched for, which leaves the scores free to vary.
  EXPECT_NE(output.find(R"({"map":"TestLab")"), std::string::npos) << output;
  EXPECT_NE(output.find(R"("name":"client2")"), std::string::npos) << output;
}

// Two windowed --map starts on the server: each plays under its own
// profile's name, one stored before, one made on its fresh install.
TEST_F(RemoteJoin, WindowedMapStartsPlayUnderTheirProfileNames) {
  const std::filesystem::path stored = scratch_.path() / "stored", fresh = scratch_.path() / "fresh";
  {
    ClientOptions o;
    o.name = "profile";
    o.dataDir = stored / "bolthaven";  // where the game finds its data under XDG_DATA_HOME
    GameClient profile(game_->content, game_->registry, o);
    UPlayerPrefs::SetString(profile.context(), "player_name", "Ada");
  }
  std::vector<std::unique_ptr<test::ChildProcess>> games;
  for (const auto& home : {stored, fresh}) {
    std::filesystem::create_directories(home);
    games.push_back(std::make_unique<test::ChildProcess>(
        BH_GAME_BINARY,
        std::vector<std::string>{"--map", "TestLab", "--server", "127.0.0.1:" + std::to_string(port_), "--size",
                                 "320x240"},
        home / "game.log",
        std::vector<std::string>{"XDG_DATA_HOME=" + home.string(), "SDL_VIDEODRIVER=offscreen",
                                 "ALSOFT_DRIVERS=null"}));
    ASSERT_TRUE(games.back()->started());
    // One after the other, so the first makes the room.
    ASSERT_TRUE(games.back()->waitForOutput("playing TestLab", 60.0)) << games.back()->output();
  }
  Player& observer = arrive("TestLab");
  std::vector<std::string> names;
  const bool both = runUntil(
      [&] {
        names.clear();
        for (const auto& player : observer.net().players())
          if (player.actor != observer.net().localActor()) names.push_back(player.nickname);
        return names.size() == 2;
      },
      30.0);
  ASSERT_TRUE(both) << games[0]->output() << games[1]->output();
  EXPECT_NE(std::find(names.begin(), names.end(), "Ada"), names.end()) << names[0] << ", " << names[1];
  for (const std::string& name : names) {
    EXPECT_NE(name, "player");
    if (name != "Ada") {
      EXPECT_TRUE(std::regex_match(name, std::regex(R"(Player\d{4})"))) << name;
    }
  }
}

// The game's command line: a bad --server is refused before anything starts.
struct BadAddress {
  // The text goes to --server as it is; the message is only a part of the output, so the wording
  // around it may change.
  const char* text;
  const char* message;
};

// Needs no server fixture, since the program ends before it would connect.
class ServerOption : public ::testing::TestWithParam<BadAddress> {};

TEST_P(ServerOption, ABadAddressExitsWithCode2AndSaysWhy) {
  store::ScratchDir dir("server-option-test");
  test::ChildProcess game(BH_GAME_BINARY, {"--server", GetParam().text}, dir.path() / "out.log");
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.waitForExit(10.0), 2) << game.output();
  EXPECT_NE(game.output().find(GetParam().message), std::string::npos) << game.output();
}

// Without a name generator these run under the suffixes 0 to 7. The ports 0 and 65536 lie just
// outside the range on either side.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ServerOption,
    ::testing::Values(BadAddress{"localhost", "is not HOST:PORT"}, BadAddress{":7777", "the host is missing"},
                      BadAddress{"localhost:", "the port is missing"},
                      BadAddress{"localhost:0", "is not between 1 and 65535"},
                      BadAddress{"localhost:65536", "is not between 1 and 65535"},
                      BadAddress{"localhost:77x", "is not a number"},
                      BadAddress{"bad host:7777", "has a character"}, BadAddress{"::1:7777", "IPv6"}));

}  // namespace
}  // namespace bh::game
