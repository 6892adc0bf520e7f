/*
 * Splits the text at its last colon and checks the host, then the port, stopping at the first
 * failure. Each failure goes through fail(), which stores the reason and yields false. The check
 * is of form only: no name is looked up and nothing is contacted.
 */
#include "app/game/server_address.h"

#include <cctype>

namespace bh::game {

namespace {

// The cast is needed because isalnum is undefined for negative values, which bytes above 127 have
// where char is signed.
bool isHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
}

// Returns false so that a check can fail in one statement; a null error just drops the reason.
bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool validHost(std::string_view host, std::string* error) {
  if (host.empty()) return fail(error, "the host is missing");
  if (host.size() > 253) return fail(error, "the host name is too long");
  for (char c : host)
    if (!isHostChar(c)) return fail(error, "the host '" + std::string(host) + "' has a character a host name cannot have");
  if (host.front() == '.' || host.front() == '-' || host.back() == '-')
    return fail(error, "the host '" + std::string(host) + "' is not a host name");
  return true;
}

bool validPort(std::string_view text, std::uint16_t* port, std::string* error) {
  if (text.empty()) return fail(error, "the port is missing");
  // Five digits keep value at 99999 or less, so it cannot overflow. "00080" passes as 80, "000080"
  // does not.
  if (text.size() > 5) return fail(error, "the port '" + std::string(text) + "' is not between 1 and 65535");
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return fail(error, "the port '" + std::string(text) + "' is not a number");
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > 65535) return fail(error, "the port '" + std::string(text) + "' is not between 1 and 65535");
  *port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

std::optional<ServerAddress> parseServerAddress(std::string_view text, std::string* error) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    fail(error, "'" + std::string(text) + "' is not HOST:PORT");
    return std::nullopt;
  }
  ServerAddress address;
  const std::string_view host = text.substr(0, colon);
  // Because the split is at the last colon, "::1:7000" leaves "::1" as host, and the colon in it
  // gives IPv6 away.
  if (host.find(':') != std::string_view::npos) {
    fail(error, "'" + std::string(text) + "' is not HOST:PORT (IPv6 addresses are not supported)");
    return std::nullopt;
  }
  if (!validHost(host, error) || !validPort(text.substr(colon + 1), &address.port, error)) return std::nullopt;
  address.host = std::string(host);
  return address;
}

}  // namespace bh::game
