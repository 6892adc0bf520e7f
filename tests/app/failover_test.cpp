// The master's game dies (kill -9) in the middle of a round on a real
// bolthaven-server: the server notices the silence, hands the master to the
// other player, and that player's game restarts the round, all within a
// couple of seconds.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/game/component_catalog.h"
#include "app/game/game_client.h"
#include "app/game/room_join.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "core/robot_controller.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/store/scratch_dir.h"
#include "tests/app/child_process.h"
#include "tests/app/free_udp_port.h"

namespace bh::game {
namespace {

TEST(Failover, KillingTheMastersProcessRestartsTheRoundOnTheOtherClientWithinTwoSeconds) {
  store::ScratchDir scratch("failover-test");
  std::unique_ptr<test::ChildProcess> server;
  std::uint16_t port = 0;
  for (int attempt = 0; attempt < 3 && !server; ++attempt) {
    port = test::freeUdpPort();
    server = std::make_unique<test::ChildProcess>(
        BH_SERVER_BINARY,
        std::vector<std::string>{"--port", std::to_string(port), "--counters-interval", "0", "--log-level", "info"},
        scratch.path() / "server.log");
    if (!server->waitForOutput("listening on", 5.0)) server.reset();
  }
  ASSERT_TRUE(server) << "the server did not start";

  // The master: a game process of its own, playing the map headless on real time.
  test::ChildProcess master(BH_GAME_BINARY,
                            {"--headless", "--server", "127.0.0.1:" + std::to_string(port), "--clients", "1", "--room",
                             "failover", "--map", "TestLab", "--max-seconds", "120"},
                            scratch.path() / "master.log");
  ASSERT_TRUE(master.waitForOutput("round 1", 60.0)) << master.output();

  content::ComponentRegistry registry;
  registerGameComponents(registry);
  content::ContentLibrary content;
  {
    engine::GameContext loaderLog("content");
    content.load(content::ContentLibrary::defaultDirectory(), loaderLog.log());
  }
  ClientOptions o;
  o.name = "survivor";
  GameClient client(content, registry, o);
  client.context().log().setEcho(false);
  engine::CapturedLog log(client.context().log());
  net::ConnectSettings settings;
  settings.port = port;
  ASSERT_TRUE(client.connect(settings));
  RoomJoinOptions join;
  join.roomName = "failover";
  join.mapIndex = client.context().scenes().scene("TestLab")->buildIndex;
  join.joinExisting = true;
  RoomJoin joiner(client, join);
  auto runUntil = [&](const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
      const auto now = std::chrono::steady_clock::now();
      joiner.step();
      client.frame(std::min(std::chrono::duration<float>(now - last).count(), 0.1f));
      last = now;
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  };
  ASSERT_TRUE(runUntil([&] { return joiner.playing() || joiner.failed(); }, 30)) << server->output();
  ASSERT_TRUE(joiner.playing()) << joiner.error();
  ASSERT_FALSE(client.network().isMasterClient());
  ASSERT_TRUE(runUntil([&] { return RobotController::CurrentRound(client.context()) >= 1; }, 30));
  runUntil([] { return false; }, 0.5);  // mid-round
  ASSERT_EQ(log.count("HUD message: Restarting round"), 0u);

  const auto killed = std::chrono::steady_clock::now();
  master.killNow();
  ASSERT_TRUE(runUntil([&] { return log.count("HUD message: Restarting round") > 0; }, 10))
      << "the round never restarted\n" << server->output();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
  std::printf("kill -9 of the master to \"Restarting round\" on the other client: %.2f s\n", seconds);
  EXPECT_TRUE(client.network().isMasterClient());
  // The server's silence timeout is a second; what is left is the way to
  // the other client and its next frame. Loose enough for a loaded machine.
  EXPECT_LT(seconds, 2.25);
  client.network().disconnect();
  runUntil([] { return false; }, 0.1);
}

}  // namespace
}  // namespace bh::game
