// Play through a bad network: loss, lag, jitter, duplication and reordering
// injected by the transport on both ends.
#include "tests/server/harness.h"

namespace bh::test {
namespace {

class BadNetwork : public ServerFixture {};

TEST_F(BadNetwork, ReliableMessagesAllArriveInOrderThroughLossAndLag) {
  startServer();
  Bot& a = roomBot("alice", "r", true);
  Bot& b = roomBot("bob", "r", false);
  a.session.instantiate("Player", {}, {1, 0, 0, 0}, false);
  ASSERT_TRUE(until([&] { return b.created.size() == 1 && a.created.size() == 1; }));
  const int32_t view = a.created[0].view;

  // Set only now, so that joining and creating the object above run on a clean network. The same
  // settings serve all three ends with different seeds.
  FaultSettings bad;
  bad.lossPercent = 10;
  bad.latencyMs = 150;
  bad.jitterMs = 20;
  bad.duplicatePercent = 5;
  bad.reorderPercent = 5;
  bad.seed = 42;
  server->setFaults(bad);
  bad.seed = 43;
  a.session.transport()->setFaults(bad);
  bad.seed = 44;
  b.session.transport()->setFaults(bad);

  constexpr int kCalls = 150;
  int streamed = 0;
  for (int i = 0; i < kCalls; ++i) {
    a.session.rpc(view, "NPCW", RpcTarget::All, {int32_t{i}});
    // Sent for i = 0, 10 up to 140, which makes 15 changes, the last carrying 140, or kCalls - 10.
    if (i % 10 == 0) a.session.setRoomProperties({{"timeleftgo", static_cast<float>(i)}});
    if (i % 5 == 0) a.session.stream(view, static_cast<uint16_t>(++streamed), Bytes{uint8_t(streamed)});
    pump();
  }
  // Lag and resending need far longer than the default 3 seconds.
  ASSERT_TRUE(until([&] { return b.rpcs.size() >= kCalls && b.roomChanges.size() >= kCalls / 10; }, 30))
      << b.rpcs.size() << " of " << kCalls << " calls arrived";
  // The wait above ends at the 150th call, so a duplicate could still be on its way; half a second
  // outlasts the 150 ms lag and 20 ms jitter.
  settle(0.5);
  ASSERT_EQ(b.rpcs.size(), size_t(kCalls)) << "duplicates must not be delivered twice";
  for (int i = 0; i < kCalls; ++i) ASSERT_EQ(std::get<int32_t>(b.rpcs[i].args[0]), i) << "out of order at " << i;
  ASSERT_EQ(b.roomChanges.size(), size_t(kCalls / 10));
  EXPECT_EQ(getFloat(b.session.room()->properties, "timeleftgo"), float(kCalls - 10));
  // Streams are unreliable: some may be lost, but none may come twice or go backwards.
  ASSERT_FALSE(b.streams.empty());
  // Strictly rising numbers rule out both repeats and steps back. They run from 1 to 30 at most,
  // so wrapping does not matter here.
  for (size_t i = 1; i < b.streams.size(); ++i) EXPECT_LT(b.streams[i - 1].seq, b.streams[i].seq);
  EXPECT_GT(server->transportStats().faultDelayed, 0u);
  EXPECT_GT(server->transportStats().faultDropped, 0u);
  EXPECT_GT(server->transportStats().faultDuplicated, 0u);
}

TEST_F(BadNetwork, FaultsGivenWhenConnectingDelayWhatTheClientReceives) {
  startServer();
  // A client's socket gets its port only when it first sends: the delayed
  // datagrams must still be released.
  ConnectSettings s = settings();
  s.faults.latencyMs = 40;
  s.faults.lossPercent = 5;
  Bot& lagged = addBot("lagged", "1.0", s);
  ASSERT_TRUE(until([&] { return lagged.session.isConnectedAndReady(); }));
  lagged.session.joinLobby();
  ASSERT_TRUE(until([&] { return lagged.session.inLobby(); }));
  EXPECT_GT(lagged.session.transport()->stats().faultDelayed, 0u);
}

}  // namespace
}  // namespace bh::test
