#include "tests/app/playerpath/player_steps.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "tests/app/playerpath/screens.h"
#include "tests/app/playerpath/text_width.h"

namespace bh::test {

namespace {

using namespace std::chrono_literals;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;
namespace menu = screens::menu;
namespace lobby = screens::lobby;

double shareOf(const GameWindow& w, const ScreenShot& s, CanvasPoint at, float width, float height, const Near& c) {
  return s.share(w.box(at, width, height), c);
}

AssertionResult failed(const GameWindow& w, const std::string& what) {
  return AssertionFailure() << what << " (screenshots in " << w.folder().string() << ")";
}

// The popup's OK and panel, told apart from the accent of PLAY beneath.
const Near kPopupOk{{242, 178, 38}, 8};
const Near kPopupPanel{{17, 19, 26}, 5};
const Near kArmoryClose{{115, 41, 41}, 12};
const Near kArmoryBuy{{41, 107, 56}, 12};
const Near kSlot{{28, 33, 43}, 6};

bool okGone(const GameWindow& w, const ScreenShot& s) {
  return shareOf(w, s, screens::popup::kOk, 120, 30, kPopupOk) < 0.05;
}

}  // namespace

std::filesystem::path scenarioFolder(const std::string& scenario) {
  return std::filesystem::path(BH_PLAYERPATH_OUT) / scenario;
}

bool mainMenuShown(const GameWindow& w, const ScreenShot& s) {
  // PLAY lit (not under the tutorial's dimming) and the row of windows.
  return shareOf(w, s, {0, -75}, 400, 30, screens::kAccent) > 0.6 &&
         shareOf(w, s, menu::kSettings, 200, 50, screens::kButton) > 0.4 &&
         shareOf(w, s, menu::kArmory, 200, 50, screens::kButton) > 0.4;
}

bool tutorialShown(const GameWindow& w, const ScreenShot& s) {
  return shareOf(w, s, menu::kTutorialNext, 200, 40, screens::kAccent) > 0.6 &&
         shareOf(w, s, {0, -75}, 400, 30, screens::kAccent) < 0.05;
}

bool popupShown(const GameWindow& w, const ScreenShot& s) {
  return shareOf(w, s, screens::popup::kOk, 120, 30, kPopupOk) > 0.5 &&
         shareOf(w, s, {-250, 20}, 60, 40, kPopupPanel) > 0.5;
}

bool lobbyShown(const GameWindow& w, const ScreenShot& s) {
  return shareOf(w, s, lobby::kVoteTestLab, 300, 100, screens::kButton) > 0.5 &&
         shareOf(w, s, lobby::kLeave, 300, 60, screens::kButton) > 0.5 &&
         shareOf(w, s, lobby::slot(3), 660, 50, kSlot) > 0.5;
}

bool hudShown(const GameWindow& w, const ScreenShot& s) {
  // The menus' backdrop is gone, and the HUD's MENU button and the points
  // have their lettering.
  const Box whole{0, 0, s.width(), s.height()};
  return s.share(whole, screens::kBackground) < 0.2 &&
         s.inkWidth(w.box({-24 - 55, -20 - 26, 1, 1}, 100, 40), 200) > 30 &&
         s.inkWidth(w.box({32 + 100, 40 + 30, 0, 0}, 200, 50), 200) > 15;
}

bool hudPanelTitled(const GameWindow& w, const ScreenShot& s, const std::string& title) {
  const int ink = s.inkWidth(w.box({0, 28, 0.5f, 0.3f}, 500, 36), 200);
  return std::abs(ink - textWidth(title, 30, true)) < 10;
}

bool gameOverShown(const GameWindow& w, const ScreenShot& s) {
  const Near panel{{21, 24, 31}, 8};
  const Near titleRed{{245, 82, 66}, 30};
  return s.share(w.box({0, 105}, 700, 400), panel) > 0.4 && s.share(w.box({0, 105 + 235 - 52}, 420, 60), titleRed) > 0.15;
}

int slotNameWidth(const GameWindow& w, const ScreenShot& s, int slot) {
  return s.inkWidth(w.box(lobby::slotName(slot), 400, 36), 180);
}

AssertionResult readTheTutorial(GameWindow& w) {
  ScreenShot page;
  if (!w.waitFor("tutorial-page-1", kScreenSeconds, [&](const ScreenShot& s) { return tutorialShown(w, s); }, &page))
    return failed(w, "the first start shows no tutorial");
  const Box text = w.box(menu::kTutorialText, 760, 160);
  for (int next = 2; next <= 4; ++next) {
    w.clickAt(menu::kTutorialNext);
    const ScreenShot before = page;
    const bool last = next == 4;
    if (!w.waitFor(last ? "tutorial-done" : "tutorial-page-" + std::to_string(next), kScreenSeconds,
                   [&](const ScreenShot& s) {
                     if (last) return mainMenuShown(w, s);
                     return tutorialShown(w, s) && s.changed(before, text) > 0.01;
                   },
                   &page))
      return failed(w, last ? "the third NEXT does not end the tutorial"
                            : "NEXT does not turn to page " + std::to_string(next));
  }
  return AssertionSuccess();
}

AssertionResult buyTheNiner(GameWindow& w) {
  w.clickAt(menu::kArmory);
  if (!w.waitFor("armory", kScreenSeconds, [&](const ScreenShot& s) {
        return shareOf(w, s, screens::armory::kClose, 120, 30, kArmoryClose) > 0.5 &&
               shareOf(w, s, screens::armory::kBuy, 300, 40, kArmoryBuy) > 0.3;
      }))
    return failed(w, "ARMORY does not open the armory on the Niner with BUY");
  w.clickAt(screens::armory::kBuy);
  if (!w.waitFor("niner-bought", kScreenSeconds, [&](const ScreenShot& s) {
        return shareOf(w, s, screens::armory::kBuy, 300, 40, kArmoryBuy) < 0.02 && popupShown(w, s);
      }))
    return failed(w, "BUY does not unlock the Niner (OWNED and its popup)");
  w.clickAt(screens::popup::kOk);
  if (!w.waitFor("niner-popup-closed", kScreenSeconds, [&](const ScreenShot& s) { return okGone(w, s); }))
    return failed(w, "OK does not close the armory's popup");
  w.clickAt(screens::armory::kClose);
  if (!w.waitFor("armory-closed", kScreenSeconds, [&](const ScreenShot& s) { return mainMenuShown(w, s); }))
    return failed(w, "CLOSE does not bring back the main menu");
  return AssertionSuccess();
}

AssertionResult quickPlayToTheLobby(GameWindow& w) {
  w.clickAt(menu::kPlay);
  if (!w.waitFor("play-screen", kScreenSeconds, [&](const ScreenShot& s) {
        return shareOf(w, s, menu::kQuickPlay, 400, 60, screens::kAccent) > 0.5 &&
               shareOf(w, s, menu::kSettings, 200, 50, screens::kButton) < 0.05;
      }))
    return failed(w, "PLAY does not open the play screen");
  w.clickAt(menu::kQuickPlay);
  ScreenShot s;
  if (!w.waitFor("lobby", kLoadSeconds, [&](const ScreenShot& shot) { return lobbyShown(w, shot) && slotNameWidth(w, shot, 0) > 15; }, &s))
    return failed(w, "QUICK PLAY does not bring the lobby with the player in the first slot");
  return AssertionSuccess();
}

AssertionResult voteReadyAndPlay(GameWindow& w) {
  const ScreenShot before = w.shot();
  w.clickAt(lobby::kVoteTestLab);
  if (!w.waitFor("voted-testlab", kScreenSeconds, [&](const ScreenShot& s) {
        return s.changed(before, w.box(lobby::kVoteTestLabCount, 60, 26)) > 0.05;
      }))
    return failed(w, "the TestLab vote's count does not change");
  w.clickAt(lobby::kReady);
  if (!w.waitFor("ready", kScreenSeconds, [&](const ScreenShot& s) {
        return shareOf(w, s, lobby::kReadyCheck, 26, 26, screens::kCheckGreen) > 0.6 &&
               shareOf(w, s, lobby::slotReady(0), 10, 40, screens::kReadyGreen) > 0.6;
      }))
    return failed(w, "READY does not tick and turn the player's bar green");
  if (!w.waitFor("match", kLoadSeconds, [&](const ScreenShot& s) { return hudShown(w, s); }))
    return failed(w, "the match does not load into the player's view with the HUD");
  return AssertionSuccess();
}

Blob findBlob(const ScreenShot& s, Box box, const std::function<bool(Rgb)>& match) {
  Blob b;
  b.left = box.x + box.w;
  b.right = box.x;
  double sx = 0, sy = 0;
  for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, s.height()); y += 2)
    for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, s.width()); x += 2) {
      if (!match(s.at(x, y))) continue;
      ++b.count;
      sx += x;
      sy += y;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
    }
  if (b.count > 0) {
    b.x = sx / b.count;
    b.y = sy / b.count;
  }
  return b;
}

