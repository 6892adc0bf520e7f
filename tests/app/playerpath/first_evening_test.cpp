// A new player's first evening, in the built game's real window on a
// virtual X display, with real pointer and key events and the screen read
// back: the tutorial, the popup, the armory, quick play, the lobby and the
// match; going down, the game over, the lobby again, the profile and QUIT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/app/playerpath/player_steps.h"
#include "tests/app/playerpath/screens.h"
#include "tests/app/playerpath/text_width.h"

namespace bh::test {
namespace {

using namespace std::chrono_literals;
namespace menu = screens::menu;
namespace lobby = screens::lobby;

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The menu's greeting line as the game sets it (DejaVu Sans, 22 units).
float greetingWidth(const std::string& name) {
  return textWidth("Welcome, " + name + "!      ( 1 ) Players Online      ( 0 ) Active Servers", 22);
}

int greetingInk(const GameWindow& w, const ScreenShot& s) { return s.inkWidth(w.box(menu::kGameInfo, 1200, 30), 180); }

TEST(PlayerPath, FirstStartTutorialPopupArmoryQuickPlayLobbyAndMatch) {
  GameWindow game(scenarioFolder("first-start"));
  std::string error;
  ASSERT_TRUE(game.start(&error)) << error;

  ASSERT_TRUE(readTheTutorial(game));

  // PLAY without the starter weapon: the popup says so. Its OK lies over
  // PLAY's upper edge; the click that closes it must not press PLAY too.
  game.clickAt(menu::kPlay);
  ASSERT_TRUE(game.waitFor("niner-needed-popup", kScreenSeconds, [&](const ScreenShot& s) { return popupShown(game, s); }));
  game.clickAt(screens::popup::kOk);
  ASSERT_TRUE(game.waitFor("popup-closed", kScreenSeconds, [&](const ScreenShot& s) {
    return !popupShown(game, s) && mainMenuShown(game, s);
  }));
  std::this_thread::sleep_for(3s);  // a second popup would be up by now
  const ScreenShot after = game.save("no-second-popup");
  EXPECT_FALSE(popupShown(game, after)) << "the click on OK reached PLAY beneath it";
  EXPECT_EQ(count(game.log(), "Popup: You need to unlock the Niner"), 1) << game.log();

  ASSERT_TRUE(buyTheNiner(game));
  ASSERT_TRUE(quickPlayToTheLobby(game));
  const ScreenShot inLobby = game.save("lobby-one-player");
  EXPECT_NEAR(slotNameWidth(game, inLobby, 0), textWidth("HAVENPLAYER", lobby::kSlotNameFont, true), 10);
  for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(slotNameWidth(game, inLobby, slot), 0) << "slot " << slot;
  EXPECT_GT(inLobby.share(game.box(lobby::slotReady(0), 10, 40), screens::kNotReadyRed), 0.6);

  ASSERT_TRUE(voteReadyAndPlay(game));
  const double toMatch = game.secondsSinceStart();
  std::ofstream(game.folder() / "seconds-to-match.txt") << toMatch << "\n";
  std::printf("a new player is in the match %.1f s after starting the game\n", toMatch);
}

TEST(PlayerPath, DownAloneGameOverLobbyLeaveProfileRenameAndQuit) {
  GameWindow game(scenarioFolder("down-and-out"));
  std::string error;
  ASSERT_TRUE(game.start(&error)) << error;
  ASSERT_TRUE(readTheTutorial(game));
  ASSERT_TRUE(buyTheNiner(game));
  ASSERT_TRUE(quickPlayToTheLobby(game));
  ASSERT_TRUE(voteReadyAndPlay(game));

  // Alone and idle, the robots get the player down; nobody revives, so the
  // bleed-out runs to the game over.
  ASSERT_TRUE(game.waitFor("downed", 300, [&](const ScreenShot& s) { return hudPanelTitled(game, s, "YOU ARE DOWN"); }));
  // The game-over panel with its red title.
  ASSERT_TRUE(game.waitFor("game-over", 120, [&](const ScreenShot& s) { return gameOverShown(game, s); }));
  ASSERT_TRUE(game.waitFor("back-in-lobby", kLoadSeconds, [&](const ScreenShot& s) {
    return lobbyShown(game, s) && slotNameWidth(game, s, 0) > 40;
  }));

  game.clickAt(lobby::kLeave);
  ScreenShot menuShot;
  ASSERT_TRUE(game.waitFor("left-to-menu", kLoadSeconds, [&](const ScreenShot& s) { return mainMenuShown(game, s); }, &menuShot));
  EXPECT_NEAR(greetingInk(game, menuShot), greetingWidth("HAVENPLAYER"), 12);

  // A new name in the profile, and the menu greets it.
  ASSERT_TRUE(renameInProfile(game, "ZED", false));
  ASSERT_TRUE(game.waitFor("greets-new-name", kScreenSeconds, [&](const ScreenShot& s) {
    return std::abs(greetingInk(game, s) - greetingWidth("ZED")) < 12;
  })) << "greeting " << greetingInk(game, game.shot()) << " px, expected " << greetingWidth("ZED");

  game.clickAt(menu::kQuit);
  const std::optional<int> status = game.waitForExit(60);
  ASSERT_TRUE(status.has_value()) << "QUIT does not end the game";
  EXPECT_EQ(*status, 0) << game.log();
}

}  // namespace
}  // namespace bh::test
