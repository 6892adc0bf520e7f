// The catalogue records and the weapon templates as data.
#include "weapons/catalogue_records.h"

#include <gtest/gtest.h>

#include <set>

#include <map>

#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "content/platform/platform_components.h"
#include "content/textures/game_materials.h"
#include "core/list.h"
#include "platform/engine/captured_log.h"
#include "platform/render/text_mesh.h"
#include "tests/weapons/weapon_rig.h"
#include "weapons/melee_controller.h"
#include "weapons/register.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_shoot.h"

namespace bh {
namespace {

TEST(CatalogueRecordsTest, EveryWeaponIdHasOneRecordAndUnknownIdsHaveNone) {
  // The set drops repeated ids. Its size matching weaponSKUs, with a record found for each SKU,
  // means that no weapon is left out and no stray id is added, as long as the SKU list has no
  // repeats.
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
  // Each kind of item has its own lookup, so an id that is no perk gives an empty result, not some
  // default record.
  EXPECT_FALSE(perkRecord("OBSTACLE_DOOR_01").has_value());
  EXPECT_EQ(ammoRecord().pointsPrice, 3000);
}

}  // namespace
}  // namespace bh

// The weapon templates as the game loads them.
namespace bh {
namespace {

class WeaponTemplatesTest : public ::testing::Test {
 protected:
  // The order matters: the component classes are registered before install(), which takes the
  // registry, and the files have to load with a result of 0 before they are installed.
  void SetUp() override {
    content::registerPlatformComponents(registry);
    registerWeaponsComponents(registry);
    context.log().setEcho(false);
    content::registerGameMaterials(context);
    ASSERT_EQ(library.load(content::ContentLibrary::defaultDirectory(), context.log()), 0);
    library.install(context, registry);
  }
  content::ComponentRegistry registry;
  content::ContentLibrary library;
  // Declared last and so destroyed first: the registry and library handed to it by install() still
  // exist while its objects go.
  engine::GameContext context{"templates"};
};

TEST_F(WeaponTemplatesTest, EveryWeaponLoadsWithoutErrorsAndTheClassesDiffer) {
  engine::CapturedLog captured(context.log());
  std::map<std::string, WeaponShoot*> guns;
  for (std::string_view path : WeaponContainer::WEAPON_PATHS) {
    SCOPED_TRACE(std::string(path));
    engine::GameObject* weapon = context.templates().instantiate(path);
    ASSERT_NE(weapon, nullptr);
    if (List::isMelee(path)) {
      auto* melee = weapon->getComponent<MeleeController>();
      ASSERT_NE(melee, nullptr);
      EXPECT_EQ(melee->attackAnimNames.size(), 2u);
      EXPECT_GT(melee->AnimationLength(), 0.f) << "from the first swing clip";
      continue;
    }
    auto* builder = weapon->getComponent<WeaponBuilder>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->weaponName, "WEAPON_" + std::string(path.substr(8)));
    EXPECT_EQ(List::weaponSKUs[static_cast<size_t>(builder->globalWeaponIndex - 1)], builder->weaponName);
    auto* ammo = weapon->getComponent<WeaponAmmunition>();
    ASSERT_NE(ammo, nullptr);
    // The HUD shows the counter of the gun in hand; the guns carry none that sways with them.
    EXPECT_EQ(ammo->bulletCount, nullptr);
    guns[std::string(path.substr(8))] = weapon->getComponent<WeaponShoot>();
  }
  // The loader names the file in every complaint about it.
  for (const std::string& line : captured.texts()) EXPECT_EQ(line.find("templates/Weapons"), std::string::npos) << line;
  ASSERT_EQ(guns.size(), 11u);
  for (const auto& [name, g] : guns) EXPECT_EQ(g->bulletsPerShot, name == "SHOTGUN_01" ? 8 : 1) << name;
  // A class in one line each: pistols are slow and light, SMGs fast, rifles
  // hit harder and carry through more, the magnum hits hardest per round.
  EXPECT_GT(guns["SMG_01"]->rateoffFire, guns["PISTOL_01"]->rateoffFire);
  EXPECT_GT(guns["RIFLE_01"]->bulletDamage, guns["SMG_01"]->bulletDamage);
  EXPECT_GT(guns["PISTOL_03"]->bulletDamage, guns["RIFLE_03"]->bulletDamage);
  EXPECT_GT(guns["SHOTGUN_01"]->hipfireSpread, guns["SMG_02"]->hipfireSpread);
  EXPECT_LT(guns["RIFLE_02"]->aimingSpread, guns["SMG_02"]->aimingSpread);
}

}  // namespace
}  // namespace bh
