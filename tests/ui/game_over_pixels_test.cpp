// The game-over screen of a TestLab match that ends, drawn by the real
// OpenGL renderer into an offscreen window over the room camera: the dimmed
// screen, the panel with its red title, the two rank badges, the bar and
// the level-up popup. The match runs headless; the renderer is attached to the client
// only for the frames that are drawn, as the headless runner's screenshot
// does. BH_UI_TEST_PNG=dir keeps the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game/game_client.h"
#include "app/game/local_match.h"
#include "core/game_controller.h"
#include "core/list.h"
#include "core/player_score.h"
#include "core/robot_controller.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/render/window.h"
#include "tests/ui/match_pixels.h"
#include "platform/ui/render_bridge.h"
#include "platform/ui/text.h"
#include "player/player_health.h"
#include "player/players_setup.h"
#include "ui/game_over_ui_controller.h"
#include "core/iap_message.h"

namespace bh::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

TEST(GameOverPixels, TheEndOfATestLabMatchShowsTheResultsPanelOverTheRoom) {
  OffscreenWindow offscreen;
  std::string why;
  if (!offscreen.open(kWidth, kHeight, why)) GTEST_SKIP() << "no GL context can be made here: " << why;
  ASSERT_NE(offscreen.renderer, nullptr) << why;
  render::Renderer* renderer = offscreen.renderer.get();
  render::Window* window = offscreen.window.get();

  game::MatchOptions options;
  options.onClientCreated = [](game::GameClient& c) { c.context().log().setEcho(false); };
  game::LocalMatch match(options);
  ASSERT_TRUE(match.connectAll());
  engine::GameContext& ctx = match.client(0).context();
  UPlayerPrefs::SetInt(ctx, List::total_xp_key, 3000);  // level 1 before this match
  ASSERT_TRUE(match.loadMap("TestLab"));
  ASSERT_TRUE(match.runUntil([&] { return PlayersSetup::shared(ctx).localPlayer && RobotController::CurrentRound(ctx) >= 1; }, 12));
  match.step(2);

  RobotController::CurrentRound(ctx, 5);
  auto& score = *ctx.scenes().findWithTag("PlayerScore")->getComponent<PlayerScore>();
  score.Kills(12);
  score.Revives(3);
  score.ChangePoints(2500);
  bool over = false;
  auto sub = GameController::shared(ctx).onGameOver.subscribe([&] { over = true; });
  PlayerHealth* health = PlayersSetup::shared(ctx).localPlayer->getComponentInChildren<PlayerHealth>();
  ASSERT_NE(health, nullptr);
  health->TakeDamage(health->currentHealth + 1.f);
  ASSERT_TRUE(match.runUntil([&] { return over; }, 10));
  // Results counted, the coins popup gone, the level-up popup up and the
  // bar a fifth into level 2.
  match.runUntil([] { return false; }, 7.3);
  GameOverUIController* screen = GameOverUIController::shared(ctx).current.get();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->creditsText->text(), "119");
  ASSERT_EQ(screen->currentLevel, 2);
  ASSERT_EQ(IAPMessage::current(ctx)->shownText(), "Level up!\nYou reached level 2");

  // The room camera, over the atrium.
  render::Camera* room = nullptr;
  for (render::Camera* camera : ctx.scenes().findObjectsOfType<render::Camera>(true)) {
    if (!room && camera->gameObject().compareTag("MainCamera")) room = camera;
    else camera->setEnabled(false);
  }
  ASSERT_NE(room, nullptr);
  room->gameObject().setActive(true);
  room->setEnabled(true);
  room->transform().setPosition({-3.f, 13.f, -21.f});
  room->transform().setRotation(engine::lookRotation(engine::Vec3(3.f, -13.f, 23.f)));
  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(renderer);
  world.setWindow(window);
  world.autoPresent = false;
  ui::RenderBridge::attach(ctx);
  match.step(2);
  const render::Image img = renderer->readPixels();
  world.setRenderer(nullptr);
  world.setWindow(nullptr);
  if (const char* dir = std::getenv("BH_UI_TEST_PNG")) render::writePng(img, std::string(dir) + "/gameover-testlab.png");
  ASSERT_EQ(img.width, kWidth);

  // The dimmed room around the panel: dark everywhere in the corners.
  auto dark = [](Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; };
  EXPECT_EQ(count(img, 0, 0, 200, 100, dark), 200 * 100);
  // The title "GAME OVER" in red over the panel's top.
  auto red = [](Rgb c) { return c.r > 180 && c.g < 120 && c.b < 110; };
  EXPECT_GT(count(img, 440, 45, 840, 100, red), 1500);
  // The badges: level 2's and level 3's, both of the first band (bronze).
  auto bronze = [](Rgb c) { return c.r > 120 && c.r > c.b + 50 && c.g > c.b; };
  EXPECT_GT(count(img, 310, 350, 390, 430, bronze), 2500);
  EXPECT_GT(count(img, 890, 350, 970, 430, bronze), 2500);
  // The experience bar, blue and partly filled.
  auto blue = [](Rgb c) { return c.b > 180 && c.r < 120; };
  const int filled = count(img, 422, 380, 858, 392, blue);
  EXPECT_GT(filled, 436 * 12 / 10);
  EXPECT_LT(filled, 436 * 12 / 2);
  // The popup box below the panel, with its gold OK button.
  auto gold = [](Rgb c) { return c.r > 200 && c.g > 140 && c.b < 80; };
  EXPECT_GT(count(img, 570, 650, 710, 690, gold), 3000);
}

}  // namespace
}  // namespace bh::test
