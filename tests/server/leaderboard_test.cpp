// The service's leaderboards: best scores by nickname, ranks with ties, the
// asker's own place, boards kept apart per application, a store that
// survives a restart, and what a hostile client cannot do to them.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/server/harness.h"

namespace bh::test {
namespace {

class Leaderboards : public ServerFixture {
 protected:
  // The board as `bot` reads it now.
  const msg::Leaderboard* read(Bot& bot, const std::string& board) {
    const size_t before = bot.boards.size();
    bot.session.requestLeaderboard(board, 20);
    if (!until([&] { return bot.boards.size() > before; })) return nullptr;
    return &bot.boards.back();
  }
  bool post(Bot& bot, const std::string& board, int32_t score) {
    const size_t before = bot.boards.size();
    bot.session.postScore(board, score);
    return until([&] { return bot.boards.size() > before; });
  }
  static std::string rows(const msg::Leaderboard& b) {
    std::string out;
    for (const auto& e : b.entries) out += std::to_string(e.rank) + ":" + e.name + "=" + std::to_string(e.score) + " ";
    return out;
  }
  std::filesystem::path tempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bh-boards-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    dirs.emplace_back(pattern);
    return dirs.back();
  }
  void TearDown() override {
    for (const auto& d : dirs) std::filesystem::remove_all(d);
  }
  std::vector<std::filesystem::path> dirs;
};

TEST_F(Leaderboards, EachNameKeepsItsBestAndEqualScoresShareAPlace) {
  startServer();
  Bot& ada = lobbyBot("Ada");
  Bot& bo = lobbyBot("Bo");
  Bot& cy = lobbyBot("Cy");
  ASSERT_TRUE(post(ada, "lead_testlab_rounds", 7));
  ASSERT_TRUE(post(bo, "lead_testlab_rounds", 12));
  ASSERT_TRUE(post(cy, "lead_testlab_rounds", 7));
  ASSERT_TRUE(post(ada, "lead_testlab_rounds", 5));  // lower: the 7 stays
  const msg::Leaderboard* b = read(ada, "lead_testlab_rounds");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(rows(*b), "1:Bo=12 2:Ada=7 2:Cy=7 ");
  EXPECT_EQ(b->ownRank, 2);
  EXPECT_EQ(b->ownScore, 7);

  ASSERT_TRUE(post(cy, "lead_testlab_rounds", 13));
  b = read(ada, "lead_testlab_rounds");
  EXPECT_EQ(rows(*b), "1:Cy=13 2:Bo=12 3:Ada=7 ");
  EXPECT_EQ(b->ownRank, 3);

  // Another board, another application: neither sees these scores.
  b = read(bo, "lead_yfelcorp_rounds");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->entries.empty());
  EXPECT_EQ(b->ownRank, 0);
  Bot& other = addBot("Ada", "1.0", settings("another-game"));
  ASSERT_TRUE(until([&] { return other.session.isConnectedAndReady(); }));
  b = read(other, "lead_testlab_rounds");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->entries.empty());
  // Another version of the same game shares them.
  Bot& newer = lobbyBot("Dee", "2.0");
  b = read(newer, "lead_testlab_rounds");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->entries.size(), 3u);
}

TEST_F(Leaderboards, TheBoardsSurviveARestartOfTheServer) {
  const auto dir = tempDir();
  auto c = config();
  c.dataDir = dir.string();
  startServer(c);
  {
    Bot& ada = lobbyBot("Ada");
    ASSERT_TRUE(post(ada, "lead_yfelcorp_rounds", 21));
  }
  server->stop("restart", 50);
  bots.clear();
  server.reset();
  EXPECT_TRUE(std::filesystem::exists(dir / "leaderboards.db"));

  c = config();
  c.dataDir = dir.string();
  startServer(c);
  Bot& ada = lobbyBot("Ada");
  const msg::Leaderboard* b = read(ada, "lead_yfelcorp_rounds");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(rows(*b), "1:Ada=21 ");
  EXPECT_EQ(b->ownRank, 1);
}

TEST_F(Leaderboards, AFileThatIsNoStoreStopsTheServerWithAReasonAndIsLeftAlone) {
  const auto dir = tempDir();
  { std::ofstream(dir / "leaderboards.db") << "these are not the boards you are looking for, padded to a page......"; }
  auto c = config();
  c.dataDir = dir.string();
  server::Server s(c);
  std::string error;
  EXPECT_FALSE(s.start(error));
  EXPECT_NE(error.find("leaderboards.db"), std::string::npos) << error;
  EXPECT_GT(std::filesystem::file_size(dir / "leaderboards.db"), 0u);
}

TEST_F(Leaderboards, WhatAHostileClientCannotDo) {
  auto c = config();
  c.maxBoards = 3;
  c.limits.leaderboardPerSecond = 1;
  c.limits.leaderboardBurst = 5;
  startServer(c);
  Bot& eve = lobbyBot("Eve");

  // Board names are plain words; anything else is refused and stores nothing.
  for (const char* bad : {"../../etc", "a b", "x'; DROP TABLE scores; --"}) {
    const size_t refused = eve.refusals.size();
    eve.session.postScore(bad, 9);
    ASSERT_TRUE(until([&] { return eve.refusals.size() > refused; })) << bad;
    EXPECT_EQ(eve.refusals.back().messageId, msg::PostScore::kId);
  }
  settle(3);  // the bucket refills
  // A score outside the range does not even decode.
  eve.session.sendRaw(msg::PostScore{"lead_testlab_rounds", -5});
  settle();
  EXPECT_GT(server->counters().malformedPackets, 0u);

  // No more boards than allowed.
  ASSERT_TRUE(post(eve, "b1", 1));
  ASSERT_TRUE(post(eve, "b2", 1));
  ASSERT_TRUE(post(eve, "b3", 1));
  const size_t refused = eve.refusals.size();
  eve.session.postScore("b4", 1);
  ASSERT_TRUE(until([&] { return eve.refusals.size() > refused; }));
  const msg::Leaderboard* b4 = read(eve, "b4");
  ASSERT_NE(b4, nullptr);
  EXPECT_TRUE(b4->entries.empty());

  // A burst of reads beyond the rate: the extra ones are dropped, not answered.
  settle(6);
  const size_t answered = eve.boards.size();
  const uint64_t dropped = server->counters().dropped;
  for (int i = 0; i < 20; ++i) eve.session.requestLeaderboard("b1", 20);
  settle(0.5);
  EXPECT_LE(eve.boards.size() - answered, 6u);
  EXPECT_GE(server->counters().dropped - dropped, 14u);
  EXPECT_TRUE(eve.session.isConnectedAndReady()) << "dropped, not kicked";
}

}  // namespace
}  // namespace bh::test
