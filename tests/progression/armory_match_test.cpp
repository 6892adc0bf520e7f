// A sight and a camouflage chosen in the armory are on that gun in the next
// match: the client buys and chooses them in its armory window, then plays
// TestLab, where the weapon builder assembles the guns from the stored keys.
#include <gtest/gtest.h>

#include "app/game/game_client.h"
#include "app/game/local_match.h"
#include "core/client_stores.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "player/players_setup.h"
#include "progression/armory.h"
#include "progression/armory_camo_controller.h"
#include "progression/weapon_selector.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_container.h"

namespace bh::test {
namespace {

TEST(ArmoryMatchTest, AnAcogAndACamouflageChosenInTheArmoryAreOnTheNinerInTheNextMatch) {
  game::MatchOptions options;
  options.onClientCreated = [](game::GameClient& c) {
    engine::GameContext& ctx = c.context();
    ctx.log().setEcho(false);
    clientStores(ctx).shop()->add(List::currencyName, 2000);
    engine::GameObject* window = ctx.templates().instantiate("Windows/Armory");
    ASSERT_NE(window, nullptr);
    ctx.step(2);
    Armory& armory = *window->getComponent<Armory>();
    armory.UnlockWeapon();                      // the Niner, in the middle first
    window->getComponent<WeaponSelector>()->ChangeSight(3);
    armory.UnlockSight();                       // its ACOG
    auto& camo = *window->getComponent<ArmoryCamoController>();
    camo.SelectCamo(7);                         // buys the honeycomb
    camo.SelectCamo(7);                         // and puts it on
    engine::destroy(*window);
    ctx.step(1);
  };
  game::LocalMatch match(options);
  engine::GameContext& ctx = match.client(0).context();
  ASSERT_EQ(UPlayerPrefs::GetInt(ctx, "WEAPON_PISTOL_01_SIGHT"), 3);
  ASSERT_EQ(UPlayerPrefs::GetInt(ctx, "WEAPON_PISTOL_01_CAMO"), 7);
  ASSERT_TRUE(match.connectAll());
  ASSERT_TRUE(match.loadMap("TestLab"));
  ASSERT_TRUE(match.runUntil([&] { return WeaponContainer::weapon(ctx, WeaponContainer::kPistol01) != nullptr; }, 10));

  engine::GameObject& niner = *WeaponContainer::weapon(ctx, WeaponContainer::kPistol01);
  auto* builder = niner.getComponent<WeaponBuilder>();
  ASSERT_NE(builder, nullptr);
  EXPECT_TRUE(builder->hasSight);
  ASSERT_NE(builder->sight.get(), nullptr);
  EXPECT_EQ(builder->sight->name(), "Acog");
  ASSERT_NE(builder->sightPos, nullptr);
  EXPECT_EQ(builder->sight->transform().parent(), builder->sightPos);
  const render::MaterialPtr honeycomb =
      render::RenderWorld::of(ctx).materials().material("Weapons/Camos/CamoHoneycomb");
  ASSERT_NE(honeycomb, nullptr);
  int painted = 0;
  for (render::MeshRenderer* r : niner.getComponentsInChildren<render::MeshRenderer>(true))
    if (r->sharedMaterial() == honeycomb) ++painted;
  EXPECT_GT(painted, 0);
  // A gun whose choices were never made keeps the standard look and no sight.
  auto* smg = WeaponContainer::weapon(ctx, WeaponContainer::kSmg01)->getComponent<WeaponBuilder>();
  EXPECT_FALSE(smg->hasSight);
}

}  // namespace
}  // namespace bh::test
