// The local HUD in a match: it shows what Inputs and the gun in hand say,
// follows the stored HUD settings, drives the announcement queue's text and
// floats the local player's points.
#include "ui/local_hud.h"

#include <gtest/gtest.h>

#include <string>

#include "core/list.h"
#include "core/player_score.h"
#include "core/uplayer_prefs.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "tests/weapons/weapon_rig.h"
#include "ui/hud_message.h"
#include "ui/point.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_container.h"
#include "weapons/weapon_controller.h"

namespace bh {
namespace {

using W = WeaponContainer;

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
      messages = &ui.addComponent<HUDMessage>();
      hud = &ui.addComponent<LocalHUD>();
    }
    // What the first run stores (an empty store reads 0: no counter).
    saveSetting(SettingsList::ammo_count_size_key, SettingsList::ammo_count_size_default);
    runSeconds(1.0);
  }
  void setLocalPlayer() { inputs(0).localPlayer = engine::makeRef(rigObject); }
  void saveSetting(std::string_view key, int value) {
    UPlayerPrefs::SetInt(client(0), key, value);
    SettingsController::shared(client(0)).onSaveSettings.raise();
  }

  engine::GameObject* rigObject = nullptr;
  HUDMessage* messages = nullptr;
  LocalHUD* hud = nullptr;
};

TEST_F(LocalHUDTest, ShowsThePointsHealthAndTheAmmoOfTheGunInHand) {
  // Before the player is spawned: no bar, no counter, no crosshair.
  step(1);
  EXPECT_FALSE(hud->healthBack->gameObject().activeInHierarchy());
  EXPECT_FALSE(hud->ammoText->gameObject().activeInHierarchy());
  EXPECT_FALSE(hud->crosshair->activeInHierarchy());

  setLocalPlayer();
  inputs(0).localPlayerPoints = 1250;
  inputs(0).localPlayerHealth = 46.f;
  inputs(0).localPlayerMaxHealth = 115.f;
  WeaponAmmunition& pistol = ammo(0, W::kPistol01);
  pistol.bulletsInClip = 9;
  pistol.ammoLeft = 72;
  step(1);
  EXPECT_EQ(hud->pointText->text(), "1250");
  EXPECT_TRUE(hud->healthBack->gameObject().activeInHierarchy());
  EXPECT_NEAR(hud->healthFill->fillAmount(), 0.4f, 1e-5f);
  ASSERT_TRUE(hud->ammoText->gameObject().activeInHierarchy());
  EXPECT_EQ(hud->ammoText->text(), "9 / 72");
  EXPECT_TRUE(hud->crosshair->activeInHierarchy());

  pistol.FireWeapon();
  inputs(0).localPlayerPoints = -30;  // spending never shows stale points
  step(1);
  EXPECT_EQ(hud->ammoText->text(), "8 / 72");
  EXPECT_EQ(hud->pointText->text(), "-30");

  // The sight takes over from the crosshair while aiming.
  rig(0).activeWeaponAiming->SetCurrentlyAiming(true);
  step(1);
  EXPECT_FALSE(hud->crosshair->activeInHierarchy());
  rig(0).activeWeaponAiming->SetCurrentlyAiming(false);
  step(1);
  EXPECT_TRUE(hud->crosshair->activeInHierarchy());

  // A newly bought gun's own counts show once it is in hand.
  rig(0).AddNewWeapon(&slot(0, W::kSmg01));
  runSeconds(1.0);
  const WeaponAmmunition& smg = ammo(0, W::kSmg01);
  EXPECT_EQ(hud->ammoText->text(), std::to_string(smg.bulletsInClip) + " / " + std::to_string(smg.ammoLeft));
}

TEST_F(LocalHUDTest, TheOverlayRisesAsHealthDropsAndFadesAsItComesBack) {
  setLocalPlayer();
  inputs(0).localPlayerMaxHealth = 115.f;
  struct Case {
    float health;
    float alpha;  // fraction of the overlay's strongest alpha
  };
  // Full, a hit, a heavy hit, down (at 0 or below), regenerating back.
  for (const Case c : {Case{115.f, 0.f}, Case{86.25f, 0.25f}, Case{23.f, 0.8f}, Case{0.f, 1.f}, Case{-12.f, 1.f},
                       Case{57.5f, 0.5f}, Case{115.f, 0.f}}) {
    SCOPED_TRACE(testing::Message() << "health " << c.health);
    inputs(0).localPlayerHealth = c.health;
    step(1);
    EXPECT_NEAR(hud->screenBlood->color().a, c.alpha * hud->overlayMaxAlpha, 1e-5f);
    EXPECT_GT(hud->screenBlood->color().r, 0.5f) << "red";
    EXPECT_LT(hud->screenBlood->color().g, 0.1f);
  }
  // With the perk's larger maximum, the same health is a weaker overlay.
  inputs(0).localPlayerHealth = 150.f;
  inputs(0).localPlayerMaxHealth = 300.f;
  step(1);
  EXPECT_NEAR(hud->screenBlood->color().a, 0.5f * hud->overlayMaxAlpha, 1e-5f);
}

