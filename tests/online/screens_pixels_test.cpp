// The menu and the lobby drawn by the real renderer offscreen, as a person
// sees them: the title and PLAY in the menu; in the lobby the slots with a
// red marker for the player who is not ready and a green one for the one
// who is. BH_UI_TEST_PNG=dir keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game/game_client.h"
#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "online/chat_controller.h"
#include "online/matchmaker.h"
#include "platform/engine/context.h"
#include "platform/net/network.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/render/window.h"
#include "platform/ui/render_bridge.h"
#include "tests/online/online_fixture.h"

namespace bh::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Rgb {
  int r = 0, g = 0, b = 0;
};
// Pixels of a window rectangle (top-left origin) that `pred` accepts.
template <class Pred>
int count(const render::Image& img, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = img.pixel(x, y);
      n += pred(Rgb{p[0], p[1], p[2]}) ? 1 : 0;
    }
  return n;
}
void keep(const render::Image& img, const char* name) {
  if (const char* dir = std::getenv("BH_UI_TEST_PNG")) render::writePng(img, std::string(dir) + "/" + name, nullptr);
}

TEST(ScreensPixels, TheMenuAndTheLobbyReadAsAPersonSeesThem) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  render::WindowOptions wo;
  wo.width = kWidth;
  wo.height = kHeight;
  wo.hidden = true;
  wo.resizable = false;
  wo.vsync = false;
  std::string why;
  auto window = render::Window::create(wo, &why);
  if (!window) GTEST_SKIP() << "no GL context can be made here: " << why;
  auto renderer = render::createGlRenderer(*window, &why);
  ASSERT_NE(renderer, nullptr) << why;

  OnlineFixture f(2);
  engine::GameContext& ctx = f.ctx(0);
  render::RenderWorld& world = render::RenderWorld::of(ctx);
  world.setRenderer(renderer.get());
  world.setWindow(window.get());
  world.autoPresent = false;
  ui::RenderBridge::attach(ctx);

  // The first-start tutorial read already: the menu itself is the picture.
  UPlayerPrefs::SetBool(f.ctx(0), List::has_viewed_tut_key, true);
  ASSERT_TRUE(f.openMenu(0));
  ASSERT_TRUE(f.openMenu(1));
  f.runUntil([] { return false; }, 3.5);  // the status line has its counts
  const render::Image menu = renderer->readPixels();
  keep(menu, "menu.png");
  ASSERT_EQ(menu.width, kWidth);
  auto amber = [](Rgb c) { return c.r > 200 && c.g > 150 && c.g < 215 && c.b < 110; };
  EXPECT_GT(count(menu, 340, 100, 940, 210, amber), 3000) << "the title";
  EXPECT_GT(count(menu, 420, 375, 860, 445, amber), 20000) << "PLAY";

  f.matchmaker(1)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(1) == engine::kSceneLobby; }, 5));
  f.matchmaker(0)->JoinRandomRoom();
  ASSERT_TRUE(f.runUntil([&] { return f.activeScene(0) == engine::kSceneLobby; }, 5));
  f.match().step(5);
  ASSERT_TRUE(f.pressVote(0, 1));
  ASSERT_TRUE(f.pressVote(1, 1));
  ASSERT_TRUE(f.pressReady(1));
  // A line of chat: it has a place of its own under the player list.
  auto* chat = f.ctx(1).scenes().findObjectOfType<ChatController>();
  ASSERT_NE(chat, nullptr);
  chat->AddChatMsg("ready when you are");
  f.runUntil([] { return false; }, 2.5);
  ASSERT_EQ(f.activeScene(0), engine::kSceneLobby);
  const render::Image lobby = renderer->readPixels();
  keep(lobby, "lobby.png");
  world.setRenderer(nullptr);
  world.setWindow(nullptr);
  // Slot 0 (the first in the room, ready) and slot 1 (not ready): their markers.
  auto green = [](Rgb c) { return c.g > 170 && c.r < 120 && c.b < 140; };
  auto red = [](Rgb c) { return c.r > 170 && c.g < 100 && c.b < 90; };
  EXPECT_GT(count(lobby, 126, 206, 140, 234, green), 300) << "the ready player's marker";
  EXPECT_GT(count(lobby, 126, 272, 140, 300, red), 300) << "the other player's marker";
  EXPECT_EQ(count(lobby, 126, 338, 140, 366, red) + count(lobby, 126, 338, 140, 366, green), 0) << "an empty slot";
  // The sender's name in the chat's light blue: under the list, not over it.
  auto blue = [](Rgb c) { return c.r < 70 && c.g > 130 && c.g < 215 && c.b > 215; };
  EXPECT_GT(count(lobby, 110, 456, 790, 576, blue), 80) << "the chat line";
  EXPECT_EQ(count(lobby, 0, 150, 1280, 450, blue), 0) << "nothing of the chat over the players";
}

}  // namespace
}  // namespace bh::test
