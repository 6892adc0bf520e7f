// libFuzzer target: the server's message handling. The input is a series of
// packets from up to four clients ([header byte: client in bits 0-1, stream
// channel in bit 2, the client leaves in bit 3][length, 2 bytes LE][bytes]),
// handed to a started server as if they had arrived. Every client leaves at
// the end, so each input starts from an empty server.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "server/server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bh;
  static std::unique_ptr<server::Server> server = [] {
    server::ServerConfig c;
    c.port = 0;
    c.logLevel = server::LogLevel::Off;
    c.countersIntervalSeconds = 0;
    c.roomListIntervalSeconds = 0;
    c.seed = 1;
    c.limits.reliablePerSecond = 1e9;  // the fuzzer sends far faster than any client may
    c.limits.streamPerSecond = 1e9;
    auto s = std::make_unique<server::Server>(c);
    std::string error;
    if (!s->start(error)) __builtin_trap();
    return s;
  }();
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t header = data[at];
    const uint32_t client = header & 3;
    const auto channel = (header & 4) ? net::Channel::Stream : net::Channel::Reliable;
    size_t length = data[at + 1] | (size_t(data[at + 2]) << 8);
    at += 3;
    length = std::min(length, size - at);
    server->deliverForTesting(client, channel, {data + at, length});
    if (header & 8) server->disconnectForTesting(client);
    at += length;
  }
  for (uint32_t c = 0; c < 4; ++c) server->disconnectForTesting(c);
  if (server->peerCount() != 0 || server->roomCount() != 0) __builtin_trap();  // someone was left behind
  return 0;
}
