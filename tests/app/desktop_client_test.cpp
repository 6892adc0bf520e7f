// A game client in a real window (SDL's offscreen driver, GL on the
// software rasteriser): it renders its scene, SDL key events reach the
// shared input state, F1 flips the pointer lock on the window, the settings
// reach the window and the renderer, and closing the window ends the loop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "app/game/camera_listener.h"
#include "app/game/component_catalog.h"
#include "app/game/desktop_client.h"
#include "app/game/game_client.h"
#include "content/loader/component_registry.h"
#include "content/loader/content_library.h"
#include "core/client_stores.h"
#include "core/global.h"
#include "core/uplayer_prefs.h"
#include "platform/audio/context_audio.h"
#include "platform/engine/captured_log.h"
#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "settings/desktop_inputs.h"
#include "settings/inputs.h"
#include "settings/screen.h"
#include "settings/settings_applier.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh::game {
namespace {

// Tests advance time by counting frames of this fixed step, so the step does not depend on how
// fast the machine draws.
constexpr float kDt = 1.f / 60.f;

// The fixture gives each test its own client with a desktop opened on top of it. No server is
// started and no content is loaded, so tests build the objects they need by hand. The registry and
// the library are declared before the client that is built from them, and so are destroyed after
// it.
class DesktopClientTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, because SDL and the sound library read these
  // variables when they start up. The final 1 replaces a value already set in the shell.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
  }

  void SetUp() override {
    registerGameComponents(registry);
    ClientOptions o;
    o.name = "desktop-test";
    client = std::make_unique<GameClient>(content, registry, o);
    ctx().log().setEcho(false);
    DesktopOptions d;
    d.window.width = 320;
    d.window.height = 240;
    d.window.hidden = true;
    d.window.vsync = false;
    d.realAudio = false;
    std::string error;
    desktop = DesktopClient::open(*client, d, &error);
    // A skip here leaves out the test body, but TearDown still runs with a null desktop, which
    // reset() accepts.
    if (!desktop) GTEST_SKIP() << "no GL window here: " << error;
  }
  // The desktop was opened on the client, so it has to go first, while the client still exists.
  void TearDown() override {
    desktop.reset();
    client.reset();
  }

  engine::GameContext& ctx() { return client->context(); }

  // A red box in front of a camera, lit from behind the camera.
  void buildScene() {
    engine::GameObject& cam = ctx().createObject("Camera");
    cam.setTag("MainCamera");
    render::Camera& camera = cam.addComponent<render::Camera>();
    // Clearing to plain black lets a test tell the background from the lit box by colour alone.
    camera.clearFlags = render::ClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 0, 1};
    cam.transform().setPosition({0, 0, -3});
    engine::GameObject& sun = ctx().createObject("Sun");
    sun.addComponent<render::Light>().shadows = render::LightShadows::None;
    engine::GameObject& box = ctx().createObject("Box");
    auto material = std::make_shared<render::Material>();
    material->color = {1, 0, 0, 1};
    box.addComponent<render::MeshRenderer>(render::makeBox(), material);
  }

  // This only queues the event; the game sees it when a later desktop frame drains SDL's queue.
  // SDL_PushEvent returns 1 when the event was queued, and 0 when a filter dropped it.
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Press and release get a frame each, so that the game has a frame in which the key is down.
  void tap(SDL_Scancode code) {
    key(code, true);
    ASSERT_TRUE(desktop->frame(kDt));
    key(code, false);
    ASSERT_TRUE(desktop->frame(kDt));
  }

  content::ComponentRegistry registry;
  content::ContentLibrary content;
  std::unique_ptr<GameClient> client;
  std::unique_ptr<DesktopClient> desktop;
};

TEST_F(DesktopClientTest, RendersTheClientsSceneThroughTheGlRenderer) {
  buildScene();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(desktop->frame(kDt));
  EXPECT_STREQ(desktop->renderer().backendName(), "gl");
  EXPECT_GE(desktop->renderer().stats().frames, 3u);
  EXPECT_GE(desktop->renderer().stats().meshDraws, 1);
  const render::Image image = desktop->renderer().readPixels();
  // The size has to be right before the fixed pixel positions below mean anything, so a mismatch
  // ends the test here.
  ASSERT_EQ(image.width, 320);
  const std::uint8_t* centre = image.pixel(160, 120);
  // The limits are loose on purpose: strong red with little green shows the box's colour without
  // depending on exact shading.
  EXPECT_GT(centre[0], 100) << "the lit face of the red box";
  EXPECT_LT(centre[1], 40);
  const std::uint8_t* corner = image.pixel(2, 2);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 30) << "the camera's black background";
  // The game's Screen and the input follow the window.
  EXPECT_EQ(Screen::of(ctx()).width(), 320);
  EXPECT_EQ(Screen::of(ctx()).height(), 240);
}

