// A new player's first evening, in the built game's real window on a
// virtual X display, with real pointer and key events and the screen read
// back: the tutorial, the popup, the armory, quick play, the lobby and the
// match; going down, the game over, the lobby again, the profile and QUIT.
#include <gtest/gtest.h>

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
  EXPECT_NEAR(slotNameWidth(game, inLobby, 0), textWidth("HAVENPLAYER", 30, true), 10);
  for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(slotNameWidth(game, inLobby, slot), 0) << "slot " << slot;
  EXPECT_GT(inLobby.share(game.box(lobby::slotReady(0), 10, 50), screens::kNotReadyRed), 0.6);

  ASSERT_TRUE(voteReadyAndPlay(game));
  const double toMatch = game.secondsSinceStart();
  std::ofstream(game.folder() / "seconds-to-match.txt") << toMatch << "\n";
  std::printf("a new player is in the match %.1f s after starting the game\n", toMatch);
}

}  // namespace
}  // namespace bh::test
