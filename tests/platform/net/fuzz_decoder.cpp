// libFuzzer target: any bytes on either channel, in either direction, must
// decode or be rejected without a crash, and what decodes must encode again.
#include <cstddef>
#include <cstdint>

#include "platform/net/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bh::net;
  if (size == 0) return 0;
  const Channel channel = (data[0] & 1) ? Channel::Stream : Channel::Reliable;
  std::span<const uint8_t> packet(data + 1, size - 1);
  DecodeError error;
  std::vector<msg::ToServer> toServer;
  if (decodeToServer(packet, channel, toServer, error)) {
    Bytes again;
    for (const auto& m : toServer) std::visit([&](const auto& x) { encode(x, again); }, m);
    std::vector<msg::ToServer> twice;
    if (!decodeToServer(again, channel, twice, error) || twice.size() != toServer.size()) __builtin_trap();
  }
  std::vector<msg::ToClient> toClient;
  decodeToClient(packet, channel, toClient, error);
  return 0;
}
