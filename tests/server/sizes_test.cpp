// Large traffic: whatever fits the protocol's limits is delivered whole,
// however it is bundled; what does not fit is refused at the sender with a
// reason, never dropped on the way.
#include "server/room_directory.h"
#include "tests/server/harness.h"

namespace bh::test {
namespace {

class Sizes : public ServerFixture {
 protected:
  // A text value of the largest size a value may have.
  static Value longText(char fill, int i) {
    std::string s(limits::kTextValue, fill);
    const std::string tag = std::to_string(i);
    s.replace(0, tag.size(), tag);
    return s;
  }
  static std::vector<Value> bigArgs(int i) {
    std::vector<Value> args;
    for (int k = 0; k < limits::kRpcArgs; ++k) args.push_back(longText(char('a' + k), i));
    return args;  // about 4.2 KB encoded
  }
};

TEST_F(Sizes, BurstsOfLargeRemoteCallsFromSeveralSendersAllArriveInOrder) {
  startServer();
  Bot& a = roomBot("alice", "r", true);
  Bot& b = roomBot("bob", "r", false);
  Bot& watcher = roomBot("carol", "r", false);
  a.session.instantiate("Player", {}, {1, 0, 0, 0}, false);
  ASSERT_TRUE(until([&] { return watcher.created.size() == 1 && b.created.size() == 1; }));
  const int32_t view = a.created[0].view;
  // Everything is queued in one tick, so each end has far more than one
  // packet's worth to bundle.
  constexpr int kCalls = 40;
  for (int i = 0; i < kCalls; ++i) {
    ASSERT_TRUE(a.session.rpc(view, "A", RpcTarget::Others, bigArgs(i)));
    ASSERT_TRUE(b.session.rpc(view, "B", RpcTarget::Others, bigArgs(i)));
  }
  ASSERT_TRUE(until([&] { return watcher.rpcs.size() == 2 * kCalls; }, 10)) << watcher.rpcs.size() << " arrived";
  int nextA = 0, nextB = 0;
  for (const auto& r : watcher.rpcs) {
    int& next = r.method == "A" ? nextA : nextB;
    ASSERT_EQ(r.args.size(), size_t(limits::kRpcArgs));
    EXPECT_EQ(r.args, bigArgs(next)) << r.method << " call " << next;
    ++next;
  }
  EXPECT_EQ(nextA, kCalls);
  EXPECT_EQ(nextB, kCalls);
  EXPECT_EQ(server->counters().sendFailures, 0u);
  EXPECT_FALSE(a.disconnected || b.disconnected || watcher.disconnected);
}

TEST_F(Sizes, HundredsOfSmallCallsInOneTickDoNotWedgeTheConnection) {
  startServer();
  Bot& a = roomBot("alice", "r", true);
  Bot& b = roomBot("bob", "r", false);
  a.session.instantiate("Player", {}, {1, 0, 0, 0}, false);
  ASSERT_TRUE(until([&] { return b.created.size() == 1; }));
  constexpr int kCalls = 300;  // ~115 bytes each: far more than one packet
  for (int i = 0; i < kCalls; ++i)
    a.session.rpc(a.created[0].view, "NPlayerShot", RpcTarget::Others,
                  {glm::vec3(float(i), 2, 3), glm::vec3(0, 1, 0), std::string(70, 'x'), int32_t{i}});
  ASSERT_TRUE(until([&] { return b.rpcs.size() == kCalls; }, 10)) << b.rpcs.size() << " arrived";
  for (int i = 0; i < kCalls; ++i) ASSERT_EQ(std::get<int32_t>(b.rpcs[i].args[3]), i);
  EXPECT_FALSE(a.disconnected);
}

TEST_F(Sizes, ARoomAtItsFullPropertyLimitCanBeJoined) {
  startServer();
  Bot& a = roomBot("alice", "full", true);
  // 64 keys of the longest texts, written in messages that each fit a client packet.
  Properties batch;
  for (int i = 0; i < limits::kPropertiesPerMessage; ++i) {
    std::string key = "k" + std::to_string(i) + std::string(limits::kPropertyKey, '_');
    key.resize(limits::kPropertyKey);
    batch[key] = longText('p', i);
    if (batch.size() == 16) {
      ASSERT_TRUE(a.session.setRoomProperties(batch)) << a.session.error();
      batch.clear();
    }
  }
  Properties mine;
  for (int i = 0; i < limits::kPropertiesPerMessage / 4; ++i) mine["m" + std::to_string(i)] = longText('q', i);
  ASSERT_TRUE(a.session.setPlayerProperties(a.session.localActor(), mine)) << a.session.error();
  ASSERT_TRUE(until([&] { return a.session.room()->properties.size() == size_t(limits::kPropertiesPerMessage); }));

  Bot& b = roomBot("bob", "full", false);
  ASSERT_TRUE(b.session.inRoom());
  EXPECT_EQ(b.session.room()->properties, a.session.room()->properties);
  ASSERT_NE(b.session.room()->player(a.session.localActor()), nullptr);
  EXPECT_EQ(b.session.room()->player(a.session.localActor())->properties, mine);
  EXPECT_EQ(server->counters().sendFailures, 0u);
}

TEST_F(Sizes, TheLobbyOfThousandsOfRoomsGetsItsListCapped) {
  // Other servers' rooms in a shared directory: more than any list shows,
  // each listing long properties, so the list would pass the byte cap too.
  auto directory = std::shared_ptr<server::RoomDirectory>(server::makeInMemoryRoomDirectory());
  auto c = config();
  c.directory = directory;
  startServer(c);
  Bot& first = lobbyBot("first");  // makes the scope; its key names the rooms' group
  ASSERT_TRUE(first.session.createRoom("mine", RoomOptions{}));
  ASSERT_TRUE(until([&] { return first.session.inRoom(); }));
  const std::string scope = "9:bolthaven/1.0";  // application id and game version
  for (int i = 0; i < 3000; ++i) {
    server::RoomSummary r;
    r.scope = scope;
    r.name = "elsewhere-" + std::to_string(i);
    r.maxPlayers = 4;
    for (int k = 0; k < 2; ++k) r.listedProperties["p" + std::to_string(k)] = longText('r', i);
    ASSERT_EQ(directory->claim(r), server::ClaimResult::Claimed);
  }
  Bot& b = lobbyBot("bob");
  ASSERT_TRUE(until([&] { return b.has("roomlist"); }, 5));
  const auto& list = b.session.roomList();
  EXPECT_GT(list.size(), 300u);
  EXPECT_LE(list.size(), size_t(limits::kListedRooms));
  EXPECT_EQ(b.session.roomCount(), 3001);  // the count is of every room
  EXPECT_EQ(server->counters().sendFailures, 0u);
}

TEST_F(Sizes, AMessageOverTheLimitIsRefusedAtTheSenderWithAReason) {
  startServer();
  Bot& a = roomBot("alice", "r", true);
  std::vector<std::string> logged;
  a.session.setErrorLog([&](const std::string& line) { logged.push_back(line); });
  Properties huge;
  for (int i = 0; i < limits::kPropertiesPerMessage; ++i) huge["k" + std::to_string(i)] = longText('z', i);
  EXPECT_FALSE(a.session.setRoomProperties(huge));
  EXPECT_NE(a.session.error().find("over the limit"), std::string::npos) << a.session.error();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("SetRoomProperties"), std::string::npos) << logged[0];
  // The connection is unharmed and what fits still goes.
  ASSERT_TRUE(a.session.setRoomProperties({{"round", int32_t{3}}}));
  ASSERT_TRUE(until([&] { return getInt(a.session.room()->properties, "round") == 3; }));
  EXPECT_FALSE(a.disconnected);
}

}  // namespace
}  // namespace bh::test
