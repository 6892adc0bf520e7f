// A short headless match on TestLab with two clients: robots come, the
// stand-in gunners kill them, and the rounds move on.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game/match_runner.h"

namespace bh::game {
namespace {

TEST(HeadlessRun, TwoClientsPlayRoundsOnTestLab) {
  RunnerOptions options;
  options.clients = 2;
  options.seed = 7;
  // Game time has to be enough for round 1 to be fought through and round 2 to begin its break,
  // which the checks below require.
  options.maxSeconds = 45;
  std::ostringstream out;
  const RunnerResult result = runHeadlessMatch(options, out);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_GE(result.round, 2) << out.str();
  EXPECT_GE(result.robotsSpawned, 6) << "round 1 brings its robots";
  const std::string lines = out.str();
  // Each line is searched for on its own, so this proves that the events were printed but not in
  // which order.
  for (const char* line : {"round 1 break", "round 1 started", "round 2 break"})
    EXPECT_NE(lines.find(line), std::string::npos) << line << " in\n" << lines;

  const auto summary = nlohmann::json::parse(summaryJson(result));
  EXPECT_EQ(summary["map"], "TestLab");
  EXPECT_EQ(summary["round"], result.round);
  EXPECT_EQ(summary["robots_spawned"], result.robotsSpawned);
  // The limit of 45 leaves a tenth of a second of slack, so a last step slightly past it still
  // passes.
  EXPECT_LE(summary["seconds"].get<double>(), 45.1);
}

TEST(HeadlessRun, AnUnknownMapIsAnErrorNotAMatch) {
  RunnerOptions options;
  options.map = "NoSuchMap";
  options.maxSeconds = 5;
  std::ostringstream out;
  const RunnerResult result = runHeadlessMatch(options, out);
  // A failed run must name the map it was asked for in its error.
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("NoSuchMap"), std::string::npos);
}

}  // namespace
}  // namespace bh::game
