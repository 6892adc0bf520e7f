// A person with a game controller and nothing else: the real game client in
// a window (SDL's offscreen driver), the embedded server, and a pad made
// with SDL's virtual joystick API, which SDL plugs in, maps and reports like
// a real one. Through the first-start tutorial, the armory and its popup,
// PLAY and QUICK PLAY into the lobby, the TestLab vote and READY, into the
// match, where the right trigger fires the gun.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/game/component_catalog.h"
#include "app/game/desktop_client.h"
#include "app/game/game_client.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "core/global.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "platform/net/network.h"
#include "platform/render/image_file.h"
#include "platform/render/renderer.h"
#include "platform/store/scratch_dir.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "server/embedded_server.h"
#include "platform/ui/text.h"
#include "platform/input/bindings.h"
#include "settings/controls_page.h"
#include "settings/input_prompt.h"
#include "settings/inputs.h"
#include "tests/support/virtual_pad.h"
#include "weapons/weapon_ammunition.h"

namespace bh::game {
namespace {

using namespace std::chrono_literals;

class ControllerPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    // The offscreen window never has the keyboard focus, which SDL would
    // otherwise want before it reports a pad.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }

  void SetUp() override {
    server::ServerConfig config;
    config.port = 0;
    config.countersIntervalSeconds = 0;
    config.logLevel = server::LogLevel::Warning;
    config.peerTimeoutMs = 10000;
    config.dataDir = (data.path() / "server").string();
    std::string error;
    ASSERT_TRUE(server.start(config, error)) << error;

    registerGameComponents(registry);
    {
      engine::GameContext loaderLog("content");
      ASSERT_EQ(content.load(content::ContentLibrary::defaultDirectory(), loaderLog.log()), 0);
    }
    ClientOptions o;
    o.name = "pad-player";
    o.dataDir = data.path() / "client";
    client = std::make_unique<GameClient>(content, registry, o);
    ctx().log().setEcho(false);
    DesktopOptions d;
    d.window.width = 960;
    d.window.height = 540;
    d.window.hidden = true;
    d.window.vsync = false;
    d.realAudio = false;
    d.keepWindowed = true;
    desktop = DesktopClient::open(*client, d, &error);
    if (!desktop) GTEST_SKIP() << "no GL window here: " << error;
    net::ConnectSettings connect;
    connect.address = "127.0.0.1";
    connect.port = server.port();
    client->network().setConnectSettings(connect);
    ctx().scenes().loadScene(engine::kSceneMenu);
  }
  void TearDown() override {
    pad.reset();
    desktop.reset();
    client.reset();
    server.stop();
  }

  engine::GameContext& ctx() { return client->context(); }
  ui::EventSystem& events() { return ui::UiSystem::of(ctx()).events(); }

  // One frame of the game as the windowed game runs it: menus own the pointer.
  void frame() {
    ASSERT_TRUE(desktop->frame(1.f / 60.f));
    if (ctx().scenes().activeScene().buildIndex < engine::kSceneTestLab && Global::MouseLocked(ctx()))
      Global::SetMouseLocked(ctx(), false);
    std::this_thread::sleep_for(1ms);  // the server's thread
  }
  bool waitFor(const std::function<bool()>& done, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      frame();
      if (done()) return true;
    }
    return false;
  }
  void press(SDL_GameControllerButton b) {
    pad->button(b, true);
    for (int i = 0; i < 2; ++i) frame();
    pad->button(b, false);
    for (int i = 0; i < 2; ++i) frame();
  }

