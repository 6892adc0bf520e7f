// The profile: the name rules (forbidden words in any case anywhere, empty
// and over-long names become the default name, a good name is stored as
// typed), the first start, the saved event and the name field; and the
// window's fades and open flag.
#include <gtest/gtest.h>

#include <string>

#include "core/client_stores.h"
#include "core/list.h"
#include "core/menu_windows.h"
#include "core/profile_events.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/store/scratch_dir.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "progression/level_controller.h"
#include "ui/profile_controller.h"
#include "ui/profile_menu_controller.h"
#include "ui/profile_ui_controller.h"

namespace bh {
namespace {

// Tests the stored name, the saved event and the text field together. Controllers are made by
// makeController and do their first work in the test's next step, so a test that needs a stored
// value writes it before that step.
class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() {
    context.log().setEcho(false);
    openClientStores(context, dir.path());
    // Subscribed before any controller exists, so the save made on a first start is counted too.
    // The handle is kept in a member for as long as the fixture lives.
    saved = ProfileEvents::of(context).onSaveProfile.subscribe([this] { ++saves; });
  }
  // Reads the preferences rather than the controller, so the tests see what was really stored.
  std::string stored() { return UPlayerPrefs::GetString(context, ProfileList::name_key); }
  // Controller and view share one input field, which lets a test see a replaced name come back in
  // it. The object's name, "Profile", is used for a lookup in the level test.
  ProfileController& makeController() {
    engine::GameObject& o = context.createObject("Profile");
    field = &context.createObject("NameInput", &o.transform()).addComponent<ui::InputField>();
    auto& controller = o.addComponent<ProfileController>();
    controller.nameInput = engine::makeRef(field);
    auto& view = o.addComponent<ProfileUIController>();
    view.nameInput = engine::makeRef(field);
    return controller;
  }

