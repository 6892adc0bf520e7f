// In a match, with the keys and mouse the README lists, in the built game's
// real window: the AMMO station's refusal, the options panel with the
// settings window reached from it, the chat, walking and looking, a shot
// counted, reloading, the melee swing, and robots shot for points.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "tests/app/playerpath/player_steps.h"
#include "tests/app/playerpath/screens.h"

namespace bh::test {
namespace {

using namespace std::chrono_literals;
namespace match = screens::match;

// HUD places (1280 x 720 canvas): the points at the bottom left, the
// magazine and reserve counter at the bottom right, the chat's lines at the
// left.
constexpr CanvasPoint kPoints{32 + 100, 40 + 30, 0, 0};
constexpr CanvasPoint kAmmo{-36 - 150, 36 + 29, 1, 0};  // 300 x 58
constexpr CanvasPoint kChatLines{20 + 300, 110, 0, 0.5f};

bool optionsShown(const GameWindow& w, const ScreenShot& s) {
  return s.share(w.box(match::kResume, 340, 60), match::kResumeGreen) > 0.6;
}

bool settingsShown(const GameWindow& w, const ScreenShot& s) {
  // The window's red CLOSE at its panel's top right and its dark panel.
  const Near closeRed{{184, 46, 46}, 40};
  const Near panel{{21, 24, 31}, 10};
  return s.share(w.box({600 - 40 - 75, 330 - 30 - 25}, 120, 30), closeRed) > 0.4 &&
         s.share(w.box({-300, -250}, 300, 60), panel) > 0.4;
}

TEST(PlayerPath, InTheMatchStationPanelsChatWalkLookFireReloadMeleePoints) {
  // Two bot team-mates (the game's --bots) hold the robots off and revive,
  // so a new player lives long enough in round 1 to try everything.
  GameWindow game(scenarioFolder("in-match"), {"--bots", "2"});
  std::string error;
  ASSERT_TRUE(game.start(&error)) << error;
  ASSERT_TRUE(readTheTutorial(game));
  ASSERT_TRUE(buyTheNiner(game));
  ASSERT_TRUE(quickPlayToTheLobby(game));
  ASSERT_TRUE(voteReadyAndPlay(game));
  const VirtualDisplay& x = game.display();
  const ScreenShot startingPoints = game.shot();

  // E at the AMMO station with the starting points: a visible refusal.
  // Then back to face north, where the robots come from.
  ASSERT_TRUE(pressTheAmmoStation(game));
  turnBy(game, 90);

  // Escape: the options panel with the scoreboard; its SETTINGS by the
  // pointer; Escape closes the settings, RESUME the panel.
  x.tap("Escape");
  ASSERT_TRUE(game.waitFor("options-panel", kScreenSeconds, [&](const ScreenShot& s) { return optionsShown(game, s); }));
  game.clickAt(match::kSettings);
  ASSERT_TRUE(game.waitFor("settings-window", kScreenSeconds, [&](const ScreenShot& s) { return settingsShown(game, s); }));
  x.tap("Escape");
  ASSERT_TRUE(game.waitFor("settings-closed", kScreenSeconds, [&](const ScreenShot& s) {
    return !settingsShown(game, s) && optionsShown(game, s);
  }));
  game.clickAt(match::kResume);
  ASSERT_TRUE(game.waitFor("resumed", kScreenSeconds, [&](const ScreenShot& s) {
    return !optionsShown(game, s) && hudShown(game, s);
  }));

  // T: the chat's typing panel; a line typed and sent shows at the left;
  // Escape closes the panel.
  const ScreenShot beforeChat = game.shot();
  x.tap("t");
  ASSERT_TRUE(game.waitFor("chat-open", kScreenSeconds, [&](const ScreenShot& s) {
    // The typing field along the bottom, over the HUD's lower edge.
    const Near field{{31, 33, 43}, 10};
    return s.share(game.box({0, -303}, 1000, 40), field) > 0.6;
  }));
  x.type("hi");
  x.tap("Return");
  x.tap("Escape");
  ASSERT_TRUE(game.waitFor("chat-sent-and-closed", kScreenSeconds, [&](const ScreenShot& s) {
    return hudShown(game, s) &&
           s.inkWidth(game.box(kChatLines, 580, 170), 200) > beforeChat.inkWidth(game.box(kChatLines, 580, 170), 200) + 20;
  }));

  // The mouse turns the view to the left, away from where the robots come
  // in; W held walks that way a little; the mouse turns back.
  const ScreenShot standing = game.shot();
  x.moveBy(-600, 0);
  x.keyDown("w");
  std::this_thread::sleep_for(600ms);
  x.keyUp("w");
  ASSERT_TRUE(game.waitFor("walked-and-turned", kScreenSeconds, [&](const ScreenShot& s) {
    return s.changed(standing, game.box({0, 60}, 1000, 300)) > 0.25;
  }));
  x.moveBy(600, 0);

  // The left button fires: the counter shows the shot.
  const ScreenShot beforeFire = game.shot();
  x.click(1);
  EXPECT_TRUE(game.waitFor("first-shot-counted", kScreenSeconds, [&](const ScreenShot& s) {
    return s.inkChanged(beforeFire, game.box(kAmmo, 300, 58)) > 0.05;
  })) << "the ammo counter does not count a shot";
  // R: the magazine fills again (the counter changes back).
  const ScreenShot beforeReload = game.shot();
  x.tap("r");
  EXPECT_TRUE(game.waitFor("reloaded", kScreenSeconds, [&](const ScreenShot& s) {
    return s.inkChanged(beforeReload, game.box(kAmmo, 300, 58)) > 0.05;
  }));
  // V swings the melee weapon: the gun leaves its place in the view.
  const ScreenShot beforeMelee = game.shot();
  x.tap("v");
  EXPECT_TRUE(game.waitFor("melee", 10, [&](const ScreenShot& s) {
    return s.changed(beforeMelee, game.box({320, -200}, 600, 300)) > 0.05;
  }));

  // Firing at the robots that come: a hit pays, the points counter rises.
  EXPECT_TRUE(shootRobotsUntilThePointsRise(game, startingPoints, 150));
  EXPECT_TRUE(game.running());
}

}  // namespace
}  // namespace bh::test
