#pragma once
// Test helper: a hidden offscreen window with the OpenGL renderer, a game
// context whose interface the renderer draws, and a camera clearing to dark
// blue, for pixel tests of screens. Header-only, so any test area can use it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/render/window.h"
#include "platform/ui/render_bridge.h"

namespace bh::test {

class OffscreenUiScene {
 public:
  // False, with the reason, when no GL context can be made on this machine.
  bool open(const std::string& name, int width, int height, std::string& why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    render::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    window_ = render::Window::create(options, &why);
    if (!window_) return false;
    renderer_ = render::createGlRenderer(*window_, &why);
    if (!renderer_) return false;
    context_ = std::make_unique<engine::GameContext>(name);
    context_->log().setEcho(false);
    render::RenderWorld& world = render::RenderWorld::of(*context_);
    world.setRenderer(renderer_.get());
    world.autoPresent = false;
    ui::RenderBridge::attach(*context_);
    render::Camera& camera = context_->createObject("Camera").addComponent<render::Camera>();
    camera.clearFlags = render::ClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 0.5f, 1};
    return true;
  }
  // Context first: its components hold renderer resources.
  void close() {
    context_.reset();
    renderer_.reset();
    window_.reset();
  }
  ~OffscreenUiScene() { close(); }

  bool hasWindow() const { return window_ != nullptr; }
  engine::GameContext* context() const { return context_.get(); }

  // One frame, read back. BH_UI_TEST_PNG=dir keeps what was drawn, to look at.
  render::Image frame() {
    context_->frame(1.0f / 60);
    render::Image img = renderer_->readPixels();
    if (const char* dir = std::getenv("BH_UI_TEST_PNG")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      render::writePng(img, std::string(dir) + "/" + info->name() + ".png", nullptr);
    }
    return img;
  }

 private:
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<engine::GameContext> context_;
};

}  // namespace bh::test