  store::ScratchDir dir{"profile-test"};
  engine::GameContext context{"profile"};
  engine::CapturedLog log{context.log()};
  engine::Subscription saved;
  int saves = 0;
  ui::InputField* field = nullptr;
};

TEST_F(ProfileTest, AFirstStartStoresTheDefaultNameAndShowsItInTheField) {
  makeController();
  context.step();
  EXPECT_EQ(stored(), "HAVENPLAYER");
  EXPECT_EQ(field->text(), "HAVENPLAYER");
  EXPECT_GE(saves, 1) << "raised when first active";
}

TEST_F(ProfileTest, AStoredNameIsKeptOnStart) {
  UPlayerPrefs::SetString(context, ProfileList::name_key, "Marta");
  makeController();
  context.step();
  EXPECT_EQ(stored(), "Marta");
  EXPECT_EQ(field->text(), "Marta");
}

TEST_F(ProfileTest, NamesAreStoredAsTypedOrReplacedByTheDefault) {
  ProfileController& profile = makeController();
  context.step();
  struct Case {
    std::string typed;
    std::string kept;
  };
  // Forbidden words match anywhere and in any case: "xxDEVxx" fails on "dev" and "BEAKster" on
  // "beak". The length limit is inclusive, so 32 letters are kept and 33 give the default name.
  const Case cases[] = {
      {"Marta", "Marta"},
      {"RoboSlayer 9000", "RoboSlayer 9000"},  // upper case kept as typed
      {"Zoë", "Zoë"},
      {"", "HAVENPLAYER"},                      // empty
      {"xxDEVxx", "HAVENPLAYER"},               // "dev" in capitals inside
      {"iamDeVeloper", "HAVENPLAYER"},          // mixed case at the end
      {"BEAKster", "HAVENPLAYER"},              // begins with "beak" in capitals
      {"abHer0Ncd", "HAVENPLAYER"},             // "her0n" between other letters
      {"h3r0n", "HAVENPLAYER"},
      {"Herronimo", "HAVENPLAYER"},
      {"Heron", "HAVENPLAYER"},
      {std::string(32, 'a'), std::string(32, 'a')},  // as long as the service carries
      {std::string(33, 'a'), "HAVENPLAYER"},          // longer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Resetting the stored name keeps a row from passing on the previous row's result, as several
    // rows in turn expect HAVENPLAYER.
    UPlayerPrefs::SetString(context, ProfileList::name_key, "before");
    const int before = saves;
    profile.SavePlayerName(c.typed);
    EXPECT_EQ(stored(), c.kept);
    EXPECT_EQ(saves, before + 1) << "one saved event per save";
    EXPECT_EQ(field->text(), c.kept) << "the field shows what was kept";
  }
}

TEST_F(ProfileTest, TheFieldsEndOfEditSavesTheName) {
  makeController();
  context.step();
  field->setText("Dev0ted");
  // Setting the text does not save by itself in this test; the end-of-edit event is raised by
  // hand, as leaving the field would raise it.
  field->onEndEdit.invoke(field->text());
  EXPECT_EQ(stored(), "HAVENPLAYER");
  EXPECT_EQ(field->text(), "HAVENPLAYER") << "a refused name is replaced in the field at once";
  field->setText("Nightowl");
  field->onEndEdit.invoke(field->text());
  EXPECT_EQ(stored(), "Nightowl");
}

TEST_F(ProfileTest, TheWindowShowsTheLevelAndTheExperienceInsideIt) {
  // 1501 points show as level 1 with 1 point inside it, so that level begins at 1500. The view
  // shows progress within the level, not the total.
  UPlayerPrefs::SetInt(context, List::total_xp_key, 1501);
  context.createObject("Levels").addComponent<LevelController>();
  makeController();
  engine::GameObject& o = *context.scenes().find("Profile");
  auto* view = o.getComponent<ProfileUIController>();
  auto& level = context.createObject("Level", &o.transform()).addComponent<ui::Text>();
  auto& progress = context.createObject("Progress", &o.transform()).addComponent<ui::Text>();
  view->levelText = engine::makeRef(&level);
  view->progressText = engine::makeRef(&progress);
  context.step();
  // Called directly so that the texts are refreshed after both references are set and the level
  // controller has started.
  view->UpdateRank();
  EXPECT_EQ(level.text(), "LEVEL 1");
  EXPECT_EQ(progress.text(), "1XP / 3,250XP");
}

TEST_F(ProfileTest, TheWindowFadesInOnARequestAndOutOnClose) {
  engine::GameObject& root = context.createObject("Profile");
  engine::GameObject& window = context.createObject("Window", &root.transform());
  auto& group = window.addComponent<ui::CanvasGroup>();
  // The controller sits on the parent and not on the window, so it stays active while the window
  // it fades is switched off.
  auto& menu = root.addComponent<ProfileMenuController>();
  menu.profileMenuGroup = engine::makeRef(&group);
  context.step();
  EXPECT_FALSE(window.activeSelf()) << "hidden when it wakes";
  EXPECT_FALSE(group.interactable());

  // The open flag, the active window and the busy state are all in place when the call returns;
  // just the fade needs frames.
  MenuWindows::RequestProfile(context);
  EXPECT_TRUE(MenuWindows::shared(context).profileMenuOpen);
  EXPECT_TRUE(window.activeSelf());
  EXPECT_TRUE(menu.busy());
  // At 1/60 s a frame each step adds 5/60, so six steps reach about 0.5. The seven after them make
  // 13, one more than the 12 needed for 1.
  context.step(6);  // 5 alpha a second: 0.2 s to 1
  EXPECT_FALSE(group.interactable()) << "not before it is fully shown";
  context.step(7);
  EXPECT_FLOAT_EQ(group.alpha(), 1.f);
  EXPECT_TRUE(group.interactable());
  EXPECT_FALSE(menu.busy());

  menu.DisableProfileMenu();
  EXPECT_FALSE(group.interactable());
  // The fade out takes 12 frames as well, so 14 leave two to spare. Input was already cut off by
  // the call itself, before the fade began.
  context.step(14);
  EXPECT_FALSE(window.activeSelf());
  EXPECT_FALSE(MenuWindows::shared(context).profileMenuOpen);
  EXPECT_FALSE(menu.busy());
  EXPECT_FLOAT_EQ(group.alpha(), 0.f) << "the window's own false did not open it again";
}

}  // namespace
}  // namespace bh
