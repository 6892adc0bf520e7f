// The HUD's crosshair and floating points in a match: the crosshair shows
// with a gun in hand in the HUD colour and hides while aiming a gun without
// a crosshair part; scored points float, fade and are reused.
#include "ui/local_hud.h"

#include <gtest/gtest.h>

#include <string>

#include "core/list.h"
#include "core/player_score.h"
#include "core/uplayer_prefs.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "tests/weapons/weapon_rig.h"
#include "ui/point.h"
#include "weapons/weapon_controller.h"

namespace bh {
namespace {

class LocalHUDTest : public test::WeaponMatch {
 protected:
  void SetUp() override {
    startWeapons(1);
    engine::GameContext& ctx = client(0);
    rigObject = &test::addRig(ctx);
    {
      // Built the way the "LocalUI" template builds it.
      auto deferred = ctx.deferActivation();
      engine::GameObject& ui = ctx.createObject("LocalUI");
      ui.setTag("LocalUI");
      ui.addComponent<ui::RectTransform>();
      ui.addComponent<ui::Canvas>();
      hud = &ui.addComponent<LocalHUD>();
    }
    runSeconds(1.0);
  }
  void setLocalPlayer() { inputs(0).localPlayer = engine::makeRef(rigObject); }
  void saveSetting(std::string_view key, int value) {
    UPlayerPrefs::SetInt(client(0), key, value);
    SettingsController::shared(client(0)).onSaveSettings.raise();
  }

  engine::GameObject* rigObject = nullptr;
  LocalHUD* hud = nullptr;
};

TEST_F(LocalHUDTest, TheCrosshairShowsWithAGunInHandAndInTheHudColour) {
  step(1);
  EXPECT_FALSE(hud->crosshair->activeInHierarchy()) << "no player, no crosshair";
  setLocalPlayer();
  step(1);
  EXPECT_TRUE(hud->crosshair->activeInHierarchy());
  // The sight takes over from a crosshair the gun does not drive.
  rig(0).activeWeaponAiming->SetCurrentlyAiming(true);
  step(1);
  EXPECT_FALSE(hud->crosshair->activeInHierarchy());
  rig(0).activeWeaponAiming->SetCurrentlyAiming(false);
  step(1);
  EXPECT_TRUE(hud->crosshair->activeInHierarchy());

  struct Case {
    int color;
    size_t expected;  // index into the palette
  };
  for (const Case c : {Case{3, 3}, Case{8, 8}, Case{9, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(testing::Message() << "hud_color " << c.color);
    saveSetting(SettingsList::hud_color_key, c.color);
    const engine::Vec4 want = List::hudColors[c.expected];
    for (ui::Image* bar : hud->crosshairBars) EXPECT_EQ(bar->color(), ui::Color(want));
  }
}

TEST_F(LocalHUDTest, ScoredPointsFloatUpFadeAndAreReused) {
  setLocalPlayer();
  rigObject->transform().setPosition({0, 0, -10});
  const engine::Vec3 hit{0, 1, 0};
  PlayerScore::ShowPoints(client(0), hit, 60);
  step(1);

  auto activePoints = [&] { return client(0).scenes().findObjectsOfType<Point>(); };
  std::vector<Point*> shown = activePoints();
  ASSERT_EQ(shown.size(), 1u);
  Point* point = shown[0];
  ASSERT_NE(point->text(), nullptr);
  EXPECT_EQ(point->text()->text, "60");
  EXPECT_NEAR(glm::length(point->target - hit), point->distance, 1e-4f);
  const float d = glm::length(rigObject->transform().position() - hit);
  EXPECT_NEAR(point->transform().localScale().x, d * point->sizeMultiplier, 1e-4f);

  runSeconds(1.0);
  EXPECT_GT(glm::length(point->transform().position() - hit), 0.5f * point->distance) << "it drifts off";
  // Read from its -z side, so its +z points away from the player.
  const engine::Vec3 toViewer = rigObject->transform().position() + engine::Vec3{0, 2, 0} - point->transform().position();
  EXPECT_LT(glm::dot(point->transform().forward(), toViewer), 0.f);

  runSeconds(point->lifeTime - 1.0 + 0.1);
  EXPECT_TRUE(point->gameObject().activeInHierarchy());
  EXPECT_LT(point->text()->color.a, 1.f) << "fading";
  runSeconds(1.0);
  EXPECT_FALSE(point->gameObject().activeInHierarchy()) << "back to the pool";

  PlayerScore::ShowPoints(client(0), {5, 1, 0}, 130);
  step(1);
  shown = activePoints();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], point) << "the finished number is reused";
  EXPECT_EQ(point->text()->text, "130");
  EXPECT_EQ(point->text()->color.a, point->originalColor.a) << "colour restored";
}

}  // namespace
}  // namespace bh
