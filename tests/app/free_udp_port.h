#pragma once
// A loopback UDP port that was free a moment ago (bound to port 0 and let
// go), for starting a server process on a port the test knows.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace bh::test {

inline std::uint16_t freePort(int type) {
  const int fd = socket(AF_INET, type, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  std::uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

inline std::uint16_t freeUdpPort() { return freePort(SOCK_DGRAM); }
// The same for a TCP service (Redis, an HTTP endpoint).
inline std::uint16_t freeTcpPort() { return freePort(SOCK_STREAM); }

}  // namespace bh::test
