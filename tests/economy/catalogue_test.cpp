// The in-match catalogue's lookups, with their not-found values.
#include <gtest/gtest.h>

#include <string>

#include "economy/inventory.h"
#include "platform/engine/context.h"

namespace bh {
namespace {

// One row of expected lookups. 9999999 is the not-found value of both prices, while 0 is a real
// price: the wrench costs 0 in both currencies. An id can be found by one lookup and missed by
// another, as the doors are.
struct PriceCase {
  const char* sku;
  std::int32_t points;
  std::int32_t credits;
  const char* name;
};

TEST(Inventory, PricesAndNamesByIdWithTheirNotFoundValues) {
  const PriceCase cases[] = {
      {"OBSTACLE_DOOR_07", 3600, 9999999, "UNIDENTIFIED"},  // doors have a price and no name
      {"OBSTACLE_DOOR_01", 1200, 9999999, "UNIDENTIFIED"},
      {"OBSTACLE_DOOR_10", 2300, 9999999, "UNIDENTIFIED"},
      {"WEAPON_MELEE_01", 0, 0, "Wrench"},
      {"WEAPON_PISTOL_01", 0, 300, "Niner"},
      {"WEAPON_SMG_01", 1850, 800, "MPK-5"},
      {"WEAPON_RIFLE_03", 4250, 2500, "Scarred"},
      {"_ACOG", 9999999, 350, "ACOG"},  // sights have no point price
      {"_NONE", 9999999, 0, "N/A"},
      {"AMMO", 3000, 9999999, "Ammo"},
      {"UPGRADE_PERK_CARRY", 4200, 9999999, "Carrier"},
      {"UPGRADE_PERK_HANDS", 1800, 9999999, "Swift Hands"},
      {"weapon_smg_01", 9999999, 9999999, "UNIDENTIFIED"},  // ids are case-sensitive
      {"OBSTACLE_DOOR_11", 9999999, 9999999, "UNIDENTIFIED"},
      {"", 9999999, 9999999, "UNIDENTIFIED"},
  };
  // The empty id goes through the same three lookups as the others. The trace adds the id to the
  // message of a failing check.
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.sku);
    EXPECT_EQ(Inventory::ReturnPointsPrice(c.sku), c.points);
    EXPECT_EQ(Inventory::ReturnCreditsPrice(c.sku), c.credits);
    EXPECT_EQ(Inventory::ReturnName(c.sku), c.name);
  }
}

TEST(Inventory, RatingsOnlyForTheirOwnKindOfItem) {
  struct StatCase {
    const char* sku;
    const char* type;
    float value;
  };
  // A rating that does not belong to the item reads 0 and raises no error: _RDS has a zoom of 0.3
  // but a damage of 0, and a perk has no rpm. The type must be spelled in lower case, as "Damage"
  // also gives 0.
  const StatCase cases[] = {
      {"WEAPON_SHOTGUN_01", "spread", 1.f}, {"WEAPON_SMG_04", "capacity", 0.9f}, {"WEAPON_RIFLE_01", "rpm", 0.63f},
      {"WEAPON_MELEE_02", "damage", 0.9f},  {"_RDS", "zoom", 0.3f},              {"_RDS", "damage", 0.f},
      {"WEAPON_SMG_01", "zoom", 0.f},       {"WEAPON_SMG_01", "Damage", 0.f},    {"AMMO", "damage", 0.f},
      {"UPGRADE_PERK_SPEED", "rpm", 0.f},
  };
  for (const StatCase& c : cases) EXPECT_FLOAT_EQ(Inventory::ReturnStat(c.sku, c.type), c.value) << c.sku << " " << c.type;
}

TEST(Inventory, EveryDoorIdIsPricedAndNoWeaponWithoutAContainer) {
  // Checked first because the loop below would pass without testing anything if the table were
  // empty.
  ASSERT_EQ(Inventory::doors().size(), 10u);
  for (const auto& [id, door] : Inventory::doors()) EXPECT_EQ(Inventory::ReturnPointsPrice(id), door.pointsPrice) << id;
  engine::GameContext ctx;
  // Nothing has made the local weapons: no object behind any id.
  EXPECT_EQ(Inventory::ReturnWeapon(ctx, "WEAPON_SMG_01"), nullptr);
  // AMMO has a price but is not a weapon, so it has no object either.
  EXPECT_EQ(Inventory::ReturnWeapon(ctx, "AMMO"), nullptr);
}

}  // namespace
}  // namespace bh