bool robotColour(Rgb c) { return c.r > 170 && c.g > 60 && c.g < 170 && c.b < 80 && c.r - c.g > 60; }

namespace {
// The player's look: 0.003 of a look unit per pixel of motion, 3.5 degrees
// per unit and sensitivity step, sensitivity 5 by default; the camera's
// vertical field of view is 70 degrees.
constexpr double kDegreesPerPixel = 0.003 * 3.5 * 5;
constexpr double kFieldOfView = 70;
constexpr double kPi = 3.14159265358979;
}  // namespace

void turnBy(const GameWindow& w, double yawDegrees, double pitchDegrees) {
  // In steps, as a hand moves a mouse: one frame may take several.
  const int dx = static_cast<int>(std::lround(yawDegrees / kDegreesPerPixel));
  const int dy = static_cast<int>(std::lround(-pitchDegrees / kDegreesPerPixel));
  const int steps = std::max(1, (std::max(std::abs(dx), std::abs(dy)) + 199) / 200);
  int doneX = 0, doneY = 0;
  for (int i = 1; i <= steps; ++i) {
    const int toX = dx * i / steps, toY = dy * i / steps;
    w.display().moveBy(toX - doneX, toY - doneY);
    doneX = toX;
    doneY = toY;
    std::this_thread::sleep_for(40ms);
  }
}

