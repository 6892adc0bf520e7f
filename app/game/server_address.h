#pragma once
// The "HOST:PORT" of a running multiplayer server, as given on the command line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bh::game {

struct ServerAddress {
  std::string host;
  std::uint16_t port = 0;
};

// The host and port of "HOST:PORT", or nothing with the reason in *error.
// HOST is a name or a dotted IPv4 address (the transport speaks IPv4);
// PORT is 1 to 65535 in decimal.
std::optional<ServerAddress> parseServerAddress(std::string_view text, std::string* error);

}  // namespace bh::game