TEST_F(DesktopClientTest, KeysReachTheInputsOnlyWhileF1HasLockedThePointer) {
  buildScene();
  ASSERT_TRUE(desktop->frame(kDt));
  ASSERT_FALSE(Global::MouseLocked(ctx()));
  // This is a reference to the live state, so each check below sees what the latest frame wrote.
  Inputs::Shared& in = Inputs::shared(ctx());

  key(SDL_SCANCODE_W, true);
  ASSERT_TRUE(desktop->frame(kDt));
  EXPECT_EQ(in.vertical, 0.f) << "an unlocked pointer belongs to menus";
  // W is released before the lock is taken, so the movement seen later can only come from a new
  // press.
  key(SDL_SCANCODE_W, false);
  ASSERT_TRUE(desktop->frame(kDt));

  tap(SDL_SCANCODE_F1);
  EXPECT_TRUE(Global::MouseLocked(ctx()));

  key(SDL_SCANCODE_W, true);
  ASSERT_TRUE(desktop->frame(kDt));
  EXPECT_EQ(in.vertical, 1.f);
  // W is still held here, so both axes are active until the two releases, which are handled in one
  // frame.
  key(SDL_SCANCODE_D, true);
  ASSERT_TRUE(desktop->frame(kDt));
  EXPECT_EQ(in.horizontal, 1.f);
  key(SDL_SCANCODE_W, false);
  key(SDL_SCANCODE_D, false);
  ASSERT_TRUE(desktop->frame(kDt));
  EXPECT_EQ(in.vertical, 0.f);
  EXPECT_EQ(in.horizontal, 0.f);

  tap(SDL_SCANCODE_R);
  // The check comes after the frame that handled the release, so the reload request must outlast
  // the key press.
  EXPECT_TRUE(in.tryReload);

  tap(SDL_SCANCODE_F1);
  EXPECT_FALSE(Global::MouseLocked(ctx()));
}

TEST_F(DesktopClientTest, ASceneWithItsOwnDesktopControlsIsReadThroughThoseAlone) {
  ctx().createObject("HUD").addComponent<DesktopInputs>().lookScale = 0.01f;
  ASSERT_TRUE(desktop->frame(kDt));
  int enabled = 0;
  // Enabled components are counted rather than components present, so a second reader that exists
  // but is switched off does no harm.
  for (DesktopInputs* d : ctx().scenes().findObjectsOfType<DesktopInputs>()) enabled += d->enabled() ? 1 : 0;
  EXPECT_EQ(enabled, 1);
}

TEST_F(DesktopClientTest, TheListenerFollowsTheCameraThePlayerSees) {
  buildScene();
  engine::GameObject& player = ctx().createObject("PlayerCamera");
  render::Camera& playerCamera = player.addComponent<render::Camera>();
  playerCamera.depth = 1;
  player.transform().setPosition({5, 2, 1});
  engine::GameObject& weapon = ctx().createObject("WeaponCamera");
  render::Camera& weaponCamera = weapon.addComponent<render::Camera>();
  weaponCamera.depth = 2;
  // The mask has one bit set, 1 << 7 = 128, so this camera draws a single layer. It has the
  // highest depth, yet the listener must stay with the player's camera at depth 1.
  weaponCamera.cullingMask = 1u << 7;
  ASSERT_TRUE(desktop->frame(kDt));
  EXPECT_EQ(CameraListener::activeCamera(ctx()), &playerCamera);
  CameraListener* listener = ctx().scenes().findObjectOfType<CameraListener>();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->transform().position(), engine::Vec3(5, 2, 1));
}

