#pragma once
// The steps of a player's path the scenarios share, each done with the
// pointer and keys only and checked on the screen; each returns what went
// wrong (with the screenshot's name) when the screen did not follow.
#include <gtest/gtest.h>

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
// PROFILE, a new name typed into its field, CLOSE.
::testing::AssertionResult renameInProfile(GameWindow& w, const std::string& name, bool inLobby);

}  // namespace bh::test
