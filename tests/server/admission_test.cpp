// Who gets a connection: one address cannot take every slot, a storm of
// connection requests neither locks others out nor is answered with more
// bytes than it sent, and each refusal that is answered says why.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "tests/server/harness.h"

namespace bh::test {
namespace {

// A plain UDP socket that speaks just enough ENet to ask for connections.
class ConnectStorm {
 public:
  ConnectStorm(const char* from, uint16_t serverPort) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    server_.sin_family = AF_INET;
    server_.sin_port = htons(serverPort);
    inet_pton(AF_INET, "127.0.0.1", &server_.sin_addr);
  }
  ~ConnectStorm() { close(fd_); }

  // One CONNECT command as an ENet client sends it, with a fresh connect id.
  void sendConnect() {
    uint8_t d[52] = {};
    auto put16 = [&](size_t at, uint16_t v) { d[at] = uint8_t(v >> 8), d[at + 1] = uint8_t(v); };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, uint16_t(v >> 16)), put16(at + 2, uint16_t(v)); };
    put16(0, 0x8000 | 0x0FFF);  // sent-time flag, no peer yet
    put16(2, 0);                // sent time
    d[4] = 0x80 | 2;            // CONNECT, acknowledge wanted
    d[5] = 0xFF;
    put16(6, 1);                // reliable sequence number
    put16(8, 0);                // outgoing peer id
    d[10] = d[11] = 0xFF;       // session ids
    put32(12, 1392);            // mtu
    put32(16, 32768);           // window size
    put32(20, 2);               // channels
    put32(32, 5000);            // throttle interval, acceleration, deceleration
    put32(36, 2);
    put32(40, 2);
    put32(44, ++connectId_ * 2654435761u);
    put32(48, 0);               // connect data
    sendto(fd_, d, sizeof d, 0, reinterpret_cast<sockaddr*>(&server_), sizeof server_);
    sent_ += sizeof d;
  }
  void drain() {
    uint8_t buf[2048];
    for (;;) {
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      received_ += static_cast<size_t>(n);
    }
  }
  size_t sent() const { return sent_; }
  size_t received() const { return received_; }

 private:
  int fd_ = -1;
  sockaddr_in server_{};
  uint32_t connectId_ = 0;
  size_t sent_ = 0, received_ = 0;
};

class Admission : public ServerFixture {
 protected:
  Bot& botFrom(const std::string& name, const std::string& address) {
    ConnectSettings s = settings();
    s.localAddress = address;
    return addBot(name, "1.0", s);
  }
};

TEST_F(Admission, OneAddressCannotTakeEverySlot) {
  auto c = config();
  c.maxPeers = 8;
  c.maxPeersPerAddress = 3;
  startServer(c);
  std::vector<Bot*> crowd;
  for (int i = 0; i < 5; ++i) crowd.push_back(&botFrom("crowd" + std::to_string(i), "127.0.0.1"));
  ASSERT_TRUE(until([&] {
    int settled = 0;
    for (Bot* b : crowd) settled += b->session.isConnectedAndReady() || b->disconnected;
    return settled == 5;
  }, 8));
  int inside = 0, refused = 0;
  for (Bot* b : crowd) {
    if (b->session.isConnectedAndReady()) ++inside;
    // The one let in over the cap is told why; the rest are not answered at all.
    if (b->disconnected) {
      ++refused;
      EXPECT_TRUE(b->cause == DisconnectCause::AddressLimit || b->cause == DisconnectCause::ConnectFailed)
          << toString(b->cause);
      if (b->cause == DisconnectCause::AddressLimit) {
        EXPECT_EQ(b->causeText, "too many connections from your address (at most 3)");
      }
    }
  }
  EXPECT_EQ(inside, 3);
  EXPECT_EQ(refused, 2);
  Bot& player = botFrom("player", "127.0.0.2");
  ASSERT_TRUE(until([&] { return player.session.isConnectedAndReady(); }));
}

TEST_F(Admission, TheClientOverTheAddressCapIsToldWhy) {
  auto c = config();
  c.maxPeersPerAddress = 1;
  startServer(c);
  Bot& first = botFrom("first", "127.0.0.1");
  ASSERT_TRUE(until([&] { return first.session.isConnectedAndReady(); }));
  Bot& second = botFrom("second", "127.0.0.1");
  ASSERT_TRUE(until([&] { return second.disconnected; }));
  EXPECT_EQ(second.cause, DisconnectCause::AddressLimit);
  EXPECT_NE(second.causeText.find("too many connections"), std::string::npos) << second.causeText;
  EXPECT_TRUE(first.session.isConnectedAndReady());
}

TEST_F(Admission, AConnectStormFromOneAddressLocksNobodyOutAndIsNotAmplified) {
  auto c = config();
  c.maxPeers = 200;
  startServer(c);
  ConnectStorm storm("127.0.0.1", server->port());
  Bot* player = nullptr;
  for (int i = 0; i < 4100; ++i) {
    storm.sendConnect();
    if (i % 64 == 0) {
      pump();
      storm.drain();
    }
    if (i == 2000) player = &botFrom("player", "127.0.0.2");
  }
  ASSERT_TRUE(until([&] {
    storm.drain();
    return player->session.isConnectedAndReady();
  })) << "a player from another address was locked out";
  // The server gives up unanswered handshakes quickly: keep listening past
  // its retries before adding up what it sent back.
  until([&] {
    storm.drain();
    return false;
  }, 2.5);
  std::printf("connect storm: %zu bytes sent, %zu bytes answered\n", storm.sent(), storm.received());
  EXPECT_LT(storm.received(), storm.sent() / 10);
  EXPECT_GT(server->transportStats().connectsRefused, 4000u);
  EXPECT_LE(server->peerCount(), 2u);
}

}  // namespace
}  // namespace bh::test