void lookAt(const GameWindow& w, double x, double y, bool pitch) {
  const double focal = (GameWindow::kHeight / 2.0) / std::tan(kFieldOfView / 2 * kPi / 180);
  const double yaw = std::atan((x - GameWindow::kWidth / 2.0) / focal) * 180 / kPi;
  const double up = std::atan((GameWindow::kHeight / 2.0 - y) / focal) * 180 / kPi;
  turnBy(w, yaw, pitch ? up : 0);
}

namespace {
// Waits until the view has stopped turning (a loaded machine draws the
// mouse's motion frames later): two shots in a row alike in the middle.
void settle(const GameWindow& w) {
  const Box middle{0, GameWindow::kHeight / 4, GameWindow::kWidth, GameWindow::kHeight / 2};
  ScreenShot last = w.shot();
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(200ms);
    ScreenShot now = w.shot();
    if (now.changed(last, middle) < 0.03) return;
    last = std::move(now);
  }
}
}  // namespace

AssertionResult pressTheAmmoStation(GameWindow& w) {
  const VirtualDisplay& x = w.display();
  // The first spawn point faces north; the station is due west, ten units
  // off, at the height of the view. A step back (south) first: the
  // straight line passes a pillar's corner.
  x.keyDown("s");
  std::this_thread::sleep_for(200ms);
  x.keyUp("s");
  turnBy(w, -90);
  settle(w);
  // From afar its glowing screen is the cyan level with the view's middle
  // (the walls' cyan edges run higher, the floor's lower): turn to it
  // sideways and walk to some 2.5 units from it, the distance told by the
  // screen's width (1.26 units).
  auto screen = [](Rgb c) { return c.r < 130 && c.g > 200 && c.b > 200; };
  const Box band{GameWindow::kWidth / 2 - 300, GameWindow::kHeight / 2 - 60, 600, 120};
  const double focal = (GameWindow::kHeight / 2.0) / std::tan(kFieldOfView / 2 * kPi / 180);
  const Blob far = findBlob(w.shot(), band, screen);
  if (far.count < 4) {
    w.save("no-station-ahead");
    return failed(w, "the AMMO station is not ahead after turning west");
  }
  lookAt(w, (far.left + far.right) / 2.0, GameWindow::kHeight / 2.0, false);
  settle(w);
  const double distance = focal * 1.26 / std::max(far.right - far.left + 2, 1);
  if (distance > 2.8) {
    x.keyDown("w");
    std::this_thread::sleep_for(std::chrono::duration<double>((distance - 2.5) / 10.0));  // ten units a second
    x.keyUp("w");
    settle(w);
  }
  // Close by: the crosshair onto its BUY [E] control.
  auto control = [](Rgb c) { return c.r < 90 && c.g > 120 && c.g < 175 && c.b > 200; };
  // Looked at again until the crosshair is well inside it: a loaded
  // machine may show the turn a few frames late.
  for (int look = 0;; ++look) {
    const Blob buy = findBlob(w.shot(), {GameWindow::kWidth / 2 - 450, GameWindow::kHeight / 2 - 220, 900, 440}, control);
    if (buy.count < 20) {
      w.save("no-station-control");
      return failed(w, "the AMMO station's BUY control is not in view from close by");
    }
    const double dx = buy.x - GameWindow::kWidth / 2.0, dy = buy.y - GameWindow::kHeight / 2.0;
    if (std::abs(dx) < 20 && std::abs(dy) < 8) break;
    if (look == 5) {
      w.save("station-control-missed");
      return failed(w, "the crosshair does not come onto the AMMO station's BUY control");
    }
    lookAt(w, buy.x, buy.y);
    settle(w);
  }
  w.save("at-the-ammo-station");
  x.tap("e");
  // "NOT ENOUGH POINTS" over the control turned dark red, under the crosshair.
  const Near refusedRed{{150, 24, 24}, 50};
  if (!w.waitFor("station-refused", 10, [&](const ScreenShot& s) {
        return s.share(w.box({0, 0}, 300, 160), refusedRed) > 0.08;
      }))
    return failed(w, "E at the AMMO station with too few points shows no refusal");
  return AssertionSuccess();
}

