// Two players, each in the built game's own real window, on one real
// bolthaven-server process: they name themselves in the profile, quick
// play into the same room, see each other in the lobby, ready up and play
// the match together, seeing each other on the scoreboard, and after the
// game over both are back in the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tests/app/child_process.h"
#include "tests/app/playerpath/player_steps.h"
#include "tests/app/playerpath/screens.h"
#include "tests/app/playerpath/text_width.h"

namespace bh::test {
namespace {

using namespace std::chrono_literals;
namespace lobby = screens::lobby;

// The port the server reports once it listens (it picks a free one).
int listeningPort(const ChildProcess& server) {
  const std::string out = server.output();
  const auto at = out.find("listening on ");
  if (at == std::string::npos) return 0;
  const auto colon = out.find(':', at + 13);
  return colon == std::string::npos ? 0 : std::atoi(out.c_str() + colon + 1);
}

// Names of clearly different widths, so a slot's lettering tells them apart.
const std::string kNames[2] = {"AL", "BARTHOLOMEW"};

// The lobby slots' name widths, widest first.
std::vector<int> slotWidths(const GameWindow& w, const ScreenShot& s) {
  std::vector<int> widths;
  for (int i = 0; i < 4; ++i)
    if (int width = slotNameWidth(w, s, i); width > 0) widths.push_back(width);
  std::sort(widths.rbegin(), widths.rend());
  return widths;
}

bool seesBothNames(const GameWindow& w, const ScreenShot& s) {
  const std::vector<int> widths = slotWidths(w, s);
  return lobbyShown(w, s) && widths.size() == 2 &&
         std::abs(widths[0] - textWidth(kNames[1], lobby::kSlotNameFont, true)) < 10 &&
         std::abs(widths[1] - textWidth(kNames[0], lobby::kSlotNameFont, true)) < 10;
}

// The scoreboard's rows of names (bold, 22 units, from the left of each row).
std::vector<int> scoreboardWidths(const GameWindow& w, const ScreenShot& s) {
  std::vector<int> widths;
  for (int row = 0; row < 4; ++row)
    if (int width = s.inkWidth(w.box({-410, 250.f - 40.f * row}, 220, 28), 200); width > 0) widths.push_back(width);
  std::sort(widths.rbegin(), widths.rend());
  return widths;
}

bool near(int measured, const std::string& name) { return std::abs(measured - textWidth(name, 22, true)) < 8; }

TEST(PlayerPath, TwoPlayersOnOneServerMeetInTheLobbyPlayTogetherAndReturnAfterTheGameOver) {
  const std::filesystem::path folder = scenarioFolder("two-players");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ChildProcess server(BH_SERVER_BINARY, {"--port", "0", "--bind", "127.0.0.1", "--counters-interval", "0"},
                      folder / "server.log");
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(server.waitForOutput("listening on", 30)) << server.output();
  const int port = listeningPort(server);
  ASSERT_GT(port, 0) << server.output();
  const std::vector<std::string> args{"--server", "127.0.0.1:" + std::to_string(port)};

  GameWindow first(folder / "first", args), second(folder / "second", args);
  GameWindow* players[2] = {&first, &second};
  std::string error;
  for (GameWindow* p : players) ASSERT_TRUE(p->start(&error)) << error;
  for (int i = 0; i < 2; ++i) {
    GameWindow& p = *players[i];
    ASSERT_TRUE(readTheTutorial(p));
    ASSERT_TRUE(buyTheNiner(p));
    ASSERT_TRUE(renameInProfile(p, kNames[i], false));
  }
  // One after the other: the second's quick play finds the first's room.
  ASSERT_TRUE(quickPlayToTheLobby(first));
  ASSERT_TRUE(quickPlayToTheLobby(second));
  for (GameWindow* p : players)
    EXPECT_TRUE(p->waitFor("lobby-both-names", kScreenSeconds, [&](const ScreenShot& s) { return seesBothNames(*p, s); }))
        << "slot name widths seen: " << [&] {
             std::string list;
             for (int w : slotWidths(*p, p->shot())) list += std::to_string(w) + " ";
             return list;
           }() << "expected " << textWidth(kNames[1], lobby::kSlotNameFont, true) << " and " << textWidth(kNames[0], lobby::kSlotNameFont, true);

  for (GameWindow* p : players) p->clickAt(lobby::kReady);
  for (GameWindow* p : players)
    ASSERT_TRUE(p->waitFor("match", kLoadSeconds, [&](const ScreenShot& s) { return hudShown(*p, s); }));

  // The options panel (Escape) brings the scoreboard: each lists both
  // players, the room's creator as well as the joiner.
  for (int i = 0; i < 2; ++i) {
    GameWindow& p = *players[i];
    p.display().tap("Escape");
    EXPECT_TRUE(p.waitFor("scoreboard", kScreenSeconds, [&](const ScreenShot& s) {
      if (s.share(p.box(screens::match::kResume, 340, 60), screens::match::kResumeGreen) < 0.6) return false;
      const std::vector<int> rows = scoreboardWidths(p, s);
      return rows.size() == 2 && near(rows[0], kNames[1]) && near(rows[1], kNames[0]);
    })) << "player " << i;
  }
  for (GameWindow* p : players) {
    p->display().tap("Escape");
    ASSERT_TRUE(p->waitFor("panel-closed", kScreenSeconds, [&](const ScreenShot& s) {
      return hudShown(*p, s) && s.share(p->box(screens::match::kResume, 340, 60), screens::match::kResumeGreen) < 0.05;
    }));
  }

  // Nobody holds out: both go down, both see the game over, and the room
  // returns to the lobby with both of them.
  for (GameWindow* p : players)
    EXPECT_TRUE(p->waitFor("game-over", 400, [&](const ScreenShot& s) { return gameOverShown(*p, s); }));
  for (GameWindow* p : players)
    EXPECT_TRUE(p->waitFor("back-in-lobby", kLoadSeconds, [&](const ScreenShot& s) { return seesBothNames(*p, s); }));
}

}  // namespace
}  // namespace bh::test
