// The controls page of the real settings window: rows for every action,
// rebinding by clicking and pressing, conflicts, cancelling, the reset, and
// the look settings beside them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/uplayer_prefs.h"
#include "platform/input/context_input.h"
#include "platform/ui/button.h"
#include "settings/controls_page.h"
#include "settings/input_bindings.h"
#include "settings/settings_list.h"
#include "tests/settings/settings_window_fixture.h"

namespace bh {
namespace {

namespace a = input::actions;
using S = SettingsList;

// Drives the controls page inside the real settings window with simulated clicks, keys and pad
// events, then reads back the visible labels and the stored preferences. The constructor opens the
// window on the Keys tab, so each test can click the page's cells at once. A rebinding takes two
// steps: clicking a row's Key or Pad cell starts a wait, and the next key or pad press supplies
// the new source.
class ControlsPageTest : public testing::SettingsWindowFixture {
 protected:
  ControlsPageTest() {
    instantiateWindow();
    open();
    mouse.click(find("Menu/Panel/Tabs/Keys"));
    settle();
  }
  ControlsPage& page() { return *find("Menu/Panel/Pages/Keys").getComponent<ControlsPage>(); }
  std::string keyOf(std::string_view action) { return label("Menu/Panel/Pages/Keys/" + std::string(action) + "/Key/Label"); }
  std::string padOf(std::string_view action) { return label("Menu/Panel/Pages/Keys/" + std::string(action) + "/Pad/Label"); }
  std::string conflictOf(std::string_view action) {
    return label("Menu/Panel/Pages/Keys/" + std::string(action) + "/Conflict");
  }
  // Steps once with the key down and once with it up, so the press is seen in a frame of its own
  // and the key is not still held when the next rebinding starts.
  void press(input::Key key) {
    input::inputState(ctx()).pressKey(key);
    ctx().step();
    input::inputState(ctx()).releaseKey(key);
    ctx().step();
  }
  void padPress(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 7;
    e.cbutton.button = static_cast<Uint8>(b);
    input::inputState(ctx()).handleEvent(e);
    ctx().step();
    // Only the type changes, so the release names the same controller and button as the press.
    e.type = SDL_CONTROLLERBUTTONUP;
    input::inputState(ctx()).handleEvent(e);
    ctx().step();
  }
};

TEST_F(ControlsPageTest, EveryActionHasARowWithItsKeyAndPadButton) {
  EXPECT_TRUE(find("Menu/Panel/Pages/Keys").getComponent<ui::CanvasGroup>()->interactable());
  EXPECT_FALSE(find("Menu/Panel/Info").activeSelf()) << "the page uses the help panel's room";
  // Compared with the action list instead of a fixed number, so a new action fails here only if it
  // gets no row.
  EXPECT_EQ(page().rows().size(), controlActions().size());
  EXPECT_EQ(keyOf(a::kFire), "LEFT MOUSE");
  EXPECT_EQ(padOf(a::kFire), "RT");
  EXPECT_EQ(keyOf(a::kRevive), "F");
  EXPECT_EQ(padOf(a::kRevive), "LB");
  EXPECT_EQ(padOf(a::kChat), "-");
  EXPECT_EQ(padOf(a::kMoveForward), "L-STICK");
  // Two sources on the same side share one cell, joined by a slash.
  EXPECT_EQ(keyOf(a::kSwitchWeapon), "Q / WHEEL");
  EXPECT_EQ(label("Menu/Panel/Pages/Keys/Sensitivity/Value"), std::to_string(S::sensitivity_default));
  EXPECT_EQ(label("Menu/Panel/Pages/Keys/ControllerDeadZone/Value"), "15%");
  EXPECT_EQ(label("Menu/Panel/Pages/Keys/InvertLook/Value"), "OFF");
}

TEST_F(ControlsPageTest, ClickThenPressRebindsAndAClashIsShownOnBothRowsUntilReset) {
  mouse.click(find("Menu/Panel/Pages/Keys/Reload/Key"));
  EXPECT_EQ(keyOf(a::kReload), "PRESS A KEY");
  EXPECT_TRUE(ControlsPage::Capturing(ctx()));
  press(input::Key::G);
  EXPECT_EQ(keyOf(a::kReload), "G");
  EXPECT_EQ(padOf(a::kReload), "X") << "the pad side is untouched";
  // The pad source comes first because rebinding drops the old key and appends the new one. Reload
  // is the only entry, since actions still at their defaults are not stored.
  EXPECT_EQ(UPlayerPrefs::GetString(ctx(), S::key_bindings_key), "Reload=Pad:X,Key:G");

  mouse.click(find("Menu/Panel/Pages/Keys/Melee/Key"));
  press(input::Key::E);
  // E is already the key of the interact action, whose row is titled USE / BUY, so the untouched
  // row must gain a warning as well.
  EXPECT_EQ(conflictOf(a::kMelee), "ALSO USE / BUY");
  EXPECT_EQ(conflictOf(a::kInteract), "ALSO MELEE");

  mouse.click(find("Menu/Panel/Pages/Keys/Fire/Pad"));
  padPress(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(padOf(a::kFire), "Y");
  EXPECT_EQ(conflictOf(a::kSwitchWeapon), "ALSO FIRE");

  mouse.click(find("Menu/Panel/Pages/Keys/ResetControls"));
  EXPECT_EQ(keyOf(a::kReload), "R");
  EXPECT_EQ(keyOf(a::kMelee), "V / MIDDLE MOUSE");
  EXPECT_EQ(conflictOf(a::kInteract), "");
  EXPECT_EQ(UPlayerPrefs::GetString(ctx(), S::key_bindings_key), "");
}

TEST_F(ControlsPageTest, EscapeCancelsTheWaitAndLeavesTheWindowOpen) {
  mouse.click(find("Menu/Panel/Pages/Keys/Aim/Key"));
  pressEscape();
  ctx().step();
  EXPECT_FALSE(ControlsPage::Capturing(ctx()));
  EXPECT_EQ(keyOf(a::kAim), "RIGHT MOUSE");
  EXPECT_TRUE(SettingsMenuController::OptionsMenuEnabled(ctx())) << "that Escape belonged to the wait";
  // With no wait left to cancel, the second Escape reaches the window, which is given half a
  // second to close.
  pressEscape();
  ctx().advance(0.5f);
  EXPECT_FALSE(SettingsMenuController::OptionsMenuEnabled(ctx()));
}

TEST_F(ControlsPageTest, TheLookSettingsStepFromThePage) {
  mouse.click(find("Menu/Panel/Pages/Keys/InvertLook/Right"));
  mouse.click(find("Menu/Panel/Pages/Keys/ControllerDeadZone/Right"));
  mouse.click(find("Menu/Panel/Pages/Keys/FieldOfView/Left"));
  EXPECT_TRUE(UPlayerPrefs::GetBool(ctx(), S::invert_look_key));
  // One click to the right moves the dead zone by 5, from the default 15 to 20, while the field of
  // view moves by 1.
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx(), S::controller_dead_zone_key), 20);
  EXPECT_EQ(UPlayerPrefs::GetInt(ctx(), S::field_of_view_key), S::field_of_view_default - 1);
  EXPECT_EQ(label("Menu/Panel/Pages/Keys/InvertLook/Value"), "ON");
  EXPECT_EQ(label("Menu/Panel/Pages/Keys/ControllerDeadZone/Value"), "20%");
}

}  // namespace
}  // namespace bh
