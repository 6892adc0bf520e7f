// "HOST:PORT" as the game's --server takes it.
#include <gtest/gtest.h>

#include "app/game/server_address.h"

namespace bh::game {
namespace {

TEST(ServerAddress, SplitsHostAndPort) {
  struct Case {
    const char* text;
    const char* host;
    std::uint16_t port;
  };
  // The ports 1 and 65535 are the ends of the valid range. "00080" gives 80, so leading zeros are
  // accepted and the number is read as decimal.
  for (const Case& c : {Case{"localhost:7777", "localhost", 7777}, Case{"127.0.0.1:1", "127.0.0.1", 1},
                        Case{"game-host.example:65535", "game-host.example", 65535},
                        Case{"10.0.0.2:00080", "10.0.0.2", 80}}) {
    std::string error;
    const auto address = parseServerAddress(c.text, &error);
    // Must stop the test on failure, because the next lines read through the result.
    ASSERT_TRUE(address) << c.text << ": " << error;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
  }
}

TEST(ServerAddress, RefusesWhatIsNotHostColonPort) {
  for (const char* text : {"", ":", "localhost", "localhost:99999", "localhost:-1", "-host:80", "host name:80",
                           "[::1]:80", "host:80/x"}) {
    // A fresh string for each text, so a message left by an earlier refusal cannot pass for this
    // one's.
    std::string error;
    EXPECT_FALSE(parseServerAddress(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace bh::game
