/*
 * Gives each test a new window and GL renderer, draws one frame and returns it as pixels to
 * compare with expected colours. A test builds a RenderFrame from the camera, material and mesh
 * helpers, draws it through the fixture, then samples the image at a fixed or projected point.
 * Interface lists must be submitted to the renderer before the draw that should show them.
 */
#pragma once
// A hidden offscreen window with the GL renderer for pixel tests, and small
// helpers to build cameras and find where world points land on screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/render/frame.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/window.h"

namespace bh::render::testing {

class GlRendererTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 64;

 protected:

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    window_ = Window::create(options, &why);
    // A machine without GL skips the test instead of failing it. The skip returns from SetUp, so
    // the test body does not run and renderer_ stays null.
    if (!window_) GTEST_SKIP() << "no GL context can be made here: " << why;
    renderer_ = createGlRenderer(*window_, &why);
    ASSERT_TRUE(renderer_) << why;
  }
  void TearDown() override {
    // The renderer was made from the window, so it goes first.
    renderer_.reset();
    window_.reset();
  }

  Image draw(const RenderFrame& frame) {
    renderer_->render(frame);
    return renderer_->readPixels();
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
};

// A camera at `position` looking at `target`, y up, in the left-handed world.
inline CameraView lookAtCamera(glm::vec3 position, glm::vec3 target, float fov = 60.0f) {
  const glm::vec3 f = glm::normalize(target - position);
  // Looking almost straight up or down, y is nearly parallel to f and the cross product shrinks
  // towards zero, so z takes over: f = (0, -1, 0) gives r = (1, 0, 0) and u = (0, 0, 1).
  const glm::vec3 worldUp = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::vec3 r = glm::normalize(glm::cross(worldUp, f));
  const glm::vec3 u = glm::cross(f, r);
  glm::mat4 toWorld(1.0f);
  toWorld[0] = glm::vec4(r, 0);
  toWorld[1] = glm::vec4(u, 0);
  toWorld[2] = glm::vec4(f, 0);
  toWorld[3] = glm::vec4(position, 1);
  CameraView c;
  c.view = viewMatrixFrom(toWorld);
  c.position = position;
  c.forward = f;
  c.fieldOfView = fov;
  c.nearPlane = 0.1f;
  c.farPlane = 100.0f;
  c.clear = ClearFlags::SolidColor;
  c.clearColor = {0, 0, 0, 1};
  return c;
}

// Window pixel (top-left origin) where a world point lands for a camera
// covering the whole window.
inline glm::ivec2 projectToPixel(const CameraView& camera, glm::vec3 world, glm::ivec2 size) {
  const glm::mat4 vp = projectionFor(camera, static_cast<float>(size.x) / size.y) * camera.view;
  const glm::vec4 clip = vp * glm::vec4(world, 1.0f);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // y flips because NDC points up while pixel rows run down: in 96 x 64, NDC (0, 0.5) lands at
  // (48, 16).
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * size.x), static_cast<int>((0.5f - ndc.y * 0.5f) * size.y)};
}

MATCHER_P2(ColorNear, expected, tolerance, "") {
  const glm::ivec3 d = glm::abs(arg - expected);
  *result_listener << "got (" << arg.r << ", " << arg.g << ", " << arg.b << ")";
  return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
}

inline glm::ivec3 rgbAt(const Image& image, glm::ivec2 p) {
  const auto* px = image.pixel(p.x, p.y);
  return {px[0], px[1], px[2]};
}

inline MaterialPtr plainMaterial(glm::vec4 color, bool lit = true) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->lit = lit;
  return m;
}

inline MeshDraw drawOf(MeshPtr mesh, MaterialPtr material, glm::mat4 model, int layer = 0) {
  MeshDraw d;
  d.mesh = std::move(mesh);
  d.material = std::move(material);
  d.model = model;
  // The layer must be 0 to 31; layer 5 gives 32.
  d.layerBit = 1u << layer;
  return d;
}

}  // namespace bh::render::testing
