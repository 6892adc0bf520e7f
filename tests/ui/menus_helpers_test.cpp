// The scene pieces: AddScreens makes only the window templates the build
// has and the black fade once; Escape quits only when no window or field
// has it; the tutorial pages and is stored; the menu robot's lap and taps;
// a web link opens only the build's own pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/black_fade.h"
#include "core/client_stores.h"
#include "core/list.h"
#include "core/menu_windows.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/input/bindings.h"
#include "platform/input/context_input.h"
#include "platform/input/input_state.h"
#include "platform/store/scratch_dir.h"
#include "platform/store/shop_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/add_screens.h"
#include "ui/menu_robot.h"
#include "ui/on_click_load_something.h"
#include "ui/quit_on_escape_or_back.h"
#include "ui/tutorial_controller.h"

namespace bh {
namespace {

// Declaration order carries the setup here: log is built from the context's log, so context has to
// come before it, and destruction in reverse order ends log first. GoogleTest constructs a fresh
// fixture for each test, so coins, preferences and scenes do not carry over from one test to the
// next.
class MenuPiecesTest : public ::testing::Test {
 protected:
  // The body runs once all three members exist, so the stores open on a directory that is already
  // there.
  MenuPiecesTest() {
    context.log().setEcho(false);
    openClientStores(context, dir.path());
  }
  // Declared first so that it is destroyed last, after the context whose stores were opened on its
  // path.
  store::ScratchDir dir{"menus-test"};
  engine::GameContext context{"menus"};
  engine::CapturedLog log{context.log()};
};

TEST_F(MenuPiecesTest, AddScreensMakesOnlyTheWindowsThereAreAndOneBlackFade) {
  // Just two templates are registered, and each tags its root so that the copies can be counted
  // later. The window members without a template must stay null rather than fail.
  context.templates().add("Windows/Settings", [](engine::GameObject& root) { root.setTag("SettingsWindow"); });
  context.templates().add("BlackFade", [](engine::GameObject& root) {
    root.setTag("BlackFade");
    root.addComponent<BlackFade>();
  });
  auto& screens = context.createObject("Screens").addComponent<AddScreens>();
  screens.addChat = false;
  context.step();
  ASSERT_TRUE(screens.settingsMenu);
  EXPECT_EQ(screens.settingsMenu->transform().parent(), &screens.transform());
  EXPECT_FALSE(screens.profileMenu) << "no profile template in this build";
  EXPECT_FALSE(screens.armoryMenu);
  EXPECT_FALSE(screens.chat);
  EXPECT_EQ(context.scenes().findGameObjectsWithTag("BlackFade").size(), 1u);

  // A second scene's AddScreens finds the run's fade and makes none.
  context.scenes().loadScene(engine::kSceneLobby);
  // The step lets the scene load take effect before the next object is created, so that the new
  // AddScreens belongs to the second scene.
  context.step();
  context.createObject("Screens").addComponent<AddScreens>();
  context.step();
  EXPECT_EQ(context.scenes().findGameObjectsWithTag("BlackFade").size(), 1u);
  // A count of one needs both halves: the first scene's window is gone and the second AddScreens
  // made its own. A window surviving the load would give two.
  EXPECT_EQ(context.scenes().findGameObjectsWithTag("SettingsWindow").size(), 1u)
      << "the first scene's window went with its scene";
}

TEST_F(MenuPiecesTest, EscapeQuitsUnlessAWindowIsOpen) {
  context.createObject("Quit").addComponent<QuitOnEscapeOrBack>();
  context.step();
  input::InputState& in = input::inputState(context);

  // Sets just the open flag; no profile window exists in this test.
  MenuWindows::ProfileMenuEnabled(context, true);
  in.pressKey(input::Key::Escape);
  context.step();
  // The key is released and a frame run before the next press, so that each press counts as a new
  // one.
  in.releaseKey(input::Key::Escape);
  context.step();
  EXPECT_FALSE(context.quitting()) << "Escape was the window's";

  // The window closes on this Escape before the quitter looks.
  in.pressKey(input::Key::Escape);
  // The flag is already false when the quitter runs in the next step, so looking at the current
  // flag alone would quit here. The quitter also has to take account of the window having been
  // open just before.
  MenuWindows::ProfileMenuEnabled(context, false);
  context.step();
  EXPECT_FALSE(context.quitting()) << "the Escape that closed the window";
  in.releaseKey(input::Key::Escape);
  context.step();
  // By this press a whole frame has passed with the window closed and the key up, so Escape
  // belongs to the quitter.
  in.pressKey(input::Key::Escape);
  context.step();
  EXPECT_TRUE(context.quitting());
}

TEST_F(MenuPiecesTest, TheTutorialShowsOnFirstStartOnlyAndPagesThrough) {
  // Builds a menu and hands its parts back through the reference arguments. The play button hangs
  // under the root, not the panel, so hiding the tutorial leaves it active. The references are set
  // before the caller's first step, which is when the controller acts on them.
  auto build = [&](engine::GameObject*& panel, ui::Text*& page, ui::Button*& play) {
    engine::GameObject& root = context.createObject("Menu");
    panel = &context.createObject("Tutorial", &root.transform());
    page = &context.createObject("Text", &panel->transform()).addComponent<ui::Text>();
    play = &context.createObject("Play", &root.transform()).addComponent<ui::Button>();
    auto& tut = root.addComponent<TutorialController>();
    tut.tutorial = engine::makeRef(panel);
    tut.tutorialText = engine::makeRef(page);
    tut.buttonsToDisable = {engine::makeRef(play)};
    return &tut;
  };
  engine::GameObject* panel = nullptr;
  ui::Text* page = nullptr;
  ui::Button* play = nullptr;
  TutorialController* tut = build(panel, page, play);
  context.step();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(play->interactable());
  EXPECT_EQ(page->text(),
            "Hi there!\nBefore playing, go ahead and unlock the starter weapon in the armory.\n(1/3)");
  tut->Next();
  EXPECT_EQ(page->text(), tut->tut_b);
  EXPECT_TRUE(page->text().ends_with("\n(2/3)"));
  tut->Next();
  EXPECT_EQ(page->text(), tut->tut_c);
  EXPECT_TRUE(page->text().ends_with("\n(3/3)"));
  // Showing the last page does not yet count as read. The flag is stored by the Next that closes
  // it, so three pages take three calls.
  EXPECT_FALSE(UPlayerPrefs::GetBool(context, List::has_viewed_tut_key));
  tut->Next();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(play->interactable());
  EXPECT_TRUE(UPlayerPrefs::GetBool(context, List::has_viewed_tut_key));

  // The next menu: no tutorial, buttons as they are.
  build(panel, page, play);
  // build has pointed panel, page and play at a second set of objects, so these checks read the
  // new menu, which shares the stores where the flag was just saved.
  context.step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(play->interactable());
}

// The tutorial speaks of this desktop game: nothing about a battery, and
// every key it names is bound to what it says.
TEST_F(MenuPiecesTest, TheTutorialNamesOnlyControlsTheDesktopHas) {
  // Made without a game object, since just its text members are read.
  const TutorialController tut;
  const std::string pages = tut.tut_a + tut.tut_b + tut.tut_c;
  EXPECT_EQ(pages.find("battery"), std::string::npos);
  EXPECT_EQ(pages.find("custom lobby"), std::string::npos) << "the menu has no room creation of its own yet";
  namespace a = input::actions;
  using input::InputSource;
  const input::Bindings bindings = input::Bindings::desktopDefaults();
  // Each row ties a phrase of the third page to one action and the key or button it promises.
  // "WASD to move" takes four rows because it names four actions.
  const struct {
    const char* phrase;
    std::string_view action;
    InputSource source;
  } named[] = {
      {"WASD to move", a::kMoveForward, InputSource::key(input::Key::W)},
      {"WASD to move", a::kMoveLeft, InputSource::key(input::Key::A)},
      {"WASD to move", a::kMoveBack, InputSource::key(input::Key::S)},
      {"WASD to move", a::kMoveRight, InputSource::key(input::Key::D)},
      {"left click to fire", a::kFire, InputSource::mouse(input::MouseButton::Left)},
      {"right click to aim", a::kAim, InputSource::mouse(input::MouseButton::Right)},
      {"R to reload", a::kReload, InputSource::key(input::Key::R)},
      {"Q to switch", a::kSwitchWeapon, InputSource::key(input::Key::Q)},
      {"V for melee", a::kMelee, InputSource::key(input::Key::V)},
      {"E to use a station", a::kInteract, InputSource::key(input::Key::E)},
      {"T to chat", a::kChat, InputSource::key(input::Key::T)},
      {"Esc for the options", a::kCancel, InputSource::key(input::Key::Escape)},
  };
  for (const auto& n : named) {
    SCOPED_TRACE(n.phrase);
    EXPECT_NE(tut.tut_c.find(n.phrase), std::string::npos);
    const auto sources = bindings.sourcesFor(n.action);
    // Membership is enough: an action may have further sources besides the one the tutorial names.
    EXPECT_NE(std::find(sources.begin(), sources.end(), n.source), sources.end());
  }
}

TEST_F(MenuPiecesTest, TheMenuRobotDrivesRoundTheEdgeAndThe74thTapPays) {
  engine::GameObject& o = context.createObject("Robot");
  o.addComponent<ui::RectTransform>();
  auto& robot = o.addComponent<MenuRobot>();
  context.step();
  const auto pos = [&] { return o.getComponent<ui::RectTransform>()->anchoredPosition(); };
  EXPECT_FLOAT_EQ(pos().y, -360.f);
  // Sixty frames are one second, so x goes from about 0 to -50. The tolerance of 1.5 is a little
  // under two frames of travel at 50/60, about 0.83 each.
  context.step(60);
  EXPECT_NEAR(pos().x, -50.f * 60 / 60, 1.5f) << "leftwards along the bottom at 50 a second";
  robot.moveSpeed = 6000.f;  // a lap in well under a second of frames
  bool wentUp = false, wentRight = false, wentDown = false;
  // At 6000 a second the robot covers 100 a frame. The edge of 1280 by 720 is 4000 round, about 40
  // frames, so 120 frames leave ample room for a whole lap.
  for (int i = 0; i < 120; ++i) {
    const auto before = pos();
    context.step();
    const auto d = pos() - before;
    // Each flag needs a move in the right direction that began on the right edge: up the left
    // side, right along the top, down the right side. Once set, a flag stays set.
    wentUp |= d.y > 0 && before.x <= -640.f;
    wentRight |= d.x > 0 && before.y >= 360.f;
    wentDown |= d.y < 0 && before.x >= 640.f;
  }
  EXPECT_TRUE(wentUp && wentRight && wentDown);

  robot.moveSpeed = robot.standardSpeed;
  store::ShopStore& shop = *clientStores(context).shop();
  // The balance is taken as a baseline, so the test does not depend on what a new shop starts
  // with.
  const int coins = shop.balance(List::currencyName);
  for (int tap = 1; tap <= 73; ++tap) robot.IncreaseSpeed();
  EXPECT_EQ(shop.balance(List::currencyName), coins);
  // The 74th tap pays 10 coins and puts the speed back to standard.
  robot.IncreaseSpeed();
  EXPECT_EQ(shop.balance(List::currencyName), coins + 10);
  EXPECT_FLOAT_EQ(robot.moveSpeed, robot.standardSpeed);
}

TEST_F(MenuPiecesTest, WebLinksOpenOnlyTheBuildsOwnPages) {
  engine::GameObject& holder = context.createObject("Link");
  // The holder has to outlive the two scene loads below, because the same link is used after each.
  holder.markPersistent();
  auto& link = holder.addComponent<OnClickLoadSomething>();
  link.ResourceTypeToLoad = ResourceTypeOption::Web;
  for (const char* page : {"https://example.com/evil", "file:///etc/passwd", "unknown"}) {
    SCOPED_TRACE(page);
    link.ResourceToLoad = page;
    link.OnClick();
    EXPECT_TRUE(log.containsPart("this build has no address for the page"));
    EXPECT_FALSE(log.containsPart("opening"));
  }
  link.ResourceTypeToLoad = ResourceTypeOption::Scene;
  // A scene can be given as a build index in text, as here, or by name, as with "Menu" below. The
  // active scene is read after a step, once the load has taken effect.
  link.ResourceToLoad = "1";
  link.OnClick();
  context.step();
  EXPECT_EQ(context.scenes().activeScene().buildIndex, engine::kSceneLobby);
  link.ResourceToLoad = "Menu";
  link.OnClick();
  context.step();
  EXPECT_EQ(context.scenes().activeScene().buildIndex, engine::kSceneMenu);
}

}  // namespace
}  // namespace bh
