// The headless runner with bot players: it stops at the asked round and
// closes with one record per client in its JSON line; a team of four bots
// plays a whole match past round 5 and is paid by the coin formula; a lone
// bot outlasts TestLab's first rounds; a team buys YfelCorp's doors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game/match_runner.h"

namespace bh::game {
namespace {

TEST(HeadlessBots, StopsAtTheAskedRoundAndReportsEveryClient) {
  RunnerOptions options;
  options.clients = 2;
  options.bots = true;
  options.seed = 5;
  options.untilRound = 2;
  options.maxSeconds = 120;
  std::ostringstream lines;
  const RunnerResult result = runHeadlessMatch(options, lines);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.round, 2);
  EXPECT_FALSE(result.gameOver);
  EXPECT_LT(result.seconds, 120.0) << "it ran to the time limit instead of stopping at round 2";

  const auto json = nlohmann::json::parse(summaryJson(result));
  EXPECT_EQ(json["map"], "TestLab");
  EXPECT_EQ(json["round"], 2);
  EXPECT_EQ(json["game_over"], false);
  ASSERT_EQ(json["clients"].size(), 2u);
  int kills = 0;
  for (const auto& client : json["clients"]) {
    for (const char* key : {"name", "points", "kills", "revives", "coins_paid", "xp_added"})
      EXPECT_TRUE(client.contains(key)) << key;
    kills += client["kills"].get<int>();
    EXPECT_GE(client["points"].get<int>(), 1000) << "a score starts with its starting points";
    EXPECT_EQ(client["coins_paid"], 0) << "nothing is paid before the match ends";
  }
  EXPECT_GE(kills, 6) << "round 2 comes after the first round's six robots died";
}

// A full team buys guns and max ammo as it goes, so it outlasts the early
// rounds; the match's end pays each client (round - 1) x 20 + 2 per kill +
// 5 per revive. The seed plays the same match every time.
TEST(HeadlessBots, FourBotsPlayPastRoundFiveAndArePaidByTheFormula) {
  RunnerOptions options;
  options.clients = 4;
  options.bots = true;
  options.seed = 5;  // reaches round 7, a margin over the 5 asked
  options.maxSeconds = 900;
  std::ostringstream lines;
  const RunnerResult result = runHeadlessMatch(options, lines);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.gameOver) << lines.str();
  EXPECT_GE(result.round, 5) << lines.str();
  const auto json = nlohmann::json::parse(summaryJson(result));
  ASSERT_EQ(json["clients"].size(), 4u);
  for (const auto& client : json["clients"]) {
    const int expected = (result.round - 1) * 20 + 2 * client["kills"].get<int>() + 5 * client["revives"].get<int>();
    EXPECT_EQ(client["coins_paid"].get<int>(), expected) << client.dump();
  }
}

// A new player alone on TestLab outlives the first rounds: the robots come
// out of their vents in the atrium's far half and walk to the barricade's
// gaps in the open. (Reached in ten of ten seeds; 7 goes on to round 5.)
TEST(HeadlessBots, OneBotAloneOnTestLabReachesRoundThree) {
  RunnerOptions options;
  options.clients = 1;
  options.seed = 7;
  options.untilRound = 3;
  options.maxSeconds = 400;
  std::ostringstream lines;
  const RunnerResult result = runHeadlessMatch(options, lines);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.round, 3) << lines.str();
  EXPECT_FALSE(result.gameOver) << lines.str();
}

// A team of four on YfelCorp buys its way out of the lobby: each door paid
// for through a door's own control, the room records it, and the match goes
// on into the areas behind.
TEST(HeadlessBots, FourBotsOnYfelCorpOpenDoors) {
  RunnerOptions options;
  options.map = "YfelCorp";
  options.clients = 4;
  options.seed = 8;  // the lobby's two doors go by round 6 in 9 of seeds 1-10
  options.untilRound = 6;
  options.maxSeconds = 400;
  std::ostringstream lines;
  const RunnerResult result = runHeadlessMatch(options, lines);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.round, 6) << lines.str();
  EXPECT_GE(result.doorsOpened, 2) << lines.str();
  const auto json = nlohmann::json::parse(summaryJson(result));
  EXPECT_EQ(json["doors_opened"], result.doorsOpened);
}

}  // namespace
}  // namespace bh::game
