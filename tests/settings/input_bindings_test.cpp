// The player's controls: the stored form, rebinding one side of an action,
// conflicts, and a rebinding surviving a restart of the game on the same
// real store.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/uplayer_prefs.h"
#include "platform/input/context_input.h"
#include "settings/desktop_inputs.h"
#include "settings/input_bindings.h"
#include "settings/settings_list.h"
#include "tests/settings/settings_fixture.h"

namespace bh {
namespace {

using input::InputSource;
using input::Key;
using input::PadButton;
namespace a = input::actions;

// Checks the text form of the controls, rebinding on a running context and the published table of
// defaults. Encoding writes only the actions that differ from the defaults, so decoding has to
// start from bindings that already hold them. The store tests change the live bindings through
// rebind and resetAll, and a restart shows that saved controls reach the input state once a
// DesktopInputs is added.
TEST(StoredControls, OnlyChangedActionsAreStoredAndReadBack) {
  input::Bindings b = input::Bindings::desktopDefaults();
  EXPECT_EQ(bindings::encode(b), "") << "defaults store nothing, so new defaults reach old installs";
  // Binding adds to the sources an action has, so the defaults must go first or they would be
  // stored beside G and B.
  b.unbindAll(a::kReload);
  b.bind(a::kReload, InputSource::key(Key::G));
  b.bind(a::kReload, InputSource::pad(PadButton::B));
  const std::string stored = bindings::encode(b);
  EXPECT_EQ(stored, "Reload=Key:G,Pad:B");

  input::Bindings back = input::Bindings::desktopDefaults();
  bindings::decode(stored, back);
  EXPECT_EQ(back.sourcesFor(a::kReload), b.sourcesFor(a::kReload));
  EXPECT_EQ(back.sourcesFor(a::kFire), input::Bindings::defaultsFor(a::kFire));
}

TEST(StoredControls, DamagedEntriesAreSkippedAndTheRestKept) {
  input::Bindings b = input::Bindings::desktopDefaults();
  std::vector<std::string> rejected;
  // Semicolons part the entries and commas the sources. Fire loses only its unknown key and keeps
  // the right mouse button, while Melee, having no equals sign, is dropped whole and stays at its
  // defaults.
  bindings::decode("Nonsense=Key:G;Fire=Key:Nope,Mouse:Right;;Melee;Aim=Key:Z", b, &rejected);
  EXPECT_EQ(b.sourcesFor(a::kFire), std::vector{InputSource::mouse(input::MouseButton::Right)});
  EXPECT_EQ(b.sourcesFor(a::kAim), std::vector{InputSource::key(Key::Z)});
  EXPECT_EQ(b.sourcesFor(a::kMelee), input::Bindings::defaultsFor(a::kMelee));
  // The empty entry between the two semicolons is skipped without being reported.
  EXPECT_EQ(rejected, (std::vector<std::string>{"Nonsense=Key:G", "Key:Nope", "Melee"}));
}

class ControlsStoreTest : public testing::StoreFixture {};

TEST_F(ControlsStoreTest, RebindingOneSideKeepsTheOtherAndShowsConflicts) {
  ASSERT_TRUE(bindings::rebind(*ctx, a::kReload, InputSource::key(Key::E)));
  // A reference to the live bindings, so the checks after resetAll see the reset without fetching
  // them again.
  const input::Bindings& live = input::inputState(*ctx).bindings();
  EXPECT_EQ(live.sourcesFor(a::kReload), (std::vector{InputSource::pad(PadButton::X), InputSource::key(Key::E)}));
  EXPECT_EQ(bindings::conflicts(live, a::kReload), std::vector<std::string_view>{a::kInteract});
  EXPECT_EQ(bindings::conflicts(live, a::kInteract), std::vector<std::string_view>{a::kReload});
  EXPECT_EQ(bindings::sideLabel(live, a::kSwitchWeapon, false), "Q / WHEEL");
  EXPECT_EQ(bindings::sideLabel(live, a::kMoveBack, true), "L-STICK");
  // The last argument narrows the search to the pad side, where X clashes with nothing.
  EXPECT_TRUE(bindings::conflicts(live, a::kReload, true).empty()) << "the clash is on the keyboard side";
  EXPECT_FALSE(bindings::rebind(*ctx, a::kMenuAccept, InputSource::key(Key::G))) << "menu keys are not rebindable";

  bindings::resetAll(*ctx);
  EXPECT_TRUE(bindings::conflicts(live, a::kReload).empty());
  EXPECT_EQ(UPlayerPrefs::GetString(*ctx, SettingsList::key_bindings_key), "");
}

TEST_F(ControlsStoreTest, ARebindingSurvivesARestartAndDrivesTheGame) {
  ASSERT_TRUE(bindings::rebind(*ctx, a::kFire, InputSource::key(Key::J)));
  ASSERT_TRUE(bindings::rebind(*ctx, a::kFire, InputSource::pad(PadButton::A)));

  restart();
  input::InputState& in = input::inputState(*ctx);
  // Must be checked before DesktopInputs is added, as that is what loads the stored controls.
  EXPECT_EQ(in.bindings().sourcesFor(a::kFire), input::Bindings::defaultsFor(a::kFire)) << "fresh until read";
  ctx->createObject("Desktop").addComponent<DesktopInputs>();  // reads the player's controls
  // Keyboard and mouse count as one side, so J replaced the left mouse button and A then replaced
  // only the pad source.
  EXPECT_EQ(in.bindings().sourcesFor(a::kFire), (std::vector{InputSource::key(Key::J), InputSource::pad(PadButton::A)}));
  in.pressKey(Key::J);
  EXPECT_TRUE(in.actionDown(a::kFire));
  EXPECT_FALSE(in.actionHeld(a::kReload));
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// The README's table of controls is the one the game has: regenerate it
// from bindings::defaultsTable() when the defaults change.
TEST(ControlsDocs, TheReadmeCarriesTheDefaultControlsTable) {
  std::ifstream file(std::string(BH_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(file) << "README.md not found";
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string begin = "<!-- controls table: made by bindings::defaultsTable() -->\n";
  const std::string end = "<!-- end of controls table -->";
  const auto from = text.find(begin);
  const auto to = text.find(end);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // Compares just the text between the markers. The opening marker includes its line break, so the
  // table must start on the next line and match to the character.
  EXPECT_EQ(text.substr(from + begin.size(), to - from - begin.size()), bindings::defaultsTable());
}

}  // namespace
}  // namespace bh