TEST_F(DesktopClientTest, SettingsReachTheWindowAndTheRenderer) {
  buildScene();
  ASSERT_TRUE(desktop->frame(kDt));  // the first run stores the defaults and the native size 320 x 240
  SettingsController* controller = ctx().scenes().findObjectOfType<SettingsController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(desktop->window().targetFrameRate(), SettingsList::target_fps_default);
  // Default render resolution 3: three quarters of the native size.
  EXPECT_EQ(desktop->renderer().renderSize(), glm::ivec2(240, 180));

  // Writing the preference is followed by SaveNewSettings, and the window is checked with no frame
  // between, so the call itself must apply the value.
  UPlayerPrefs::SetInt(ctx(), SettingsList::target_fps_key, 45);
  controller->SaveNewSettings();
  EXPECT_EQ(desktop->window().targetFrameRate(), 45);
  EXPECT_FALSE(desktop->window().vsync());

  // The argument is a step from the current choice, not an index. A quarter of 320 x 240 gives 80
  // x 60.
  controller->ChangeResolution(-2);  // 3 -> 1: a quarter
  EXPECT_EQ(desktop->renderer().renderSize(), glm::ivec2(80, 60));
  controller->ChangeRealtimeShadows(3);  // 0 -> 3
  EXPECT_EQ(desktop->renderer().quality().shadows, render::ShadowQuality::High);
  EXPECT_EQ(desktop->renderer().quality().shadowProjection, render::ShadowProjection::StableFit);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(desktop->frame(kDt));
  EXPECT_EQ(desktop->renderer().readPixels().width, 320) << "the scene is scaled up to the window";
}

TEST_F(DesktopClientTest, ClosingTheWindowEndsTheLoop) {
  buildScene();
  int frames = 0;
  SDL_Event close{};
  close.type = SDL_QUIT;
  desktop->run([&] {
    // The equality queues the event once, on the fourth pass. The count staying at 4 shows that
    // the callback is not run again after the close.
    if (++frames == 4) SDL_PushEvent(&close);
    ASSERT_LT(frames, 100) << "the loop did not end";
  });
  EXPECT_TRUE(desktop->closing());
  EXPECT_EQ(frames, 4);
  EXPECT_FALSE(desktop->frame(kDt));
}

TEST_F(DesktopClientTest, DetachingLeavesAHeadlessClientThatStillRuns) {
  buildScene();
  tap(SDL_SCANCODE_F1);
  ASSERT_TRUE(Global::MouseLocked(ctx()));
  // Only the desktop goes; from here the client is stepped directly, and TearDown later finds the
  // pointer already empty.
  desktop.reset();
  client->frame(kDt);
  EXPECT_TRUE(Global::MouseLocked(ctx())) << "the lock the game asked for is kept";
  EXPECT_EQ(ctx().scenes().findObjectOfType<CameraListener>(), nullptr);
}

// A machine whose sound device cannot be opened: the client tried it once
// and plays silently; the window does not try (and complain) again.
TEST(DesktopClientAudio, AnUnopenableSoundDeviceIsTriedOncePerRun) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  content::ComponentRegistry registry;
  registerGameComponents(registry);
  content::ContentLibrary content;
  ClientOptions o;
  o.name = "silent";
  o.realAudio = true;
  GameClient client(content, registry, o);
  engine::GameContext& ctx = client.context();
  ctx.log().setEcho(false);
  // OpenAL Soft reads its driver list once per process, so after an earlier test the bad name may
  // have no effect and there is no failure to observe.
  if (audio::audioService(ctx).deviceKind() != audio::DeviceKind::Null)
    GTEST_SKIP() << "the sound library read its drivers earlier in this process";
  // Capture starts after the client's own attempt, so the count below covers only messages logged
  // from opening the window onwards.
  engine::CapturedLog log(ctx.log());
  DesktopOptions d;
  d.window.width = 320;
  d.window.height = 240;
  d.window.hidden = true;
  d.window.vsync = false;
  d.realAudio = true;
  std::string error;
  auto desktop = DesktopClient::open(client, d, &error);
  if (!desktop) GTEST_SKIP() << "no GL window here: " << error;
  EXPECT_EQ(log.count("audio: no sound device could be opened; playing silently"), 0u);
  EXPECT_EQ(audio::audioService(ctx).deviceKind(), audio::DeviceKind::Null);
  EXPECT_TRUE(desktop->frame(kDt));
}

}  // namespace
}  // namespace bh::game
