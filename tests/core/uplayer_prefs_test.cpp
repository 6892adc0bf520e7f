// UPlayerPrefs through a real client context and its encrypted store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/client_stores.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/store/scratch_dir.h"
#include "platform/store/shop_store.h"

namespace bh {
namespace {

using engine::GameContext;

class UPlayerPrefsTest : public ::testing::Test {
 protected:
  // Runs after both members below are built, so the directory and the context are ready when the
  // stores are opened.
  UPlayerPrefsTest() { openClientStores(context, dir.path()); }

  // Must stay declared before the context: members are destroyed in reverse order, so the context
  // goes while its directory still exists.
  store::ScratchDir dir{"uprefs-test"};
  GameContext context{"prefs-client"};
};

TEST_F(UPlayerPrefsTest, FreshInstallReadsZeroFalseAndEmpty) {
  for (auto key : {List::last_level_loaded_key, List::last_day_earned_key, List::ads_watched_today_key,
                   List::times_started_for_rating_key, List::rounds_testlab_key, List::rounds_yfelcorp_key,
                   List::total_xp_key}) {
    EXPECT_EQ(UPlayerPrefs::GetInt(context, key), 0) << key;
  }
  EXPECT_FALSE(UPlayerPrefs::GetBool(context, List::has_viewed_tut_key));
  EXPECT_EQ(UPlayerPrefs::GetString(context, "player_name"), "");
  EXPECT_EQ(UPlayerPrefs::GetFloat(context, "sensitivity"), 0.f);
  for (auto weapon : List::weaponSKUs) {
    EXPECT_EQ(UPlayerPrefs::GetInt(context, List::sightKey(weapon)), 0) << weapon;
    // An absent camouflage key reads as 0, and index 0 must map to the standard material, so a
    // weapon never customised still gets a valid path.
    const auto camo = UPlayerPrefs::GetInt(context, List::camoKey(weapon));
    EXPECT_EQ(camo, 0) << weapon;
    EXPECT_EQ(List::camoPath(camo), "Weapons/Camos/CamoStandard");
  }
}

TEST_F(UPlayerPrefsTest, WritesAreSeenAtOnceAndAfterARestart) {
  UPlayerPrefs::SetInt(context, List::total_xp_key, 12500);
  UPlayerPrefs::SetFloat(context, "sensitivity", 4.5f);
  UPlayerPrefs::SetString(context, "player_name", "Rivet");
  UPlayerPrefs::SetBool(context, List::has_viewed_tut_key, true);
  UPlayerPrefs::SetInt(context, List::camoKey("WEAPON_SMG_01"), 12);
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::total_xp_key), 12500);
  // Writing the same key again must replace 12500, and the restarted context below must see the
  // later value.
  UPlayerPrefs::SetInt(context, List::total_xp_key, 16000);
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::total_xp_key), 16000);

  // The first context is still alive while this one opens the same directory, so the values must
  // be readable from the store without the first client shutting down.
  GameContext restarted("prefs-client-again");
  openClientStores(restarted, dir.path());
  EXPECT_EQ(UPlayerPrefs::GetInt(restarted, List::total_xp_key), 16000);
  // Exact comparison works because 4.5 has an exact binary form and should come back unchanged.
  EXPECT_EQ(UPlayerPrefs::GetFloat(restarted, "sensitivity"), 4.5f);
  EXPECT_EQ(UPlayerPrefs::GetString(restarted, "player_name"), "Rivet");
  EXPECT_TRUE(UPlayerPrefs::GetBool(restarted, List::has_viewed_tut_key));
  // A stored camouflage index out of range still selects the standard material.
  EXPECT_EQ(List::camoPath(UPlayerPrefs::GetInt(restarted, List::camoKey("WEAPON_SMG_01"))),
            "Weapons/Camos/CamoStandard");
}

TEST_F(UPlayerPrefsTest, AKeyReadAsAnotherTypeGivesTheAbsentValue) {
  UPlayerPrefs::SetFloat(context, "field_of_view", 80.f);
  // 5 is chosen because a conversion would show: as a bool it would be true and as a string "5",
  // whereas the checks expect false and empty. Likewise 80.f must read as 0, not 80.
  UPlayerPrefs::SetInt(context, "player_color", 5);
  EXPECT_EQ(UPlayerPrefs::GetInt(context, "field_of_view"), 0);
  EXPECT_EQ(UPlayerPrefs::GetBool(context, "player_color"), false);
  EXPECT_EQ(UPlayerPrefs::GetString(context, "player_color"), "");
}

TEST_F(UPlayerPrefsTest, ClientsInOneProcessKeepTheirOwnValues) {
  store::ScratchDir otherDir("uprefs-other");
  GameContext other("other-client");
  openClientStores(other, otherDir.path());
  // Both clients write the same key with different values, and both writes precede the reads, so
  // storage shared across the process would make the first read return 2.
  UPlayerPrefs::SetInt(context, List::total_xp_key, 1);
  UPlayerPrefs::SetInt(other, List::total_xp_key, 2);
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::total_xp_key), 1);
  EXPECT_EQ(UPlayerPrefs::GetInt(other, List::total_xp_key), 2);
}

// A client whose shop file lost its last commits (a damaged write-ahead
// log) tells the player in its first scene's popup box, not only the log.
TEST(DamagedSave, IsToldToThePlayerInThePopupBox) {
  store::ScratchDir dir("uprefs-damaged");
  const auto live = dir.path() / "live", copy = dir.path() / "copy";
  {
    // The writer stays open until the files are copied, because closing the last connection to a
    // SQLite database normally folds the write-ahead log into the main file and removes it,
    // leaving nothing to damage.
    store::ShopStore writer(live, store::ShopCatalogue::standard(), [](store::Severity, std::string_view) {});
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(writer.add("coins", 5));
    std::filesystem::create_directories(copy);
    for (const auto& e : std::filesystem::directory_iterator(live))
      std::filesystem::copy_file(e.path(), copy / e.path().filename());
  }
  {
    // Opening for both reading and writing keeps the contents and overwrites in place; output mode
    // alone would empty the file.
    std::fstream wal(copy / "shop.db-wal", std::ios::in | std::ios::out | std::ios::binary);
    // In SQLite's log layout, a 32-byte header and a 24-byte frame header come first, so offset
    // 156 is inside the first frame's page data. A changed byte there breaks that frame's
    // checksum, and recovery stops before it.
    wal.seekp(32 + 24 + 100);
    wal.put('\x5a');
  }
  GameContext context("damaged-client");
  engine::CapturedLog log(context.log());
  openClientStores(context, copy);
  // This scene holds only a marker object, so there is no box to show the message in and the
  // popup's text goes to the log, where the test can read it.
  context.scenes().setBuilder(0, [](GameContext& c) { c.createObject("MenuMarker"); });
  context.scenes().loadScene(0);
  context.step();
  EXPECT_TRUE(log.contains(std::string("Popup (no message box in this scene): ") + kSaveDamagedMessage));
}

TEST(UPlayerPrefsWithoutStore, ReadsAbsentValuesAndSaysSoOnce) {
  GameContext context("no-store");
  engine::CapturedLog log(context.log());
  UPlayerPrefs::SetInt(context, List::total_xp_key, 5);
  EXPECT_EQ(UPlayerPrefs::GetInt(context, List::total_xp_key), 0);
  EXPECT_EQ(UPlayerPrefs::GetString(context, "player_name"), "");
  // One write and two reads all lack a store, yet a single error is expected: the report is made
  // once, not per call.
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.containsPart("before the preferences store was opened"));
}

}  // namespace
}  // namespace bh
