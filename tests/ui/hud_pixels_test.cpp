// The HUD of a two-player TestLab match drawn by the real OpenGL renderer
// into an offscreen window through the first player's eyes: the team-mate's
// name tag over them, the points, the perk slots, the clock and frame
// counter, the ammo counter and the round; then the options panel slid in
// with the scoreboard; the touch layout; the downed panel, and the
// team-mate's "HOLD F TO REVIVE" on its own screen. The match runs
// headless; the renderer is attached for the frames that are drawn, as the
// headless runner's screenshot does. BH_UI_TEST_PNG=dir keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game/game_client.h"
#include "app/game/local_match.h"
#include "core/robot_controller.h"
#include "core/uplayer_prefs.h"
#include "economy/world_ui_input_controller.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/render/window.h"
#include "tests/ui/match_pixels.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/render_bridge.h"
#include "platform/ui/text.h"
#include "player/player_health.h"
#include "player/players_setup.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "ui/indicators.h"
#include "ui/revive_ui.h"
#include "ui/ui_controller.h"
#include "tests/support/game_sounds.h"

namespace bh::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

TEST(HudPixels, TheTeamMatesTagThePointsAndTheOptionsPanelThroughThePlayersEyes) {
  OffscreenWindow offscreen;
  std::string why;
  if (!offscreen.open(kWidth, kHeight, why)) GTEST_SKIP() << "no GL context can be made here: " << why;
  ASSERT_NE(offscreen.renderer, nullptr) << why;
  render::Renderer* renderer = offscreen.renderer.get();
  render::Window* window = offscreen.window.get();

  game::MatchOptions options;
  options.clients = 2;
  options.sounds = &test::gameSounds();
  options.onClientCreated = [](game::GameClient& c) { c.context().log().setEcho(false); };
  game::LocalMatch match(options);
  ASSERT_TRUE(match.connectAll());
  engine::GameContext& ctx = match.client(0).context();
  engine::GameContext& mate = match.client(1).context();
  // What the first run stores for these.
  using S = SettingsList;
  UPlayerPrefs::SetBool(ctx, S::player_indicators_key, true);
  UPlayerPrefs::SetBool(ctx, S::local_time_key, true);
  UPlayerPrefs::SetBool(ctx, S::fps_counter_key, true);
  UPlayerPrefs::SetInt(ctx, S::ammo_count_size_key, S::ammo_count_size_default);
  ASSERT_TRUE(match.loadMap("TestLab"));
  // The robots must not end the pictures: each player is made unhurtable as
  // soon as it spawns (a slow machine may see the first robots early).
  auto unhurtable = [&] {
    for (engine::GameContext* c : {&ctx, &mate})
      if (engine::GameObject* p = PlayersSetup::shared(*c).localPlayer.get())
        if (auto* h = p->getComponentInChildren<PlayerHealth>(); h && !h->downed) h->currentHealth = 1e9f;
  };
  ASSERT_TRUE(match.runUntil(
      [&] {
        unhurtable();
        return PlayersSetup::shared(ctx).localPlayerUI && PlayersSetup::shared(mate).localPlayer &&
               RobotController::CurrentRound(ctx) >= 1;
      },
      12));
  match.step(2);
  engine::GameObject& hudObject = *PlayersSetup::shared(ctx).localPlayerUI;
  UIController& hud = *hudObject.getComponent<UIController>();

  // The team-mate stands 7 m ahead, slightly to the right; two perks bought.
  engine::GameObject& eye = *ctx.scenes().findWithTag("PlayerCamera");
  engine::Vec3 forward = eye.transform().forward();
  forward.y = 0;
  forward = glm::normalize(forward);
  const engine::Vec3 right = glm::normalize(glm::cross(engine::Vec3{0, 1, 0}, forward));
  engine::Vec3 spot = eye.transform().position() + forward * 7.f + right * 1.2f;
  spot.y = PlayersSetup::shared(ctx).localPlayer->transform().position().y;
  PlayersSetup::shared(mate).localPlayer->transform().setPosition(spot);
  unhurtable();
  WorldUIInputController::shared(ctx).onUpgradeFinished.raise("UPGRADE_PERK_HEALTH");
  WorldUIInputController::shared(ctx).onUpgradeFinished.raise("UPGRADE_PERK_SPEED");
  match.runUntil([] { return false; }, 1.5);

  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(renderer);
  world.setWindow(window);
  world.autoPresent = false;
  ui::RenderBridge::attach(ctx);
  match.step(2);
  // A first frame that stalls the thread past the service's silence
  // timeout drops the connection and, with it, the match and this HUD.
  ASSERT_TRUE(match.client(0).network().inRoom() && PlayersSetup::shared(ctx).localPlayerUI.get() == &hudObject)
      << "the connection was lost while the first frame was drawn";
  const render::Image img = renderer->readPixels();
  const char* dir = std::getenv("BH_UI_TEST_PNG");
  if (dir) render::writePng(img, std::string(dir) + "/hud-testlab.png");
  ASSERT_EQ(img.width, kWidth);

  // The tag: the mate's name in white above the view's centre, right of it.
  auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto* indicators = hudObject.getComponent<Indicators>();
  ASSERT_NE(indicators, nullptr);
  ASSERT_EQ(indicators->indicatorObjects.size(), 1u);
  engine::GameObject* tag = indicators->pooledPlayerIndicators.at(0).get();
  ASSERT_NE(tag, nullptr);
  ASSERT_TRUE(tag->activeSelf());
  const engine::Vec2 tagAt = tag->getComponent<ui::RectTransform>()->anchoredPosition();
  const int tx = kWidth / 2 + static_cast<int>(tagAt.x), ty = kHeight / 2 - static_cast<int>(tagAt.y);
  EXPECT_GT(tagAt.x, 0.f);
  EXPECT_GT(count(img, tx - 100, ty - 30, tx + 100, ty + 12, white), 60) << "the name is drawn";
  // The points, "1000", white at the bottom left; the clock and counter at the top left.
  EXPECT_GT(count(img, 32, kHeight - 100, 200, kHeight - 40, white), 150);
  EXPECT_GT(count(img, 28, 18, 200, 50, white), 40) << "clock";
  EXPECT_GT(count(img, 28, 54, 300, 80, white), 40) << "frame counter";
  // The two perk slots: the health icon's red and the speed icon's green.
  auto red = [](Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; };
  auto green = [](Rgb c) { return c.g > 160 && c.r < 90 && c.b < 120; };
  EXPECT_GT(count(img, 32, kHeight - 172, 80, kHeight - 124, red), 800);
  EXPECT_GT(count(img, 88, kHeight - 172, 136, kHeight - 124, green), 800);
  // No touch buttons on a desktop: the shoot button's place shows the scene.
  EXPECT_FALSE(hud.touchControlsShown());
  // The ammo counter, "30 / 240", white at the bottom right; the round at the top.
  EXPECT_GT(count(img, kWidth - 336, kHeight - 94, kWidth - 36, kHeight - 36, white), 150) << "ammo counter";
  EXPECT_GT(count(img, 490, 18, 790, 58, white), 100) << "ROUND 1";

  // The options panel: slid in from the right with its three buttons, the
  // scoreboard down from the top, the points and counter hidden.
  world.setRenderer(nullptr);  // no drawing while it slides
  hud.ShowHideOptions(true);
  match.runUntil([] { return false; }, 2.0);
  world.setRenderer(renderer);
  match.step(2);
  const render::Image panel = renderer->readPixels();
  if (dir) render::writePng(panel, std::string(dir) + "/hud-options-testlab.png");
  auto panelDark = [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 50; };
  EXPECT_GT(count(panel, kWidth - 440, 10, kWidth - 20, 130, panelDark), 30000) << "the panel's top";
  auto resumeGreen = [](Rgb c) { return c.g > 80 && c.g > c.r + 30 && c.g > c.b; };
  EXPECT_GT(count(panel, kWidth - 410, 175, kWidth - 50, 235, resumeGreen), 8000) << "RESUME";
  auto leaveRed = [](Rgb c) { return c.r > 110 && c.g < 60; };
  EXPECT_GT(count(panel, kWidth - 410, 355, kWidth - 50, 415, leaveRed), 8000) << "LEAVE MATCH";
  EXPECT_GT(count(panel, 150, 10, 650, 60, white), 150) << "SCOREBOARD";
  EXPECT_EQ(count(panel, 32, kHeight - 100, 200, kHeight - 40, white), 0) << "the points hide";
  EXPECT_LT(count(panel, kWidth - 336, kHeight - 94, kWidth - 36, kHeight - 36, white), 20) << "the ammo counter hides";

  // On a touch screen: the five buttons where the default layout puts them,
  // white at half opacity in the outline frame, their captions shown.
  world.setRenderer(nullptr);
  hud.ShowHideOptions(false);
  SettingsController::StoreDefaultButtonLayout(ctx);
  UPlayerPrefs::SetBool(ctx, S::show_button_text_key, true);
  UPlayerPrefs::SetInt(ctx, S::button_opacity_key, 50);
  UPlayerPrefs::SetInt(ctx, S::button_frame_key, 1);
  SettingsController::shared(ctx).onSaveSettings.raise();
  UIController::shared(ctx).touchScreen = true;
  match.runUntil([] { return false; }, 1.0);
  world.setRenderer(renderer);
  match.step(2);
  const render::Image touch = renderer->readPixels();
  if (dir) render::writePng(touch, std::string(dir) + "/hud-touch-testlab.png");
  EXPECT_TRUE(hud.touchControlsShown());
  // The shoot button spans (105..455, -200..15) from the centre: its
  // outline is light, its inside shows the scene, its caption is white.
  const int left = kWidth / 2 + 105, top = kHeight / 2 - 15;
  auto light = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; };
  EXPECT_GT(count(touch, left, top + 40, left + 4, top + 170, light), 150) << "the frame's left side";
  EXPECT_LT(count(touch, left + 40, top + 40, left + 44, top + 170, light), 60) << "an outline: the scene inside";
  EXPECT_GT(count(touch, kWidth / 2 + 230, kHeight / 2 + 80, kWidth / 2 + 330, kHeight / 2 + 110, white), 150)
      << "SHOOT";

  // Down: the panel low in the middle, its bar filling yellow towards red.
  world.setRenderer(nullptr);
  UIController::shared(ctx).touchScreen = false;
  PlayerHealth& own = *PlayersSetup::shared(ctx).localPlayer->getComponentInChildren<PlayerHealth>();
  own.TakeDamage(own.currentHealth + 1.f);
  match.runUntil([] { return false; }, 10.0);
  world.setRenderer(renderer);
  match.step(2);
  const render::Image downed = renderer->readPixels();
  if (dir) render::writePng(downed, std::string(dir) + "/hud-downed-testlab.png");
  // The bar spans x 430..850 at y 502..518; a third of it is filled after 10 s.
  auto bleed = [](Rgb c) { return c.r > 200 && c.g > 120 && c.b < 90; };
  EXPECT_GT(count(downed, 432, 504, 540, 516, bleed), 900) << "the filled part";
  EXPECT_LT(count(downed, 600, 504, 840, 516, bleed), 50) << "the part still to fill";
  EXPECT_GT(count(downed, 440, 454, 840, 490, white), 300) << "YOU ARE DOWN";
  world.setRenderer(nullptr);
  world.setWindow(nullptr);

  // The team-mate steps up to the downed player: its own screen, drawn
  // now, tells it to hold F (no bar yet: nobody has started a revive).
  const engine::Vec3 body = PlayersSetup::shared(ctx).localPlayer->transform().position();
  PlayersSetup::shared(mate).localPlayer->transform().setPosition(body + engine::Vec3{1.f, 0.f, 0.f});
  match.runUntil([] { return false; }, 0.6);
  render::RenderWorld& mateWorld = render::RenderWorld::of(mate);
  mateWorld.setRenderer(renderer);
  mateWorld.setWindow(window);
  mateWorld.autoPresent = false;
  ui::RenderBridge::attach(mate);
  match.step(2);
  const render::Image prompt = renderer->readPixels();
  if (dir) render::writePng(prompt, std::string(dir) + "/hud-revive-prompt-testlab.png");
  auto* mateRevive = PlayersSetup::shared(mate).localPlayerUI->getComponent<ReviveUI>();
  ASSERT_NE(mateRevive, nullptr);
  EXPECT_EQ(mateRevive->state(), ReviveUI::State::CanRevive);
  EXPECT_GT(count(prompt, 400, 454, 880, 490, white), 400) << "HOLD F TO REVIVE";
  EXPECT_LT(count(prompt, 432, 504, 840, 516, bleed), 20) << "no bar before a revive starts";
  mateWorld.setRenderer(nullptr);
  mateWorld.setWindow(nullptr);
}

}  // namespace
}  // namespace bh::test
