// Flooding: a client sending faster than its rate is cut off within about a
// second, whatever the rate, and a client just under it never is; other
// rooms carry on meanwhile.
#include "tests/server/harness.h"

namespace bh::test {
namespace {

class Flood : public ServerFixture {};

struct FloodCase {
  double perSecond;
  bool cutOff;
};

TEST_F(Flood, ASenderOverItsRateIsCutOffWithinASecond) {
  const FloodCase cases[] = {{350, false}, {450, true}, {1000, true}, {5000, true}};
  startServer();  // 400 reliable messages a second
  Bot& a = roomBot("alice", "quiet", true);
  Bot& b = roomBot("bob", "quiet", false);
  a.session.instantiate("Player", {}, {1, 0, 0, 0}, false);
  ASSERT_TRUE(until([&] { return b.created.size() == 1; }));
  int quietCalls = 0;
  for (const FloodCase& fc : cases) {
    SCOPED_TRACE(fc.perSecond);
    Bot& master = roomBot("master" + std::to_string(int(fc.perSecond)), "busy" + std::to_string(int(fc.perSecond)), true);
    Bot& flooder = roomBot("flood" + std::to_string(int(fc.perSecond)), "busy" + std::to_string(int(fc.perSecond)), false);
    master.session.instantiate("Robot", {}, {1, 0, 0, 0}, true);
    ASSERT_TRUE(until([&] { return flooder.created.size() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    int sent = 0;
    double cutAt = -1, nextQuiet = 0;
    while (elapsed() < 2.0 && cutAt < 0) {
      const int due = static_cast<int>(elapsed() * fc.perSecond);
      for (; sent < due; ++sent) flooder.session.rpc(flooder.created[0].view, "Spam", RpcTarget::Others, {int32_t{sent}});
      if (elapsed() >= nextQuiet) {  // the other room's traffic, twenty calls a second
        nextQuiet += 0.05;
        a.session.rpc(a.created[0].view, "Quiet", RpcTarget::Others, {int32_t{quietCalls++}});
      }
      pump();
      if (flooder.disconnected) cutAt = elapsed();
    }
    if (fc.cutOff) {
      ASSERT_GE(cutAt, 0) << "never cut off";
      EXPECT_EQ(flooder.cause, DisconnectCause::Flooding);
      EXPECT_EQ(flooder.causeText, "more than 400 reliable messages in one second");
      // The server acts at the first message over the second's allowance;
      // the rest is the way back to the client.
      EXPECT_LT(cutAt, 1.5);
      EXPECT_LE(master.rpcs.size(), 400u);
    } else {
      EXPECT_LT(cutAt, 0) << "a client under its rate was cut off";
      EXPECT_FALSE(flooder.disconnected);
    }
    EXPECT_FALSE(master.disconnected);
  }
  ASSERT_TRUE(until([&] { return b.rpcs.size() == size_t(quietCalls); })) << b.rpcs.size() << " of " << quietCalls;
  EXPECT_FALSE(a.disconnected || b.disconnected);
}

}  // namespace
}  // namespace bh::test
