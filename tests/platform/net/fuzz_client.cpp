// libFuzzer target: the game client's handling of what the server sends.
// The input is a series of packets ([channel byte][length, 2 bytes LE]
// [bytes]) handed to a Network, with its engine context, as if they had
// arrived from the server; frames run in between so that objects are made,
// remote calls dispatched and scenes loaded. Nothing may crash or leak.
#include <cstddef>
#include <cstdint>

#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"

namespace {

using namespace bh;

struct Echo : engine::Component {
  engine::Subscription rpc, read;
  void onCreate() override {
    auto* view = getComponent<net::NetworkView>();
    rpc = view->onRpcTyped<int32_t>("NPCW", [](int32_t) {});
    read = view->readState().subscribe([](net::StreamReader& r) {
      (void)r.readVec3();
      (void)r.readQuat();
    });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::GameContext context("fuzz");
  context.log().setEcho(false);
  context.templates().add("Player", [](engine::GameObject& root) { root.addComponent<Echo>(); });
  context.templates().add("Robot", [](engine::GameObject& root) { root.addComponent<Echo>(); });
  for (int i = 0; i < 4; ++i) context.scenes().setBuilder(i, [](engine::GameContext& c) { c.createObject("Marker"); });
  net::Network& network = net::Network::of(context);
  size_t at = 0;
  while (at + 3 <= size) {
    const auto channel = (data[at] & 1) ? net::Channel::Stream : net::Channel::Reliable;
    size_t length = data[at + 1] | (size_t(data[at + 2]) << 8);
    at += 3;
    length = std::min(length, size - at);
    network.session().deliverForTesting(channel, {data + at, length});
    at += length;
    context.frame(1.f / 60.f);
  }
  return 0;
}
