#pragma once
// The steps of a player's path the scenarios share, each done with the
// pointer and keys only and checked on the screen; each returns what went
// wrong (with the screenshot's name) when the screen did not follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/app/playerpath/game_window.h"

namespace bh::test {

// Waits this long for anything a screen should show: the machine may be a
// loaded two-core one drawing with software GL.
inline constexpr double kScreenSeconds = 60;
inline constexpr double kLoadSeconds = 180;

std::filesystem::path scenarioFolder(const std::string& scenario);

// Checks of what a screen shows.
bool mainMenuShown(const GameWindow& w, const ScreenShot& s);
bool tutorialShown(const GameWindow& w, const ScreenShot& s);
bool popupShown(const GameWindow& w, const ScreenShot& s);
bool lobbyShown(const GameWindow& w, const ScreenShot& s);
bool hudShown(const GameWindow& w, const ScreenShot& s);
// The HUD's panel low in the middle (downed, revive) titled `title`
// (bold, 30 units): "YOU ARE DOWN", "HOLD F TO REVIVE", "REVIVING".
bool hudPanelTitled(const GameWindow& w, const ScreenShot& s, const std::string& title);
// The game-over screen: its panel and red title.
bool gameOverShown(const GameWindow& w, const ScreenShot& s);
// The ink width of the name in a lobby slot (0: the slot is empty).
int slotNameWidth(const GameWindow& w, const ScreenShot& s, int slot);

// The first start: the tutorial's pages by NEXT, up to the main menu.
::testing::AssertionResult readTheTutorial(GameWindow& w);
// ARMORY, BUY the Niner (and OK on its popup), CLOSE.
::testing::AssertionResult buyTheNiner(GameWindow& w);
// PLAY, QUICK PLAY, and the lobby with the player in a slot.
::testing::AssertionResult quickPlayToTheLobby(GameWindow& w);
// A vote for TestLab and READY; the match loads and the HUD shows.
::testing::AssertionResult voteReadyAndPlay(GameWindow& w);
// Where the pixels of a colour are in a region of the screen.
struct Blob {
  int count = 0;
  double x = 0, y = 0;  // their centre, window pixels
  int left = 0, right = 0;
};
Blob findBlob(const ScreenShot& s, Box box, const std::function<bool(Rgb)>& match);
// A robot's orange, as the match draws its hull.
bool robotColour(Rgb c);

// In a match: turns the view as a mouse motion of that many degrees does
// (to the right and up), at the default look sensitivity.
void turnBy(const GameWindow& w, double yawDegrees, double pitchDegrees = 0);
// Turns the view so that this window pixel comes under the crosshair.
void lookAt(const GameWindow& w, double x, double y, bool pitch = true);

// From the first spawn point: turns to the AMMO station on the west wall,
// walks up to it and presses E; with the starting points the station's
// control shows its refusal.
::testing::AssertionResult pressTheAmmoStation(GameWindow& w);
// Turns and fires at the robots that come into view until the points
// counter changes from what `before` shows (a hit pays).
::testing::AssertionResult shootRobotsUntilThePointsRise(GameWindow& w, const ScreenShot& before, double seconds);

// PROFILE, a new name typed into its field, CLOSE.
::testing::AssertionResult renameInProfile(GameWindow& w, const std::string& name, bool inLobby);

}  // namespace bh::test
