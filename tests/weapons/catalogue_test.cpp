// The catalogue records and the weapon templates as data.
#include "weapons/catalogue_records.h"

#include <gtest/gtest.h>

#include <set>

#include "core/list.h"
#include "tests/weapons/weapon_rig.h"

namespace bh {
namespace {

TEST(CatalogueRecordsTest, EveryWeaponIdHasOneRecordAndUnknownIdsHaveNone) {
  std::set<std::string> ids;
  for (const auto& [id, record] : weaponRecords()) {
    ids.insert(id);
    EXPECT_FALSE(record.name.empty());
  }
  EXPECT_EQ(ids.size(), List::weaponSKUs.size());
  for (std::string_view sku : List::weaponSKUs) EXPECT_TRUE(weaponRecord(sku).has_value()) << sku;
  EXPECT_EQ(weaponRecord("WEAPON_SHOTGUN_01")->name, "Falcon");
  EXPECT_EQ(weaponRecord("WEAPON_RIFLE_03")->pointsPrice, 4250);
  EXPECT_FALSE(weaponRecord("weapon_smg_01").has_value()) << "ids are case-sensitive";
  EXPECT_EQ(sightRecord("_ACOG")->creditsPrice, 350);
  EXPECT_EQ(perkRecord("UPGRADE_PERK_CARRY")->pointsPrice, 4200);
  EXPECT_FALSE(perkRecord("OBSTACLE_DOOR_01").has_value());
  EXPECT_EQ(ammoRecord().pointsPrice, 3000);
}

}  // namespace
}  // namespace bh
