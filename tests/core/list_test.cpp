// The constants table: the lookups the game leans on and the armory
// catalogue agreeing with the table's ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "core/list.h"
#include "platform/store/shop_catalogue.h"

namespace bh {
namespace {

// Index 11 is the last one with a camo of its own. Anything past it or below zero falls back to
// the standard path, and the two int32 limits check that no cast or arithmetic on the index wraps
// into the table.
TEST(List, CamoPathOfAStoredIndex) {
  struct Case {
    std::int32_t index;
    std::string_view path;
  };
  const Case cases[] = {
      {0, "Weapons/Camos/CamoStandard"},
      {1, "Weapons/Camos/CamoLight"},
      {2, "Weapons/Camos/CamoFirstSnow"},
      {6, "Weapons/Camos/CamoStripeyBlue"},
      {8, "Weapons/Camos/CamoPixels"},
      {9, "Weapons/Camos/CamoSharp"},
      {10, "Weapons/Camos/CamoDigital"},
      {11, "Weapons/Camos/CamoFade"},
      {12, "Weapons/Camos/CamoStandard"},
      {-1, "Weapons/Camos/CamoStandard"},
      {std::numeric_limits<std::int32_t>::min(), "Weapons/Camos/CamoStandard"},
      {std::numeric_limits<std::int32_t>::max(), "Weapons/Camos/CamoStandard"},
  };
  for (const Case& c : cases) EXPECT_EQ(List::camoPath(c.index), c.path) << c.index;
  // Also keeps camoPath usable at compile time, fallback included: making it a runtime-only
  // function breaks the build here.
  static_assert(List::camoPath(12) == List::camo_standard_path);
}

// The table has 52 entries, so level 51 is the last with its own value. Levels 52, 60, 99 and
// level_max all reuse its 364500, while -1 is held at the first entry, 1500.
TEST(List, LevelExperienceUsesTheLastEntryBeyondTheTable) {
  struct Case {
    std::int32_t level;
    std::int32_t xp;
  };
  const Case cases[] = {
      {0, 1500}, {1, 3250}, {6, 16000}, {50, 360000}, {51, 364500}, {52, 364500},
      {60, 364500}, {99, 364500}, {List::level_max, 364500}, {-1, 1500},
  };
  for (const Case& c : cases) EXPECT_EQ(List::levelExperience(c.level), c.xp) << c.level;
}

TEST(List, LevelTableGrowsLevelByLevel) {
  // A slipped digit in the table shows up as a step down.
  EXPECT_EQ(List::levelXp.size(), 52u);
  // is_sorted accepts equal neighbours and adjacent_find looks for exactly those, so the two
  // checks together demand that every level costs strictly more than the one before.
  EXPECT_TRUE(std::is_sorted(List::levelXp.begin(), List::levelXp.end()));
  EXPECT_EQ(std::adjacent_find(List::levelXp.begin(), List::levelXp.end()), List::levelXp.end());
}

// Sight numbers without a sight, such as 4 and -1, still give a usable id ending in _NONE.
// weaponIndex answers -1 for an unknown id, so callers must check it before indexing.
TEST(List, PerWeaponKeysAndSightItems) {
  EXPECT_EQ(List::sightKey("WEAPON_SMG_01"), "WEAPON_SMG_01_SIGHT");
  EXPECT_EQ(List::camoKey("WEAPON_RIFLE_03"), "WEAPON_RIFLE_03_CAMO");
  EXPECT_EQ(List::sightItemId("WEAPON_SMG_01", 2), "WEAPON_SMG_01_RDS");
  EXPECT_EQ(List::sightItemId("WEAPON_SMG_01", 3), "WEAPON_SMG_01_ACOG");
  EXPECT_EQ(List::sightItemId("WEAPON_SMG_01", 4), "WEAPON_SMG_01_NONE");
  EXPECT_EQ(List::sightItemId("WEAPON_SMG_01", -1), "WEAPON_SMG_01_NONE");
  EXPECT_EQ(List::weaponIndex("WEAPON_PISTOL_01"), 0);
  EXPECT_EQ(List::weaponIndex("WEAPON_MELEE_02"), 12);
  EXPECT_EQ(List::weaponIndex("WEAPON_MELEE_03"), -1);
  EXPECT_TRUE(List::isMelee("WEAPON_MELEE_01"));
  EXPECT_FALSE(List::isMelee("WEAPON_SHOTGUN_01"));
}

// A repeated id would shrink its set below the literal count. The HUD colours and their names are
// parallel arrays joined by index, so equal sizes alone are not enough: entries 8 and 2 are
// sampled to catch a shifted or reordered list.
TEST(List, IdsAreDistinctAndPaletteNamesMatchColours) {
  EXPECT_EQ(std::set<std::string_view>(List::weaponSKUs.begin(), List::weaponSKUs.end()).size(), 13u);
  EXPECT_EQ(std::set<std::string_view>(List::camoSKUs.begin(), List::camoSKUs.end()).size(), 12u);
  EXPECT_EQ(std::set<std::string_view>(List::camoPaths.begin(), List::camoPaths.end()).size(), 12u);
  EXPECT_EQ(List::hudColors.size(), List::hudColorsNames.size());
  EXPECT_EQ(List::hudColorsNames[8], "Yellow");
  EXPECT_FLOAT_EQ(List::hudColors[8].g, 0.92156863f);
  EXPECT_FLOAT_EQ(List::hudColors[2].r, 0.5f);
}

// The shop's catalogue must sell exactly the ids the game asks it about.
TEST(List, ShopCatalogueCoversEveryWeaponSightAndCamo) {
  const auto catalogue = store::ShopCatalogue::standard();
  std::set<std::string> expected;
  for (auto weapon : List::weaponSKUs) {
    expected.insert(std::string(weapon));
    // Melee weapons take no sights, so only the weapon's own id is expected for them.
    if (List::isMelee(weapon)) continue;
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(List::sightSKUs.size()); ++s) {
      expected.insert(List::sightItemId(weapon, s));
    }
  }
  for (auto camo : List::camoSKUs) expected.insert(std::string(camo));

  std::set<std::string> sold;
  for (const auto& item : catalogue.items()) {
    sold.insert(item.id);
    EXPECT_EQ(item.currency, List::currencyName) << item.id;
  }
  // Comparing whole sets fails both ways: on an id the game uses but the shop lacks, and on one
  // the shop sells but the table does not know.
  EXPECT_EQ(sold, expected);
  for (std::size_t i = 0; i < List::camoSKUs.size(); ++i) {
    // The camos at index 9, 10 and 11 are owned from the start; 0 to 8 are not, even when their
    // price is 0.
    EXPECT_EQ(catalogue.find(List::camoSKUs[i])->ownedFromStart, i >= 9) << List::camoSKUs[i];
  }
  EXPECT_EQ(catalogue.find("WEAPON_MELEE_01")->price, 0);
  EXPECT_EQ(catalogue.find("camo_standard")->price, 0);
}

}  // namespace
}  // namespace bh
