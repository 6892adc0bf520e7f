#include "tests/app/playerpath/player_steps.h"

#include <thread>

#include "tests/app/playerpath/screens.h"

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
  w.display().type(name);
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
