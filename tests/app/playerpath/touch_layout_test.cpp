// The touch-button layout, edited in the built game's real window with the
// mouse and played with a finger: on the settings window's buttons page the
// player drags SHOOT to the bottom middle, widens it and turns the buttons
// red, fixes the stick in place on the controls page and quits; the next
// start (its mouse turned into SDL touch events, as a touch screen sends
// them) plays TestLab, and the first touch brings up the HUD's buttons where
// the editor put them, with the stick resting in view.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "tests/app/playerpath/player_steps.h"
#include "tests/app/playerpath/screens.h"

namespace bh::test {
namespace {

using namespace std::chrono_literals;
namespace menu = screens::menu;

// The settings window, in the 1280 x 720 canvas (y up from the centre).
namespace settings {
inline constexpr CanvasPoint kClose{485, 275};
inline constexpr CanvasPoint kControlsTab{-452, 207};
inline constexpr CanvasPoint kButtonsTab{-226, 207};
// The right arrows of the rows and their values.
inline constexpr CanvasPoint kButtonColorRight{-117, 26}, kButtonColorValue{-202, 26};
inline constexpr CanvasPoint kButtonWidthRight{-117, -82}, kButtonWidthValue{-202, -82};
inline constexpr CanvasPoint kJoystickSizeRight{53, 26}, kJoystickSizeValue{-67, 26};
inline constexpr CanvasPoint kStaticJoystickRight{53, -82}, kStaticJoystickValue{-67, -82};
}  // namespace settings

const Near kCloseRed{{173, 46, 47}, 25};
// A caption in the button colour RED at full strength.
const Near kRedCaption{{255, 0, 0}, 70};
// The fixed stick's knob: white at 80 % over whatever is behind it.
const Near kKnob{{230, 230, 230}, 28};

// SHOOT's default centre and where the player puts it.
constexpr CanvasPoint kShootDefault{280, -92.5f};
constexpr CanvasPoint kShootMoved{60, -240};
// Where the fixed stick's knob rests at the stored size (8 of 10).
constexpr CanvasPoint kKnobAtRest{-352, -252};

double redCaption(const GameWindow& w, const ScreenShot& s, CanvasPoint at) {
  return s.share(w.box(at, 120, 24), kRedCaption);
}

void dragWithTheMouse(GameWindow& w, CanvasPoint from, CanvasPoint to) {
  w.moveTo(from);
  std::this_thread::sleep_for(150ms);
  w.display().buttonDown();
  for (int i = 1; i <= 6; ++i) {
    std::this_thread::sleep_for(80ms);
    const float t = static_cast<float>(i) / 6.f;
    w.moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  std::this_thread::sleep_for(150ms);
  w.display().buttonUp();
  std::this_thread::sleep_for(300ms);
}

// Clicks a row's arrow `times` times, each once its value label has shown
// the previous click (on a slow machine clicks closer than a frame would merge).
::testing::AssertionResult clickTimes(GameWindow& w, CanvasPoint arrow, CanvasPoint value, int times) {
  for (int i = 0; i < times; ++i) {
    const ScreenShot before = w.shot();
    w.clickAt(arrow);
    if (!w.waitFor("clicked", kScreenSeconds,
                   [&](const ScreenShot& s) { return s.inkChanged(before, w.box(value, 120, 40)) > 0.05; }))
      return ::testing::AssertionFailure() << "the value at (" << value.x << ", " << value.y
                                           << ") does not follow click " << i + 1;
  }
  return ::testing::AssertionSuccess();
}

TEST(PlayerPath, TheTouchLayoutEditedWithTheMouseIsTheHudsAfterARestart) {
  const std::filesystem::path folder = scenarioFolder("touch-layout");
  std::filesystem::remove_all(folder);
  {
    GameWindow w(folder / "edit");
    std::string error;
    ASSERT_TRUE(w.start(&error)) << error;
    ASSERT_TRUE(readTheTutorial(w));
    w.clickAt(menu::kSettings);
    ASSERT_TRUE(w.waitFor("settings", kScreenSeconds, [&](const ScreenShot& s) {
      return s.share(w.box(settings::kClose, 120, 30), kCloseRed) > 0.5;
    }));
    w.clickAt(settings::kButtonsTab);
    ASSERT_TRUE(w.waitFor("buttons-page", kScreenSeconds, [&](const ScreenShot& s) {
      // The preview's white captions, SHOOT where a match puts it.
      return s.inkWidth(w.box(kShootDefault, 160, 30), 220) > 60;
    }));

    dragWithTheMouse(w, kShootDefault, kShootMoved);
    ASSERT_TRUE(clickTimes(w, settings::kButtonWidthRight, settings::kButtonWidthValue, 5));  // 400, SHOOT's
    ASSERT_TRUE(clickTimes(w, settings::kButtonColorRight, settings::kButtonColorValue, 2));  // BLACK, RED
    EXPECT_TRUE(w.waitFor("shoot-moved-red", kScreenSeconds, [&](const ScreenShot& s) {
      return redCaption(w, s, kShootMoved) > 0.08 && redCaption(w, s, kShootDefault) < 0.01 &&
             redCaption(w, s, {280, 65}) > 0.08;  // MELEE stayed, red as well
    }));

    w.clickAt(settings::kControlsTab);
    ASSERT_TRUE(w.waitFor("controls-page", kScreenSeconds, [&](const ScreenShot& s) {
      return s.inkWidth(w.box(settings::kStaticJoystickValue, 160, 30), 200) > 60;  // DISABLED
    }));
    ASSERT_TRUE(clickTimes(w, settings::kStaticJoystickRight, settings::kStaticJoystickValue, 1));
    ASSERT_TRUE(clickTimes(w, settings::kJoystickSizeRight, settings::kJoystickSizeValue, 3));  // 8
    w.save("stick-fixed");
  }  // quit: every change is already in the store

  // The same player's folders, and a touch screen: SDL makes the mouse's
  // presses and moves finger events.
  GameWindow play(folder / "play", {"--map", "TestLab"});  // empties its folder first
  std::filesystem::copy(folder / "edit" / "home", folder / "play" / "home",
                        std::filesystem::copy_options::recursive);
  ::setenv("SDL_MOUSE_TOUCH_EVENTS", "1", 1);
  std::string error;
  const bool started = play.start(&error);
  ::unsetenv("SDL_MOUSE_TOUCH_EVENTS");
  ASSERT_TRUE(started) << error;
  ASSERT_TRUE(play.waitFor("match", kLoadSeconds, [&](const ScreenShot& s) { return hudShown(play, s); }));
  EXPECT_LT(redCaption(play, play.shot(), kShootMoved), 0.01) << "no touch buttons before the first touch";

  play.clickAt({0, 200});  // a finger on the sky
  EXPECT_TRUE(play.waitFor("hud-touch-layout", kScreenSeconds, [&](const ScreenShot& s) {
    return redCaption(play, s, kShootMoved) > 0.08 && redCaption(play, s, kShootDefault) < 0.01 &&
           s.share(play.box(kKnobAtRest, 60, 60), kKnob) > 0.6;
  })) << play.log();
}

}  // namespace
}  // namespace bh::test
