// Bad and hostile clients: malformed packets, floods, silent peers, wrong
// protocol versions and too many peers. The server must stay up and keep
// every other room undisturbed.
#include <cmath>

#include "tests/server/harness.h"

namespace bh::test {
namespace {

// A client speaking raw ENet, to say what a real client never would.
struct RawPeer {
  std::unique_ptr<Transport> transport;
  PeerId peer;
  bool connected = false;
  bool gone = false;
  uint32_t goneData = 0;
  std::vector<msg::ToClient> received;
  // Only starts the connection; connected turns true in a later poll(), which raw() waits for.
  explicit RawPeer(uint16_t port) {
    std::string error;
    TransportOptions o;
    transport = Transport::create(o, error);
    peer = transport->connect("127.0.0.1", port, 0, error);
  }
  void poll() {
    transport->service(0, [&](const TransportEvent& ev) {
      if (ev.type == TransportEvent::Type::Connected) connected = true;
      if (ev.type == TransportEvent::Type::Disconnected) {
        gone = true;
        goneData = ev.data;
      }
      // One packet can carry several messages, so all that decode are kept in order; a packet that
      // does not decode is skipped.
      if (ev.type == TransportEvent::Type::Received) {
        std::vector<msg::ToClient> out;
        DecodeError e;
        if (decodeToClient(ev.bytes, ev.channel, out, e))
          for (auto& m : out) received.push_back(std::move(m));
      }
    });
  }
  template <class M> void send(const M& m) { transport->queue(peer, M::kChannel, encoded(m)); }
  void sendBytes(Channel c, const Bytes& b) { transport->sendPacket(peer, c, b); }
};

class Robustness : public ServerFixture {
 protected:
  // The peers are held by pointer, so a returned reference stays valid when raws grows. EXPECT is
  // used because ASSERT cannot appear in a function that returns a value.
  RawPeer& raw() {
    raws.push_back(std::make_unique<RawPeer>(server->port()));
    RawPeer& r = *raws.back();
    EXPECT_TRUE(until([&] { r.poll(); return r.connected; }));
    return r;
  }
  // Services the raw peer before each check; without that its gone and received would not change
  // during the wait.
  bool untilRaw(RawPeer& r, const std::function<bool()>& done, double s = 3) {
    return until([&] { r.poll(); return done(); }, s);
  }
  std::vector<std::unique_ptr<RawPeer>> raws;
};

TEST_F(Robustness, MalformedPacketsNeitherCrashTheServerNorDisturbOtherRooms) {
  auto c = config();
  c.limits.malformedStrikes = 1000;  // keep the attacker connected for the whole table
  startServer(c);
  Bot& a = roomBot("alice", "quiet", true);
  Bot& b = roomBot("bob", "quiet", false);
  Bot& attacker = roomBot("mallory", "noisy", true);
  a.session.instantiate("Robot", {}, {1, 0, 0, 0}, true);
  ASSERT_TRUE(until([&] { return b.created.size() == 1; }));
  const int32_t view = b.created[0].view;

  const Bytes hello = encoded(msg::Hello{});
  Bytes truncated = encoded(msg::SetRoomProperties{{{"k", std::string("value")}}});
  truncated.resize(truncated.size() - 3);
  const std::vector<std::pair<const char*, Bytes>> garbage = {
      {"not msgpack", {0xc1, 0xc1, 0xc1}},
      {"a bare integer", {0x05}},
      {"empty array", {0x90}},
      {"unknown id", {0x91, 0xcd, 0x27, 0x0f}},
      {"server-to-client id", encoded(msg::Welcome{})},
      {"too few fields", {0x92, 0x28, 0x01}},
      {"string where int", {0x95, 0x28, 0xa1, 'x', 0xa1, 'm', 0x00, 0x90}},
      {"truncated", truncated},
      {"claims a huge array", {0xdd, 0xff, 0xff, 0xff, 0xff}},
      {"claims a huge string", {0x92, 0x02, 0xdb, 0x7f, 0xff, 0xff, 0xff}},
      {"deep nesting", Bytes(200, 0x91)},
      {"invalid utf-8 nickname", {0x92, 0x02, 0xa2, 0xc3, 0x28}},
      {"NaN position", [] {
         // Built by the real encoder, so the NaN is the only thing wrong with it.
         msg::Instantiate m;
         m.requestId = 1;
         m.path = "Robot";
         m.position = {std::nanf(""), 0.f, 0.f};
         return encoded(m);
       }()},
      {"second hello", hello},
      {"stream message on the reliable channel", encoded(msg::Stream{view, 1, {}})},
  };
  // After each entry goes out on both channels, bob calls alice through her object, which proves
  // the quiet room still works before the next entry is tried.
  for (const auto& [what, bytes] : garbage) {
    SCOPED_TRACE(what);
    attacker.session.sendPacket(Channel::Reliable, bytes);
    attacker.session.sendPacket(Channel::Stream, bytes);
    b.session.rpc(view, "Ping", RpcTarget::Others, {});
    const size_t before = a.rpcs.size();
    ASSERT_TRUE(until([&] { return a.rpcs.size() == before + 1; })) << "the quiet room stopped working";
  }
  // The 15 entries make 30 packets, since each is sent twice, but an entry may be well formed on
  // one of its channels, as the stream message is; the bound asks for one count per entry. Sender
  // 2 below is bob, the second to join.
  EXPECT_GE(server->counters().malformedPackets, garbage.size());
  EXPECT_TRUE(logged("malformed packet dropped"));
  // Nothing reached the quiet room from the attacker.
  for (const auto& r : a.rpcs) EXPECT_EQ(r.sender, 2);
  EXPECT_TRUE(a.roomChanges.empty());
}

TEST_F(Robustness, AClientThatKeepsSendingMalformedPacketsIsDisconnectedWithACause) {
  auto c = config();
  c.limits.malformedStrikes = 5;
  startServer(c);
  Bot& bad = lobbyBot("bad");
  // Six packets against a limit of five strikes, so the test holds whether the fifth or the one
  // after it ends the connection. The count of exactly one kick shows that a leftover packet does
  // not kick the client again.
  for (int i = 0; i < 6; ++i) bad.session.sendPacket(Channel::Reliable, Bytes{0xc1});
  ASSERT_TRUE(until([&] { return bad.disconnected; }));
  EXPECT_EQ(bad.cause, DisconnectCause::MalformedMessages);
  EXPECT_EQ(server->counters().kicked, 1u);
}

TEST_F(Robustness, HandshakeProblemsAreRefusedWithAReadableCause) {
  auto c = config();
  // Short enough for the silent case to end well inside the 3 seconds untilRaw allows.
  c.limits.handshakeTimeoutSeconds = 0.2;
  startServer(c);
  struct Case {
    const char* what;
    std::function<void(RawPeer&)> act;
    DisconnectCause expected;
    const char* textPart;
  };
  const std::vector<Case> cases = {
      {"future protocol", [](RawPeer& r) {
         // Both version numbers lie above this build's own, so the two sides have none in common.
         msg::Hello h{"bolthaven", "1.0", kProtocolVersion + 5, kProtocolVersion + 3, ""};
         r.send(h);
       }, DisconnectCause::ProtocolMismatch, "protocol"},
      {"ancient protocol", [](RawPeer& r) { r.send(msg::Hello{"bolthaven", "1.0", 0, 0, ""}); },
       DisconnectCause::ProtocolMismatch, "protocol"},
      {"no hello first", [](RawPeer& r) { r.send(msg::JoinLobby{}); }, DisconnectCause::InvalidHandshake, "Hello"},
      {"silence", [](RawPeer&) {}, DisconnectCause::HandshakeTimeout, "Hello"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    RawPeer& r = raw();
    k.act(r);
    ASSERT_TRUE(untilRaw(r, [&] { return r.gone; }));
    // The cause arrives twice: as the number attached to the disconnect and in a Disconnecting
    // message, whose text must name the problem. If several such messages came, the last would
    // decide explained.
    EXPECT_EQ(r.goneData, static_cast<uint32_t>(k.expected));
    bool explained = false;
    for (const auto& m : r.received)
      if (auto* d = std::get_if<msg::Disconnecting>(&m))
        explained = d->cause == k.expected && d->text.find(k.textPart) != std::string::npos;
    EXPECT_TRUE(explained);
  }
  // And the client library names it.
  Bot& ok = lobbyBot("ok");
  EXPECT_TRUE(ok.session.inLobby());
}

TEST_F(Robustness, PeersBeyondTheLimitAreToldTheServerIsFull) {
  auto c = config();
  c.maxPeers = 2;
  startServer(c);
  lobbyBot("one");
  lobbyBot("two");
  // addBot rather than lobbyBot, because three is turned away before it reaches a lobby; one and
  // two already hold both places.
  Bot& three = addBot("three");
  ASSERT_TRUE(until([&] { return three.disconnected; }));
  EXPECT_EQ(three.cause, DisconnectCause::ServerFull);
  EXPECT_FALSE(three.causeText.empty());
}

TEST_F(Robustness, RoomAndPropertyLimitsHold) {
  auto c = config();
  c.maxRooms = 1;
  c.limits.roomProperties = 3;
  startServer(c);
  Bot& a = roomBot("alice", "only", true);
  Bot& b = lobbyBot("bob");
  b.session.createRoom("second", RoomOptions{});
  ASSERT_TRUE(until([&] { return b.has("createfailed"); }));
  EXPECT_EQ(b.lastFailure, RoomFailure::RoomLimit);
  // Four keys against a limit of three: the whole message is refused, and the empty properties
  // checked below show that not even the first three were stored.
  a.session.setRoomProperties({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
  ASSERT_TRUE(until([&] { return !a.refusals.empty(); }));
  EXPECT_EQ(a.refusals[0].cause, Refusal::LimitReached);
  EXPECT_TRUE(a.session.room()->properties.empty());
}


// A client whose owner stops servicing it for longer than the server's
// patience (a scene that takes seconds to load) stays connected when it
// keeps itself audible; one that does not is judged gone.
TEST_F(Robustness, AStalledClientThatKeepsItselfAudibleIsNotDropped) {
  auto c = config();
  c.peerTimeoutMs = 600;
  startServer(c);
  ConnectSettings audible = settings();
  // A sign of life after each 150 ms of quiet gives about four within the 600 ms of patience,
  // while silent runs with the default settings. The stall below lasts 1800 ms, three times the
  // patience.
  audible.liveness.keepAliveAfterMs = 150;
  Bot& kept = addBot("kept", "1.0", audible);
  Bot& silent = addBot("silent");
  ASSERT_TRUE(until([&] { return kept.session.isConnectedAndReady() && silent.session.isConnectedAndReady(); }));
  // Only the server runs for three times its patience.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1800);
  while (std::chrono::steady_clock::now() < end) server->poll(1);
  // silent learns of the drop only now that the clients are polled again; the settle after it
  // gives kept the same chance to notice a drop of its own.
  ASSERT_TRUE(until([&] { return silent.disconnected; }, 6)) << "the silent client was never dropped";
  settle(0.3);
  EXPECT_FALSE(kept.disconnected) << kept.causeText;
  EXPECT_TRUE(kept.session.isConnectedAndReady());
}

}  // namespace
}  // namespace bh::test
