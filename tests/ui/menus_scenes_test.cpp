// The real Menu and Lobby scenes with clients against a real server on
// loopback (the menu's Matchmaker connects them), on the game clock: the
// version text, the first-start tutorial, the play screen's need for the
// starter pistol and the cross-fade, the shared windows and the black fade
// AddScreens brings, and a name saved in the lobby's profile window
// reaching the other player's lobby.
#include <gtest/gtest.h>

#include <string>

#include "bolthaven/version.h"
#include "core/black_fade.h"
#include "core/client_stores.h"
#include "core/global.h"
#include "core/list.h"
#include "core/menu_windows.h"
#include "core/uplayer_prefs.h"
#include "online/lobby_manager.h"
#include "online/matchmaker.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/store/shop_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "tests/online/online_fixture.h"
#include "ui/add_screens.h"
#include "ui/menu_ui_action.h"
#include "ui/menu_ui_controller.h"
#include "ui/profile_controller.h"
#include "ui/profile_menu_controller.h"
#include "ui/tutorial_controller.h"

namespace bh::test {
namespace {

// The scene's own button for an operation (a ChangeScreen one by its screen).
ui::Button* menuButton(engine::GameContext& ctx, const std::string& operation,
                       const ui::CanvasGroup* screen = nullptr) {
  // The search takes in inactive objects, so buttons on screens that are hidden at the moment are
  // found too. Buttons inside the profile window are passed over, as they can carry the same
  // operation. With no screen given, the first match is returned.
  for (MenuUIAction* a : ctx.scenes().findObjectsOfType<MenuUIAction>(true))
    if (a->operation == operation && !a->getComponentInParent<ProfileMenuController>(true) &&
        (!screen || a->screen.get() == screen))
      return a->getComponent<ui::Button>();
  return nullptr;
}

// A group counts as shown when it is active along with its parents and not fully transparent; null
// counts as not shown.
bool shown(const ui::CanvasGroup* g) { return g && g->gameObject().activeInHierarchy() && g->alpha() > 0.f; }

// Runs two clients through the online fixture; tests that need just one use index 0. The helpers
// look objects up afresh at each call, because a scene load replaces them.
class MenuScenes : public ::testing::Test {
 protected:
  // The result is dereferenced unchecked, so the client must have its menu scene open.
  MenuUIController& menu(int i = 0) { return *f.ctx(i).scenes().findObjectOfType<MenuUIController>(); }
  // A failed ASSERT leaves just this helper, and the test that called it goes on. That is also why
  // the helper returns void and not the button.
  void pressButton(int i, const std::string& operation, const ui::CanvasGroup* screen = nullptr) {
    ui::Button* b = menuButton(f.ctx(i), operation, screen);
    ASSERT_NE(b, nullptr) << operation;
    b->press();
  }
  // Coins are given first because the purchase is paid from the balance, and it goes through the
  // shop itself so that ownership is recorded as in play.
  void ownStarterPistol(int i) {
    Global::GiveCoins(f.ctx(i), 300);
    ASSERT_TRUE(clientStores(f.ctx(i)).shop()->purchase("WEAPON_PISTOL_01").ok);
  }
  OnlineFixture f{2};
};

TEST_F(MenuScenes, FirstStartShowsTheTutorialOverADisabledMenuThenNeverAgain) {
  ASSERT_TRUE(f.openMenu(0));
  f.match().step(2);
  engine::GameContext& ctx = f.ctx(0);
  MenuUIController& m = menu();
  ASSERT_NE(m.versionNumber.get(), nullptr);
  EXPECT_EQ(m.versionNumber->text(), std::string("v") + kGameVersion);
  EXPECT_EQ(m.activeScreen(), m.mainMenu.get());
  EXPECT_TRUE(shown(m.mainMenu.get()));
  EXPECT_FALSE(shown(m.playMenu.get()));
  EXPECT_FALSE(shown(m.about.get()));

  auto* tut = ctx.scenes().findObjectOfType<TutorialController>();
  ASSERT_NE(tut, nullptr);
  ASSERT_TRUE(tut->tutorial && tut->tutorial->activeSelf());
  ui::Button* about = menuButton(ctx, "ChangeScreen");
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(about->isInteractable()) << "menu buttons wait for the tutorial";
  // Two presses turn to pages two and three, and the third closes the tutorial.
  for (int page = 0; page < 3; ++page) pressButton(0, "TutorialNext");
  EXPECT_FALSE(tut->tutorial->activeSelf());
  EXPECT_TRUE(about->isInteractable());

  ASSERT_TRUE(f.openMenu(0));
  f.match().step(2);
  // Opening the menu again builds a new scene, so the old pointer must not be used. The search
  // includes inactive objects, since the tutorial is expected to be hidden now.
  tut = ctx.scenes().findObjectOfType<TutorialController>(true);
  ASSERT_NE(tut, nullptr);
  EXPECT_FALSE(tut->tutorial->activeSelf()) << "read once, gone for good";
}

TEST_F(MenuScenes, PlayNeedsTheStarterPistolAndScreensCrossFadeAtFadeSpeed) {
  // Marked as read before the menu opens, so the tutorial does not disable the buttons this test
  // presses.
  UPlayerPrefs::SetBool(f.ctx(0), List::has_viewed_tut_key, true);
  ASSERT_TRUE(f.openMenu(0));
  f.match().step(2);
  MenuUIController& m = menu();
  ui::CanvasGroup* mainMenu = m.mainMenu.get();
  ui::CanvasGroup* play = m.playMenu.get();

  // Without the pistol the change is refused outright: no fade starts, the main menu stays the
  // active screen and a popup with the reason is logged.
  m.ChangeScreen(play);
  f.match().step(1);
  EXPECT_EQ(m.activeScreen(), mainMenu);
  EXPECT_FALSE(m.changing());
  EXPECT_TRUE(f.log(0).contains(std::string("Popup: ") + MenuUIController::kNinerNeeded));

  ownStarterPistol(0);
  m.ChangeScreen(play);
  int frames = 0;
  float lastMainAlpha = 1.f;
  // The limit of 60 frames, one second, ends the loop even if the change never finishes.
  while (m.changing() && frames < 60) {
    f.match().step(1);
    ++frames;
    const int interactable = (mainMenu->interactable() ? 1 : 0) + (play->interactable() ? 1 : 0);
    // Neither screen takes input while the change runs, and exactly one does as soon as it is
    // over, so a click can never reach two screens.
    EXPECT_EQ(interactable, m.changing() ? 0 : 1) << "frame " << frames;
    // The alpha is followed just while the main menu is active. Each frame takes off 10/60, about
    // 0.167, so it reaches 0 from 1 in six frames; the play screen then needs six more.
    if (mainMenu->gameObject().activeSelf()) {
      EXPECT_NEAR(lastMainAlpha - mainMenu->alpha(), 10.f / 60.f, 1e-3f) << "10 alpha a second";
      lastMainAlpha = mainMenu->alpha();
    }
    EXPECT_FALSE(mainMenu->gameObject().activeSelf() && play->gameObject().activeSelf()) << "one after the other";
  }
  // 0.1 s out, 0.1 s in, at 1/60 s a frame.
  EXPECT_NEAR(frames, 12, 1);
  EXPECT_EQ(m.activeScreen(), play);
  EXPECT_TRUE(play->interactable());
  EXPECT_FLOAT_EQ(play->alpha(), 1.f);
  EXPECT_FALSE(mainMenu->gameObject().activeSelf());

  // Several buttons share the ChangeScreen operation, so the target screen picks out the one that
  // leads back.
  pressButton(0, "ChangeScreen", mainMenu);  // BACK
  EXPECT_TRUE(m.changing());
  f.match().runUntil([&] { return !m.changing(); }, 1);
  EXPECT_EQ(m.activeScreen(), mainMenu);
  EXPECT_TRUE(mainMenu->interactable());
  EXPECT_FALSE(play->gameObject().activeSelf());
}

TEST_F(MenuScenes, TheMenuGetsTheSharedWindowsAndTheRunsBlackFade) {
  ASSERT_TRUE(f.openMenu(0));
  f.match().step(2);
  engine::GameContext& ctx = f.ctx(0);
  auto* screens = ctx.scenes().findObjectOfType<AddScreens>();
  ASSERT_NE(screens, nullptr);
  EXPECT_TRUE(screens->profileMenu) << "Windows/Profile is in the build";
  // Compared with the template list instead of a fixed answer, so the test holds whether or not
  // the build has a settings window.
  EXPECT_EQ(static_cast<bool>(screens->settingsMenu), ctx.templates().has(AddScreens::kSettingsPath));
  BlackFade* fade = BlackFade::current(ctx);
  ASSERT_NE(fade, nullptr);
  // The fade must survive scene loads, because later scenes reuse it instead of making their own.
  EXPECT_TRUE(fade->gameObject().persistent());

  // The profile opens over the menu, which hides, and comes back on close.
  UPlayerPrefs::SetBool(ctx, List::has_viewed_tut_key, true);
  // Called on the controller and not through a button, so it does not depend on the buttons the
  // first-start tutorial disables.
  menu().OpenProfile();
  EXPECT_TRUE(MenuWindows::shared(ctx).profileMenuOpen);
  // The menu disappears within the call, without a fade of its own, while the window still needs
  // time to fade in.
  EXPECT_FLOAT_EQ(menu().menuGroup->alpha(), 0.f);
  EXPECT_FALSE(menu().menuGroup->interactable());
  // Half a second covers the window's fade of 0.2 s, so the close below starts from a fully open
  // window. The wait after it does the same for the fade out.
  f.runUntil([] { return false; }, 0.5);
  auto* window = screens->profileMenu->getComponent<ProfileMenuController>();
  ASSERT_NE(window, nullptr);
  window->DisableProfileMenu();
  f.runUntil([] { return false; }, 0.5);
  EXPECT_FALSE(MenuWindows::shared(ctx).profileMenuOpen);
  EXPECT_FLOAT_EQ(menu().menuGroup->alpha(), 1.f);
}

TEST_F(MenuScenes, ANameSavedInTheLobbysProfileReachesTheOtherPlayer) {
  ASSERT_TRUE(f.openMenu(0));
  ASSERT_TRUE(f.openMenu(1));
  // The first client is in the lobby before the second asks, so that there is a room for the
  // second to join.
  f.matchmaker(0)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == engine::kSceneLobby; }, 5));
  f.matchmaker(1)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(1) == engine::kSceneLobby; }, 5));
  f.match().step(5);

  engine::GameContext& ctx = f.ctx(0);
  pressButton(0, "OpenProfile");
  ASSERT_TRUE(MenuWindows::shared(ctx).profileMenuOpen);
  auto* profile = ctx.scenes().findObjectOfType<ProfileController>();
  ASSERT_NE(profile, nullptr);
  ui::InputField* field = profile->nameInput.get();
  ASSERT_NE(field, nullptr);
  f.runUntil([] { return false; }, 0.5);
  field->setText("Captain Ada");
  field->onEndEdit.invoke(field->text());
  EXPECT_EQ(UPlayerPrefs::GetString(ctx, ProfileList::name_key), "Captain Ada");

  // Joins the filled name slots, each followed by a bar, and skips empty references. Searching for
  // "Captain Ada|" therefore needs the name to end its slot's text.
  auto slotNames = [&](int i) {
    std::string all;
    for (const auto& t : f.lobby(i)->playerNames)
      if (t) all += t->text() + "|";
    return all;
  };
  // The player's own lobby gets one second to show the name. The other client gets four, because
  // the change has to reach it over the network.
  EXPECT_TRUE(f.runUntil([&] { return slotNames(0).find("Captain Ada|") != std::string::npos; }, 1))
      << slotNames(0);
  EXPECT_TRUE(f.runUntil([&] { return slotNames(1).find("Captain Ada|") != std::string::npos; }, 4))
      << slotNames(1);
}

}  // namespace
}  // namespace bh::test