AssertionResult shootRobotsUntilThePointsRise(GameWindow& w, const ScreenShot& before, double seconds) {
  const VirtualDisplay& x = w.display();
  const Box points = w.box({32 + 100, 40 + 30, 0, 0}, 200, 50);
  // The view without the HUD's top line and bottom corners.
  const Box view{0, 80, GameWindow::kWidth, GameWindow::kHeight - 200};
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int shots = 0;
  while (std::chrono::steady_clock::now() < end) {
    const ScreenShot now = w.shot();
    // Only the lettering's solid core: its edges take the colour of
    // whatever is behind the counter, which changes as the view turns.
    if (now.inkChanged(before, points, 245) > 0.08) {
      w.save(now, "points-rose");
      return AssertionSuccess();
    }
    const Blob robot = findBlob(now, view, robotColour);
    if (robot.count < 20) {
      turnBy(w, 25);  // look round for one
      std::this_thread::sleep_for(300ms);
      continue;
    }
    lookAt(w, robot.x, robot.y);
    std::this_thread::sleep_for(120ms);
    x.click(1);
    if (++shots % 10 == 0) x.tap("r");
    std::this_thread::sleep_for(150ms);
  }
  w.save("points-did-not-rise");
  return failed(w, "firing at the robots for " + std::to_string(static_cast<int>(seconds)) + " s earned no points");
}

AssertionResult renameInProfile(GameWindow& w, const std::string& name, bool inLobby) {
  w.clickAt(inLobby ? lobby::kProfile : menu::kProfile);
  if (!w.waitFor("profile", kScreenSeconds, [&](const ScreenShot& s) {
        // The accent title and the CLOSE button on the window's panel.
        return shareOf(w, s, {0, 175}, 200, 40, screens::kAccent) > 0.2 &&
               shareOf(w, s, screens::profile::kClose, 220, 50, screens::kButton) > 0.4;
      }))
    return failed(w, "PROFILE does not open the profile window");
  w.clickAt(screens::profile::kNameInput);
  std::this_thread::sleep_for(300ms);
  w.display().tap("End");
  for (int i = 0; i < 24; ++i) w.display().tap("BackSpace");
  // At a person's pace: a loaded machine's frames take several keys at once,
  // and a key typed faster than the window reads it can go missing.
  for (char c : name) {
    w.display().type(std::string(1, c));
    std::this_thread::sleep_for(120ms);
  }
  w.display().tap("Return");
  w.save("profile-renamed");
  w.clickAt(screens::profile::kClose);
  if (!w.waitFor("profile-closed", kScreenSeconds, [&](const ScreenShot& s) {
        return inLobby ? lobbyShown(w, s) : mainMenuShown(w, s);
      }))
    return failed(w, "CLOSE does not close the profile window");
  return AssertionSuccess();
}

}  // namespace bh::test
