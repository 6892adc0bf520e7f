/*
 * Runs the demo screen and a world-space sign, either in a window until it is closed or for a few
 * frames that end as a PNG. Window and renderer are made first and outlive the engine context,
 * which sits in an inner block and is given the renderer as a raw pointer. Both modes drive the
 * same pair of context.frame and input.endFrame.
 */
#include "platform/ui/ui_demo.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>

#include "platform/engine/context.h"
#include "platform/input/input_state.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/render/window.h"
#include "platform/ui/demo_screen.h"
#include "platform/ui/input_adapter.h"
#include "platform/ui/render_bridge.h"
#include "platform/ui/ui_builder.h"

namespace bh::ui {
namespace {

// A price sign in the 3D scene: a world canvas that turns to the camera.
void buildWorldSign(engine::GameContext& context, engine::GameObject& camera) {
  Canvas& sign = createWorldCanvas(context, "DoorSign", {300, 160}, 150);
  sign.transform().setPosition({2.8f, -0.88f, 5});
  sign.setWorldCamera(&camera);
  sign.setFaceCamera(true);
  createImage(sign.gameObject(), "Back", fill(), {0.08f, 0.08f, 0.1f, 0.85f});
  // Measured from the bottom of the 160-unit sign, the price takes 80 to 150 and the button 14 to
  // 74.
  createText(sign.gameObject(), "Price", at({0, -10}, {280, 70}, kTop), "DOOR 750", 48);
  Button& buy = createButton(sign.gameObject(), "Buy", at({0, 14}, {200, 60}, kBottom), "BUY", {0.1f, 0.5f, 0.2f, 1},
                             36);
  Text* label = buy.gameObject().getComponentInChildren<Text>();
  // Naming the button as owner drops this listener once the button is destroyed, so the captured
  // label, its child, is not used after that.
  buy.onClick.addListener(buy, [label] { label->setText("SOLD"); });
}

}  // namespace

int runUiDemo(const UiDemoOptions& options) {
  const bool shot = !options.screenshot.empty();
  // Without a display server SDL is pointed at its offscreen driver. This must come before the
  // window is created; the final 0 keeps a driver already set in the environment.
  if (shot && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  render::WindowOptions wo;
  wo.title = "Bolthaven interface demo";
  wo.width = options.size.x;
  wo.height = options.size.y;
  wo.hidden = shot;
  wo.vsync = !shot;
  std::string why;
  auto window = render::Window::create(wo, &why);
  if (!window) {
    spdlog::error("ui demo: no window: {}", why);
    return 1;
  }
  auto renderer = render::createGlRenderer(*window, &why);
  if (!renderer) {
    spdlog::error("ui demo: no renderer: {}", why);
    return 1;
  }
  int status = 0;
  {
    engine::GameContext context("ui-demo");
    render::RenderWorld& world = render::RenderWorld::of(context);
    world.setRenderer(renderer.get());
    world.autoPresent = !shot;
    RenderBridge::attach(context);

    engine::GameObject& camObject = context.createObject("Camera");
    camObject.setTag("MainCamera");
    render::Camera& cam = camObject.addComponent<render::Camera>();
    cam.clearFlags = render::ClearFlags::SolidColor;
    cam.backgroundColor = {0.05f, 0.06f, 0.08f, 1};
    UiDemo demo = buildUiDemo(context);
    // The screen canvas leaves a window in the middle bottom for the scene.
    buildWorldSign(context, camObject);
    (void)demo;

    input::InputState input;
    input.setWindowSize(options.size.x, options.size.y);
    connectInput(context, input, [&] { return window->pointerLocked(); });
    // Screenshots keep this fixed step, so 3 frames make 0.05 seconds however fast they are drawn;
    // the window loop replaces it with measured time.
    float dt = 1.0f / 60;

    if (shot) {
      // Draws one frame even for a count of 0 or less, so there is a picture to read.
      for (int i = 0; i < std::max(1, options.frames); ++i) {
        context.frame(dt);
        input.endFrame();
      }
      if (!render::writePng(renderer->readPixels(), options.screenshot, &why)) {
        spdlog::error("ui demo: {}", why);
        status = 1;
      } else {
        spdlog::info("wrote {} ({}x{}, {} frames)", options.screenshot, options.size.x, options.size.y,
                     options.frames);
      }
    } else {
      auto last = std::chrono::steady_clock::now();
      while (!window->closeRequested() && !context.quitting()) {
        // Events come in before the frame that uses them, and endFrame follows it, so this frame's
        // presses are still there when the context reads them.
        window->pollEvents([&](const SDL_Event& e) { input.handleEvent(e); });
        auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - last).count();
        last = now;
        context.frame(dt);
        input.endFrame();
      }
    }
    // Detaches the renderer while the context still exists; the closing brace then destroys the
    // context ahead of renderer and window.
    world.setRenderer(nullptr);
  }
  return status;
}

}  // namespace bh::ui