  ui::Selectable* reachable(const std::string& name) {
    for (ui::Selectable* s : events().focusable())
      if (s->gameObject().name() == name) return s;
    return nullptr;
  }
  glm::vec2 centre(ui::Selectable& s) {
    const auto c = ui::rectOf(s.gameObject()).screenCorners();
    return (c[0] + c[2]) * 0.5f;
  }
  // Moves the focus with the d-pad as a person would, towards the control
  // they see on the screen.
  bool focusOn(const std::string& name) {
    if (!waitFor([&] { return reachable(name) != nullptr; })) return false;
    return focusOn([&] { return reachable(name); });
  }
  bool focusOn(const std::function<ui::Selectable*()>& find) {
    for (int step = 0; step < 40; ++step) {
      ui::Selectable* now = events().focused();
      ui::Selectable* target = find();
      if (now && now == target) return true;
      if (!now || !target) {
        press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the first press shows the focus
        continue;
      }
      // Up or down to the target's row first, then along it.
      const glm::vec2 d = centre(*target) - centre(*now);  // window pixels, y down
      if (std::abs(d.y) > 8)
        press(d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP);
      else
        press(d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    }
    return false;
  }
  ::testing::AssertionResult pressOn(const std::string& name) {
    if (!focusOn(name)) {
      std::string seen;
      for (ui::Selectable* s : events().focusable())
        seen += " " + s->gameObject().name() + "(" + std::to_string(int(centre(*s).x)) + "," +
                std::to_string(int(centre(*s).y)) + ")";
      ui::Selectable* now = events().focused();
      return ::testing::AssertionFailure() << "cannot focus " << name << " (locked " << Global::MouseLocked(ctx())
                                           << ", at " << (now ? centre(*now).x : -1) << "," << (now ? centre(*now).y : -1)
                                           << ", target at " << (reachable(name) ? centre(*reachable(name)).y : -1)
                                           << "); focused "
                                           << (now ? now->gameObject().name() : "nothing") << ", reachable:" << seen;
    }
    press(SDL_CONTROLLER_BUTTON_A);
    return ::testing::AssertionSuccess();
  }
  WeaponAmmunition* gunInHand() {
    for (WeaponAmmunition* w : ctx().scenes().findObjectsOfType<WeaponAmmunition>())
      if (w->isActiveAndEnabled()) return w;
    return nullptr;
  }

  store::ScratchDir data{"controller-play"};
  server::EmbeddedServer server;
  content::ComponentRegistry registry;
  content::ContentLibrary content;
  std::unique_ptr<GameClient> client;
  std::unique_ptr<DesktopClient> desktop;
  std::unique_ptr<test::VirtualPad> pad;
};

TEST_F(ControllerPlay, FromTheMenuIntoTestLabAndFiringWithOnlyAPad) {
  for (int i = 0; i < 10; ++i) frame();
  pad = std::make_unique<test::VirtualPad>();  // plugged in while the game runs
  ASSERT_TRUE(pad->ok()) << pad->error();
  ASSERT_TRUE(waitFor([&] { return reachable("Next") != nullptr; })) << "the first start shows the tutorial";

  // The tutorial's three pages.
  for (int page = 0; page < 3; ++page) ASSERT_TRUE(pressOn("Next")) << "page " << page;
  EXPECT_EQ(input::inputState(ctx()).lastDevice(), input::Device::Gamepad);

  // The armory: unlock the starter weapon, close its popup, B goes back.
  ASSERT_TRUE(pressOn("Armory"));
  ASSERT_TRUE(pressOn("Buy")) << "the armory opens on the starter weapon";
  ASSERT_TRUE(pressOn("OK")) << "the purchase's popup";
  ASSERT_TRUE(waitFor([&] { return reachable("OK") == nullptr; }));
  press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(waitFor([&] { return reachable("Buy") == nullptr && reachable("Play") != nullptr; }))
      << "B closes the armory";

  // SETTINGS, the KEYS / PAD page: RELOAD's pad button becomes BACK, and
  // B closes the window.
  ASSERT_TRUE(pressOn("Settings"));
  ASSERT_TRUE(pressOn("Keys"));
  ControlsPage* page = nullptr;
  ASSERT_TRUE(waitFor([&] { return (page = ctx().scenes().findObjectOfType<ControlsPage>()) != nullptr; }));
  auto reloadPad = [&]() -> ui::Selectable* {
    for (const ControlsPage::Row& r : page->rows())
      if (r.action == input::actions::kReload && r.pad && r.pad->isInteractable()) return r.pad.get();
    return nullptr;
  };
  ASSERT_TRUE(waitFor([&] { return reloadPad() != nullptr; }));
  ASSERT_TRUE(focusOn(reloadPad)) << "focused " << (events().focused() ? events().focused()->gameObject().name() : "-")
                                  << " at " << (events().focused() ? centre(*events().focused()).y : -1.f) << ", "
                                  << (events().focused() ? centre(*events().focused()).x : -1.f) << "; target "
                                  << centre(*reloadPad()).x << "," << centre(*reloadPad()).y;
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(page->waiting()) << "A on a binding waits for the new button";
  press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_FALSE(page->waiting());
  EXPECT_EQ(input::inputState(ctx()).bindings().sourcesFor(input::actions::kReload),
            (std::vector{input::InputSource::key(input::Key::R), input::InputSource::pad(input::PadButton::Back)}));
  press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(waitFor([&] { return reachable("Play") != nullptr; })) << "B closes the settings";

  // PLAY, QUICK PLAY: the lobby. The main menu with the focus on PLAY is
  // kept as a picture (build/tests/controller-menu-focus.png).
  ASSERT_TRUE(focusOn("Play"));
  frame();
  render::writePng(desktop->renderer().readPixels(), BH_TEST_OUTPUT "/controller-menu-focus.png");
  ASSERT_TRUE(pressOn("Play"));
  ASSERT_TRUE(pressOn("QuickPlay"));
  ASSERT_TRUE(waitFor([&] { return ctx().scenes().activeScene().buildIndex == engine::kSceneLobby; }, 30));
  ASSERT_TRUE(pressOn("VoteTestLab"));
  ASSERT_TRUE(pressOn("Ready"));
  ASSERT_TRUE(waitFor([&] { return ctx().scenes().activeScene().buildIndex == engine::kSceneTestLab; }, 60))
      << "READY with the vote starts TestLab";

  // In the match: the gun in hand, then the right trigger.
  WeaponAmmunition* gun = nullptr;
  ASSERT_TRUE(waitFor([&] { return (gun = gunInHand()) && gun->bulletsInClip > 0 && Global::MouseLocked(ctx()); }, 30));
  const int before = gun->bulletsInClip;
  pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  bool triggerHeld = false;
  ASSERT_TRUE(waitFor([&] {
    triggerHeld = triggerHeld || Inputs::shared(ctx()).triggerState;
    gun = gunInHand();
    return gun && gun->bulletsInClip < before;
  }, 10)) << "the right trigger fires";
  EXPECT_TRUE(triggerHeld);
  pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
  ASSERT_TRUE(waitFor([&] { return !Inputs::shared(ctx()).triggerState; }, 2)) << "letting go stops firing";

  // The rebound BACK reloads.
  ASSERT_TRUE(waitFor([&] { return (gun = gunInHand()) && !gun->reloading; }, 5));
  press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_TRUE(waitFor([&] { return (gun = gunInHand()) && gun->reloading; }, 2)) << "BACK reloads now";

  // The stations' captions name the pad's button once they show (the world
  // interface shows a station's canvas as the player comes near).
  std::vector<InputPrompt*> captions;
  for (InputPrompt* p : ctx().scenes().findObjectsOfType<InputPrompt>(true))
    if (p->getComponent<ui::Text>() && p->format.find("{Interact}") != std::string::npos) captions.push_back(p);
  ASSERT_FALSE(captions.empty());
  for (engine::Transform* t = &captions.front()->transform(); t; t = t->parent()) t->gameObject().setActive(true);
  frame();
  EXPECT_NE(captions.front()->getComponent<ui::Text>()->text().find("[A]"), std::string::npos)
      << captions.front()->getComponent<ui::Text>()->text();
}

}  // namespace
}  // namespace bh::game
