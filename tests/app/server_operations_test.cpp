// What an operator meets of a bolthaven-server process: the metrics and the
// health check over HTTP, JSON log lines, and the drain on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/scratch_dir.h"
#include "tests/app/child_process.h"
#include "tests/app/free_udp_port.h"
#include "tests/server/harness.h"

namespace bh::test {
namespace {

// Starts a server as a child process and checks it from the outside, through player sessions on
// its game port, HTTP requests to its metrics port and the lines it logs. Each test calls start()
// first, which picks the ports that bot() and get() then use. Bots make progress only while
// until() polls them, so a wait on network events goes through it, while get() and waitForExit()
// leave them unpolled. The bot type here adds a record of the server's notices, which the drain
// test reads.
struct NoticedBot : Bot {
  using Bot::Bot;
  std::vector<std::string> notices;
  void onServerNotice(const msg::ServerNotice& n) override { notices.push_back(n.text); }
};

class ServerOperations : public ::testing::Test {
 protected:
  // A port that was free when asked for can be taken before the server binds it, so a start that
  // does not log "metrics on" within 5 seconds is tried again with two new ports, three tries in
  // total. Only then is the HTTP client made, so get() needs a start() that succeeded.
  void start(std::vector<std::string> extra) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = freeUdpPort();
      metricsPort_ = freeTcpPort();
      std::vector<std::string> args{"--port", std::to_string(port_), "--bind", "127.0.0.1", "--counters-interval", "0",
                                    "--log-format", "json", "--metrics", "127.0.0.1:" + std::to_string(metricsPort_)};
      // The test's own options go after the common ones.
      args.insert(args.end(), extra.begin(), extra.end());
      server_ = std::make_unique<ChildProcess>(BH_SERVER_BINARY, args, scratch_.path() / "server.log");
      if (server_->started() && server_->waitForOutput("metrics on", 5.0)) {
        http_ = std::make_unique<httplib::Client>("127.0.0.1", metricsPort_);
        return;
      }
    }
    FAIL() << "the server did not start: " << server_->output();
  }
  // Sessions are destroyed before the server process they are connected to.
  void TearDown() override {
    bots_.clear();
    server_.reset();
  }

  // Returns a bot that has reached the lobby, ready to create or join a room. The reference stays
  // valid when later bots are added, since the vector holds pointers and growing it does not move
  // the bots.
  NoticedBot& bot(const std::string& name) {
    bots_.push_back(std::make_unique<NoticedBot>(name));
    NoticedBot& b = *bots_.back();
    ConnectSettings s;
    s.port = port_;
    EXPECT_TRUE(b.session.connect(s, "1.0"));
    EXPECT_TRUE(until([&] { return b.session.isConnectedAndReady(); }));
    b.session.joinLobby();
    EXPECT_TRUE(until([&] { return b.session.inLobby(); }));
    return b;
  }
  // Polls first and checks second, so done() sees what the latest poll delivered. With a predicate
  // that is never true it simply keeps the bots going for the given time.
  bool until(const std::function<bool()>& done, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      for (auto& b : bots_) b->session.poll(0);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // A failed request gives an empty body and leaves *status as it was, so callers inside until()
  // just try again.
  std::string get(const std::string& path, int* status = nullptr) {
    auto res = http_->Get(path);
    if (!res) return {};
    if (status) *status = res->status;
    return res->body;
  }
  // Compares whole lines: "bolthaven_rooms 1" must not be satisfied by "bolthaven_rooms 10".
  static bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
      if (l == line) return true;
    return false;
  }

  // Declared first and so destroyed last, after the server that writes its log into it.
  store::ScratchDir scratch_{"server-operations-test"};
  uint16_t port_ = 0, metricsPort_ = 0;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<httplib::Client> http_;
  std::vector<std::unique_ptr<NoticedBot>> bots_;
};

