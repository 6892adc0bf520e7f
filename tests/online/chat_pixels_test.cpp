// The chat open over a TestLab match, drawn by the GL renderer offscreen:
// the lines with their blue names at the left, the typing panel with its
// keyboard over the bottom of the screen. BH_UI_TEST_PNG=dir keeps the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game/local_match.h"
#include "core/menu_windows.h"
#include "core/robot_controller.h"
#include "core/touch_screen.h"
#include "online/chat_controller.h"
#include "online/chat_ui_controller.h"
#include "online/custom_chat_input.h"
#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/net/network.h"
#include "platform/render/render_world.h"
#include "platform/ui/render_bridge.h"
#include "player/player_health.h"
#include "player/players_setup.h"
#include "tests/ui/match_pixels.h"

namespace bh::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

TEST(ChatPixels, TheChatOpenInAMatch) {
  OffscreenWindow offscreen;
  std::string why;
  if (!offscreen.open(kWidth, kHeight, why)) GTEST_SKIP() << "no GL context can be made here: " << why;
  ASSERT_NE(offscreen.renderer, nullptr) << why;

  game::MatchOptions options;
  options.clients = 2;
  options.onClientCreated = [](game::GameClient& c) { c.context().log().setEcho(false); };
  game::LocalMatch match(options);
  ASSERT_TRUE(match.connectAll());
  match.client(1).network().setNickname("<b>Mallory</b>");
  ASSERT_TRUE(match.loadMap("TestLab"));
  engine::GameContext& ctx = match.client(0).context();
  engine::GameContext& mate = match.client(1).context();
  ASSERT_TRUE(match.runUntil(
      [&] { return PlayersSetup::shared(ctx).localPlayerUI && PlayersSetup::shared(mate).localPlayer &&
                   RobotController::CurrentRound(ctx) >= 1; },
      12));
  for (engine::GameContext* c : {&ctx, &mate}) {
    PlayersSetup::shared(*c).localPlayer->getComponentInChildren<PlayerHealth>()->currentHealth = 1e9f;
    ASSERT_NE(c->templates().instantiate("Windows/Chat"), nullptr);
  }
  match.step(2);
  auto* mine = ctx.scenes().findObjectOfType<ChatController>();
  auto* theirs = mate.scenes().findObjectOfType<ChatController>();
  theirs->AddChatMsg("doors first, then the upgrade station?");
  match.step(3);
  mine->AddChatMsg("ok, I buy the SMG");
  match.step(3);
  theirs->AddChatMsg("<color=red>no colours</color> for you");
  match.step(3);
  TouchScreen::of(ctx).present = true;  // the picture shows the on-screen keys
  MenuWindows::RequestChat(ctx);
  ctx.scenes().findObjectOfType<CustomChatInput>()->AddChar("see you at the lab door");
  match.step(60);

  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(offscreen.renderer.get());
  world.setWindow(offscreen.window.get());
  world.autoPresent = false;
  ui::RenderBridge::attach(ctx);
  match.step(2);
  const render::Image img = offscreen.renderer->readPixels();
  if (const char* dir = std::getenv("BH_UI_TEST_PNG")) render::writePng(img, std::string(dir) + "/chat.png");
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);

  // The names in light blue in the lines' box, nowhere in the panel.
  auto blue = [](Rgb p) { return p.r < 70 && p.g > 130 && p.g < 215 && p.b > 215; };
  EXPECT_GT(count(img, 20, 165, 620, 335, blue), 150);
  // The panel's dark backing under the keys, and the keys' lighter faces.
  auto dark = [](Rgb p) { return p.r < 30 && p.g < 30 && p.b < 40; };
  auto key = [](Rgb p) { return p.r > 45 && p.r < 75 && p.g > 55 && p.g < 80 && p.b > 70 && p.b < 100; };
  EXPECT_GT(count(img, 0, 400, kWidth, kHeight, dark), 20000);
  EXPECT_GT(count(img, 0, 460, kWidth, kHeight, key), 60000);
}

}  // namespace
}  // namespace bh::test
