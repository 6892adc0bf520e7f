// A connection whose handshake is damaged still gets in: the server's short
// timeout for half-open connections must not strand a client that already
// counts itself connected.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include <enet/enet.h>

#include "tests/server/harness.h"

namespace bh::test {
namespace {

// The first command of an ENet datagram (acknowledgements go first), or
// -1 when it has none.
int firstCommand(const uint8_t* d, ssize_t n) {
  if (n < 2) return -1;
  const uint16_t header = static_cast<uint16_t>((d[0] << 8) | d[1]);
  const ssize_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  return n > at ? (d[at] & ENET_PROTOCOL_COMMAND_MASK) : -1;
}

// A UDP relay between one client and the server that damages the
// handshake: for the first `window` after the client's first datagram it
// drops the datagrams `dropUp` (client to server) and `dropDown` (server
// to client) pick, given the first command and how many datagrams of that
// command went that way before.
class HandshakeDamage {
 public:
  using Rule = std::function<bool(int command, int seen)>;
  HandshakeDamage(uint16_t serverPort, std::chrono::milliseconds window, Rule dropUp, Rule dropDown)
      : window_(window), dropUp_(std::move(dropUp)), dropDown_(std::move(dropDown)) {
    front_ = bound();
    back_ = bound();
    server_.sin_family = AF_INET;
    server_.sin_port = htons(serverPort);
    inet_pton(AF_INET, "127.0.0.1", &server_.sin_addr);
    thread_ = std::thread([this] { run(); });
  }
  ~HandshakeDamage() {
    stop_ = true;
    thread_.join();
    close(front_);
    close(back_);
  }
  uint16_t port() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getsockname(front_, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
  }
  int dropped() const { return dropped_.load(); }

 private:
  static int bound() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
  }
  bool drop(const Rule& rule, std::map<int, int>& seen, const uint8_t* d, ssize_t n) {
    const int command = firstCommand(d, n);
    const bool inWindow = started_ && std::chrono::steady_clock::now() - first_ < window_;
    if (inWindow && rule && rule(command, seen[command]++)) {
      ++dropped_;
      return true;
    }
    return false;
  }
  void run() {
    uint8_t buf[65536];
    sockaddr_in client{};
    std::map<int, int> seenUp, seenDown;
    while (!stop_) {
      pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
      if (::poll(fds, 2, 5) <= 0) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      for (ssize_t n; (n = recvfrom(front_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len)) > 0;
           len = sizeof from) {
        if (!started_) first_ = std::chrono::steady_clock::now();
        started_ = true;
        client = from;  // a client that connects again comes from a new port
        if (drop(dropUp_, seenUp, buf, n)) continue;
        sendto(back_, buf, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&server_), sizeof server_);
      }
      for (ssize_t n; (n = recv(back_, buf, sizeof buf, 0)) > 0;) {
        if (!started_ || drop(dropDown_, seenDown, buf, n)) continue;
        sendto(front_, buf, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&client), sizeof client);
      }
    }
  }

  std::chrono::milliseconds window_;
  Rule dropUp_, dropDown_;
  int front_ = -1, back_ = -1;
  sockaddr_in server_{};
  bool started_ = false;
  std::chrono::steady_clock::time_point first_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> dropped_{0};
};

class Handshake : public ServerFixture {
 protected:
  // Connects through the damage and expects the client in the lobby.
  void expectIn(HandshakeDamage& damage, ConnectSettings s) {
    s.port = damage.port();
    bots.push_back(std::make_unique<Bot>("lossy"));
    Bot& b = *bots.back();
    b.session.setErrorLog([this](const std::string& line) { clientErrors.push_back(line); });
    ASSERT_TRUE(b.session.connect(s, "1.0")) << b.session.error();
    EXPECT_TRUE(until([&] { return b.session.isConnectedAndReady() || b.disconnected; }, 15));
    ASSERT_TRUE(b.session.isConnectedAndReady()) << "gave up with " << toString(b.cause);
    EXPECT_GT(damage.dropped(), 0) << "nothing was dropped, so the case was not played";
    b.session.joinLobby();
    EXPECT_TRUE(until([&] { return b.session.inLobby(); })) << "connected on one end only";
  }
  std::vector<std::string> clientErrors;
};

// The client got the server's VERIFY_CONNECT but none of its
// acknowledgements arrived within the half-open timeout (nor the server's
// next copies reached it); its Hello did. The server keeps the handshake.
TEST_F(Handshake, ServerKeepsAHandshakeWhoseClientAnswersFromItsAddress) {
  startServer();
  HandshakeDamage damage(
      server->port(), std::chrono::milliseconds(1200),
      [](int command, int) { return command == ENET_PROTOCOL_COMMAND_ACKNOWLEDGE; },
      [](int command, int seen) { return command == ENET_PROTOCOL_COMMAND_VERIFY_CONNECT && seen > 0; });
  ConnectSettings s = settings();
  s.connectAttempts = 1;  // no second connection: the first must get through
  expectIn(damage, s);
}

// The server heard nothing after the client's request, so it gave the
// handshake up, while the client counts itself connected: the client
// connects again.
TEST_F(Handshake, ClientWhoseHelloIsNeverAnsweredConnectsAgain) {
  startServer();
  HandshakeDamage damage(
      server->port(), std::chrono::milliseconds(1500),
      [](int command, int) { return command != ENET_PROTOCOL_COMMAND_CONNECT; }, nullptr);
  ConnectSettings s = settings();
  s.helloTimeoutMs = 1500;
  expectIn(damage, s);
  ASSERT_EQ(clientErrors.size(), 1u);
  EXPECT_NE(clientErrors[0].find("no answer to Hello"), std::string::npos) << clientErrors[0];
  EXPECT_NE(clientErrors[0].find("connecting again (attempt 2 of 3)"), std::string::npos) << clientErrors[0];
}

}  // namespace
}  // namespace bh::test
