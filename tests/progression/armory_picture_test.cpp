// The armory drawn offscreen with the GL renderer: the window over the
// stage camera, the Niner with its ACOG and honeycomb camouflage in the
// middle. BH_ARMORY_PNG=file keeps the picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game/component_catalog.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "content/textures/game_materials.h"
#include "core/client_stores.h"
#include "core/iap_message.h"
#include "core/list.h"
#include "core/menu_windows.h"
#include "platform/render/image_file.h"
#include "platform/store/scratch_dir.h"
#include "progression/armory.h"
#include "progression/armory_camo_controller.h"
#include "progression/weapon_selector.h"
#include "tests/support/offscreen_ui_scene.h"

namespace bh::test {
namespace {

// Pixels in the box that differ clearly from `rgb`.
int differing(const render::Image& img, int x0, int y0, int x1, int y1, glm::ivec3 rgb) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = img.pixel(x, y);
      if (std::abs(p[0] - rgb.r) + std::abs(p[1] - rgb.g) + std::abs(p[2] - rgb.b) > 30) ++n;
    }
  return n;
}

TEST(ArmoryPictureTest, TheWindowShowsTheGunInTheMiddleOfItsStage) {
  OffscreenUiScene scene;
  std::string why;
  if (!scene.open("armory-picture", 1280, 720, why)) GTEST_SKIP() << why;
  engine::GameContext& ctx = *scene.context();
  content::ComponentRegistry registry;
  game::registerGameComponents(registry);
  content::ContentLibrary content;
  content.load(content::ContentLibrary::defaultDirectory(), ctx.log());
  content.install(ctx, registry);
  content::registerGameMaterials(ctx);
  store::ScratchDir dir("armory-picture");
  openClientStores(ctx, dir.path());
  clientStores(ctx).shop()->add(List::currencyName, 2500);

  ctx.createObject("Popups").addComponent<IAPMessage>();
  engine::GameObject* window = ctx.templates().instantiate("Windows/Armory");
  ASSERT_NE(window, nullptr);
  ctx.step(2);
  const render::Image closed = scene.frame();
  // Closed, the stage camera draws nothing: the scene's dark blue shows.
  EXPECT_EQ(differing(closed, 560, 290, 720, 360, {0, 0, 128}), 0);

  MenuWindows::RequestArmory(ctx);
  ctx.advance(0.5f);
  auto& armory = *window->getComponent<Armory>();
  armory.UnlockWeapon();
  window->getComponent<WeaponSelector>()->ChangeSight(3);
  armory.UnlockSight();
  auto& camo = *window->getComponent<ArmoryCamoController>();
  camo.SelectCamo(7);
  camo.SelectCamo(7);
  ctx.advance(10.f);  // the three popups have gone, the bars have eased
  const render::Image img = scene.frame();
  if (const char* out = std::getenv("BH_ARMORY_PNG")) render::writePng(img, out, nullptr);
  // The stage's clear colour around the gun, the gun itself in the middle.
  const glm::ivec3 stageClear{14, 15, 19};
  EXPECT_EQ(differing(img, 420, 230, 440, 250, stageClear), 0);
  EXPECT_GT(differing(img, 540, 270, 740, 380, stageClear), 500);
  // The damage bar's fill: the Niner's 0.09 of 300 units, in the accent colour.
  EXPECT_GT(differing(img, 46, 251, 56, 259, stageClear), 50);
}

}  // namespace
}  // namespace bh::test
