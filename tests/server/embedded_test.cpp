// The server on its own thread inside another program (the offline default).
#include "server/embedded_server.h"
#include "tests/server/harness.h"

namespace bh::test {
namespace {

TEST(EmbeddedServer, ServesOnAnEphemeralLoopbackPortAndSaysWhyWhenItStops) {
  server::EmbeddedServer embedded;
  server::ServerConfig c;
  c.port = 0;
  c.logLevel = server::LogLevel::Warning;
  std::string error;
  ASSERT_TRUE(embedded.start(c, error)) << error;
  ASSERT_NE(embedded.port(), 0);

  Bot bot("solo");
  ConnectSettings s;
  s.port = embedded.port();
  ASSERT_TRUE(bot.session.connect(s, "1.0"));
  auto pollUntil = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
      bot.session.poll(1);
      if (done()) return true;
    }
    return false;
  };
  ASSERT_TRUE(pollUntil([&] { return bot.session.isConnectedAndReady(); }));
  bot.session.createRoom("offline", RoomOptions{});
  ASSERT_TRUE(pollUntil([&] { return bot.session.inRoom(); }));
  EXPECT_TRUE(bot.session.isMasterClient());

  // Stopping joins the server thread; the client keeps polling meanwhile on this one.
  std::thread stopper([&] { embedded.stop("the game is closing"); });
  const bool told = pollUntil([&] { return bot.disconnected; });
  stopper.join();
  ASSERT_TRUE(told);
  EXPECT_EQ(bot.cause, DisconnectCause::ServerShutdown);
  EXPECT_EQ(bot.causeText, "the game is closing");
  EXPECT_FALSE(embedded.running());
}

}  // namespace
}  // namespace bh::test
