/*
 * Turns a size string into a pixel size, and runs the test scene in a hidden window to save its
 * last frame as a PNG. Window, renderer and context are made in that order, each resting on the
 * one before, and go away in reverse. Failures come back as false, with the reason passed up
 * through the error string if the caller gave one.
 */
#include "platform/render/screenshot.h"

#include <charconv>

#include "platform/engine/context.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/test_scene.h"
#include "platform/render/window.h"

namespace bh::render {

bool parseSize(const std::string& text, glm::ivec2* size) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // Each number must use up its whole side of the x. "12x5x3" fails because the second parse stops
  // at the later x, short of the end.
  auto a = std::from_chars(begin, begin + x, w);
  auto b = std::from_chars(begin + x + 1, end, h);
  if (a.ec != std::errc() || a.ptr != begin + x || b.ec != std::errc() || b.ptr != end) return false;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
  *size = {w, h};
  return true;
}

bool captureTestScene(const ScreenshotOptions& options, std::string* error) {
  WindowOptions wo;
  wo.width = options.size.x;
  wo.height = options.size.y;
  wo.hidden = true;
  wo.resizable = false;
  wo.vsync = false;
  std::string why;
  auto window = Window::create(wo, &why);
  if (!window) {
    if (error) *error = "no window: " + why;
    return false;
  }
  auto renderer = createGlRenderer(*window, &why);
  if (!renderer) {
    if (error) *error = "no renderer: " + why;
    return false;
  }
  renderer->setQuality(options.quality);
  {
    engine::GameContext context("screenshot");
    RenderWorld& world = RenderWorld::of(context);
    world.setRenderer(renderer.get());
    world.setWindow(window.get());
    buildTestScene(context);
    for (int i = 0; i < std::max(1, options.frames); ++i) context.frame(1.0f / 60.0f);
    const Image image = renderer->readPixels();
    // The world holds plain pointers, so they are cleared before the early return below can leave
    // the scope.
    world.setRenderer(nullptr);
    world.setWindow(nullptr);
    if (!writePng(image, options.path, &why)) {
      if (error) *error = why;
      return false;
    }
  }
  return true;
}

}  // namespace bh::render