TEST_F(LocalHUDTest, ColoursAndCounterSizeFollowTheSavedSettings) {
  setLocalPlayer();
  struct Case {
    int color;
    size_t expected;  // index into the palette
  };
  for (const Case c : {Case{3, 3}, Case{8, 8}, Case{0, 0}, Case{9, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(testing::Message() << "hud_color " << c.color);
    saveSetting(SettingsList::hud_color_key, c.color);
    const ui::Color want{List::hudColors[c.expected].r, List::hudColors[c.expected].g,
                         List::hudColors[c.expected].b, List::hudColors[c.expected].a};
    EXPECT_EQ(hud->ammoText->color(), want);
    EXPECT_EQ(hud->pointText->color(), want);
    for (ui::Image* bar : hud->crosshairBars) EXPECT_EQ(bar->color(), want);
  }

  saveSetting(SettingsList::ammo_count_size_key, 200);
  step(1);
  EXPECT_TRUE(hud->ammoText->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(hud->ammoText->fontSize(), 200 * hud->ammoCounterScale);

  saveSetting(SettingsList::ammo_count_size_key, 0);
  step(1);
  EXPECT_FALSE(hud->ammoText->gameObject().activeInHierarchy()) << "size 0 hides the counter";

  // Only the settings-saved event makes the HUD read the store again.
  UPlayerPrefs::SetInt(client(0), SettingsList::ammo_count_size_key, 120);
  step(1);
  EXPECT_FALSE(hud->ammoText->gameObject().activeInHierarchy());
  SettingsController::shared(client(0)).onSaveSettings.raise();
  step(1);
  EXPECT_TRUE(hud->ammoText->gameObject().activeInHierarchy());
}

TEST_F(LocalHUDTest, AnnouncementsShowOnTheHudTextOneAfterAnother) {
  ASSERT_EQ(messages->messageText, hud->messageText);
  ASSERT_EQ(messages->messageGroup, hud->messageGroup);
  EXPECT_EQ(hud->messageGroup->alpha(), 0.f) << "nothing on screen at first";
  HUDMessage::Show(client(0), "Round finished!");
  HUDMessage::Show(client(0), "New round started!");
  step(1);
  EXPECT_EQ(hud->messageText->text(), "Round finished!");
  EXPECT_EQ(hud->messageGroup->alpha(), 1.f);
  EXPECT_GT(hud->messageText->transform().localScale().x, 2.f) << "it grows in from large";

  std::vector<std::string> seen{hud->messageText->text()};
  float lastAlpha = 1.f;
  bool faded = false;
  for (int i = 0; i < 6 * 60; ++i) {
    step(1);
    if (hud->messageText->text() != seen.back()) {
      EXPECT_TRUE(faded) << "the first faded out before the second came";
      seen.push_back(hud->messageText->text());
    }
    if (hud->messageGroup->alpha() < lastAlpha && hud->messageGroup->alpha() == 0.f) faded = true;
    lastAlpha = hud->messageGroup->alpha();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Round finished!", "New round started!"}));
  EXPECT_EQ(hud->messageGroup->alpha(), 0.f);
  EXPECT_NEAR(hud->messageText->transform().localScale().x, 1.f, 0.02f);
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

TEST_F(LocalHUDTest, AnnouncementsPlacedByDataKeepTheirText) {
  engine::GameContext& ctx = client(0);
  ui::Text* placed = nullptr;
  LocalHUD* second = nullptr;
  HUDMessage* queue = nullptr;
  {
    auto deferred = ctx.deferActivation();
    engine::GameObject& ui = ctx.createObject("LocalUI2");
    engine::GameObject& text = ctx.createObject("Message", &ui.transform());
    placed = &text.addComponent<ui::Text>();
    queue = &ui.addComponent<HUDMessage>();
    queue->messageText = placed;
    second = &ui.addComponent<LocalHUD>();
  }
  step(1);
  EXPECT_EQ(queue->messageText, placed);
  EXPECT_EQ(queue->messageGroup, nullptr);
  EXPECT_FALSE(second->messageText->gameObject().activeInHierarchy()) << "no second, unused text";
  queue->AddHUDMessage("Game Over!");
  step(1);
  EXPECT_EQ(placed->text(), "Game Over!");
}

}  // namespace
}  // namespace bh