TEST_F(ServerOperations, MetricsCountWhatThePlayersDoAndTheHealthCheckPasses) {
  start({"--log-level", "debug"});
  // A room name that would end a log line, fake another and break JSON.
  const std::string hostile = "den\n{\"level\":\"error\"}\\\x01";
  NoticedBot& host = bot("host");
  ASSERT_TRUE(host.session.createRoom(hostile, RoomOptions{}));
  ASSERT_TRUE(until([&] { return host.session.inRoom(); }));
  NoticedBot& guest = bot("guest");
  guest.session.joinRoom(hostile);
  ASSERT_TRUE(until([&] { return guest.session.inRoom(); }));
  // The guest is the only other player, so 20 calls mean exactly 20 arrivals, the number the
  // latency histogram must show further down.
  for (int i = 0; i < 20; ++i) host.session.rpc(1, "Ping", RpcTarget::Others, {});
  guest.session.setRoomProperties({{"state", Value(std::string("mine"))}});  // not the master's: refused
  ASSERT_TRUE(until([&] { return guest.rpcs.size() == 20 && !guest.refusals.empty(); }));
  bot("late").session.joinRoom("nowhere");

  std::string metrics;
  // The failed join is the last thing the bots did. Once it is counted, the other figures can be
  // read from the same reply.
  ASSERT_TRUE(until([&] {
    metrics = get("/metrics");
    return hasLine(metrics, "bolthaven_room_failures_total{cause=\"NotFound\"} 1");
  })) << metrics;
  // Three peers but two players: "late" is connected, yet its join failed and it sits in no room.
  for (const char* line : {"bolthaven_rooms 1", "bolthaven_players 2", "bolthaven_peers 3",
                           "bolthaven_refused_total{cause=\"NotMaster\"} 1", "bolthaven_dropped_total{cause=\"Flooding\"} 0",
                           "bolthaven_directory_up 1", "bolthaven_draining 0",
                           "# TYPE bolthaven_relay_latency_seconds histogram"})
    EXPECT_TRUE(hasLine(metrics, line)) << line << "\n" << metrics;
  // The twenty calls went through the relay; the refused change did not.
  EXPECT_TRUE(hasLine(metrics, "bolthaven_relay_latency_seconds_count 20")) << metrics;
  // Histogram buckets are cumulative, so the +Inf bucket must equal the count.
  EXPECT_TRUE(hasLine(metrics, "bolthaven_relay_latency_seconds_bucket{le=\"+Inf\"} 20"));

  int status = 0;
  const auto health = nlohmann::json::parse(get("/health", &status));
  EXPECT_EQ(status, 200);
  EXPECT_EQ(health["status"], "ok");
  EXPECT_EQ(health["directory"], "local");
  EXPECT_EQ(health["rooms"], 1);

  // Every log line is one JSON object with the fields a collector keys on,
  // whatever the players named things.
  std::istringstream log(server_->output());
  int lines = 0;
  bool named = false;
  for (std::string l; std::getline(log, l); ++lines) {
    // With exceptions turned off, a bad line yields a discarded value and the assertion can print
    // it. A raw line break from the room name would split the record in two and fail here.
    const auto j = nlohmann::json::parse(l, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << l;
    for (const char* key : {"time", "level", "logger", "process", "msg"}) EXPECT_TRUE(j.contains(key)) << l;
    const std::string msg = j.value("msg", "");
    // Parsing has undone the JSON escapes, so the name is looked for in its raw form, control
    // character included.
    named = named || msg.find("created room 'den\n{\"level\":\"error\"}\\\u0001'") != std::string::npos;
  }
  EXPECT_TRUE(named) << server_->output();
  EXPECT_GE(lines, 2);
}

TEST_F(ServerOperations, SigtermDrainsTheRoomsThenExits) {
  start({"--drain-timeout", "30"});
  NoticedBot& host = bot("host");
  ASSERT_TRUE(host.session.createRoom("den", RoomOptions{}));
  ASSERT_TRUE(until([&] { return host.session.inRoom(); }));
  NoticedBot& visitor = bot("visitor");

  // Only sends the signal; the bots must still be polled while the process drains.
  ASSERT_EQ(kill(server_->pid(), SIGTERM), 0);
  ASSERT_TRUE(until([&] { return !host.notices.empty(); }));
  EXPECT_EQ(host.notices.front(), "The server shuts down within 30 seconds.");
  int status = 0;
  // Body and status come from the same reply, so the 503 below belongs to the answer that said
  // "draining".
  ASSERT_TRUE(until([&] { return get("/health", &status).find("draining") != std::string::npos; }));
  EXPECT_EQ(status, 503);
  // Nothing new while it drains.
  visitor.session.joinRoom("den");
  ASSERT_TRUE(until([&] { return visitor.has("joinfailed"); }));
  EXPECT_EQ(visitor.lastFailure, RoomFailure::Closed);
  visitor.session.createRoom("another", RoomOptions{});
  ASSERT_TRUE(until([&] { return visitor.has("createfailed"); }));
  EXPECT_EQ(visitor.lastFailure, RoomFailure::RoomLimit);
  // The room plays on until its player leaves; then the server goes.
  EXPECT_FALSE(server_->waitForExit(0.3).has_value());
  EXPECT_TRUE(host.session.inRoom());
  host.session.leaveRoom();
  // Pumps the sessions for 0.2 seconds so the leave gets out; waitForExit() polls no bots.
  until([] { return false; }, 0.2);
  EXPECT_EQ(server_->waitForExit(5.0), 0) << server_->output();
}

TEST_F(ServerOperations, ADrainThatRunsOutOfTimeTellsThePlayersWhy) {
  start({"--drain-timeout", "1"});
  NoticedBot& host = bot("host");
  ASSERT_TRUE(host.session.createRoom("den", RoomOptions{}));
  ASSERT_TRUE(until([&] { return host.session.inRoom(); }));
  ASSERT_EQ(kill(server_->pid(), SIGTERM), 0);
  // Nobody leaves the room here, so the 1 second drain has to run out first; 6 seconds leave a
  // margin for that.
  ASSERT_TRUE(until([&] { return host.disconnected; }, 6));
  EXPECT_EQ(host.cause, DisconnectCause::ServerShutdown);
  EXPECT_EQ(server_->waitForExit(5.0), 0);
}

}  // namespace
}  // namespace bh::test
