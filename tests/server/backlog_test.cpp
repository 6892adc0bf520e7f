// A host that falls behind (more datagrams waiting than one service call
// reads) still hands over every reliable message, in order.
#include <chrono>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/net/transport.h"

namespace bh::test {
namespace {

using namespace bh::net;

TEST(TransportBacklog, EveryReliableMessageArrivesInOrderWhileTheReceiverIsBehind) {
  std::string error;
  TransportOptions so;
  so.listen = true;
  so.peerLimit = 4;
  auto server = Transport::create(so, error);
  ASSERT_TRUE(server) << error;
  auto client = Transport::create(TransportOptions{}, error);
  ASSERT_TRUE(client) << error;
  const PeerId toServer = client->connect("127.0.0.1", server->port(), 0, error);
  ASSERT_TRUE(toServer.valid()) << error;

  constexpr uint32_t kMessages = 6000;  // more than one service call reads (16 x 256 datagrams)
  uint32_t next = 1, outOfOrder = 0;
  bool connected = false;
  auto onServer = [&](const TransportEvent& ev) {
    if (ev.type != TransportEvent::Type::Received || ev.bytes.size() != 4) return;
    uint32_t n;
    std::memcpy(&n, ev.bytes.data(), 4);
    if (n == next) ++next;
    else ++outOfOrder;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!connected && std::chrono::steady_clock::now() < deadline) {
    client->service(1, [&](const TransportEvent& ev) { connected |= ev.type == TransportEvent::Type::Connected; });
    server->service(1, onServer);
  }
  ASSERT_TRUE(connected);

  // The server falls behind: every message in a datagram of its own, all
  // sent before it reads any. (Where the system caps socket buffers low,
  // the kernel drops what does not fit and ENet sends it again.)
  for (uint32_t n = 1; n <= kMessages; ++n) {
    client->queue(toServer, Channel::Reliable, std::span<const uint8_t>(reinterpret_cast<uint8_t*>(&n), 4));
    client->flush();
  }
  while (next <= kMessages && outOfOrder == 0 && std::chrono::steady_clock::now() < deadline) {
    server->service(0, onServer);
    client->service(0, [](const TransportEvent&) {});
  }
  EXPECT_EQ(outOfOrder, 0u) << "a message went missing: " << next << " was expected next";
  EXPECT_EQ(next, kMessages + 1) << "not every message arrived in time";
}

}  // namespace
}  // namespace bh::test
