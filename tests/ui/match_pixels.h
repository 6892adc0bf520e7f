#pragma once
// Test helpers for pictures of a headless match: an offscreen window with
// the OpenGL renderer to attach to a client for the frames that are drawn,
// and pixel counts over window rectangles (top-left origin).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/gl/gl_renderer.h"
#include "platform/render/image_file.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace bh::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb at(const render::Image& img, int x, int y) {
  const std::uint8_t* p = img.pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Pixels of a window rectangle (top-left origin) that `pred` accepts.
template <class Pred>
int count(const render::Image& img, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pred(at(img, x, y)) ? 1 : 0;
  return n;
}

struct OffscreenWindow {
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;

  // False with the reason when no window (GL context) can be made here;
  // a window without a renderer is a failure the caller reports.
  bool open(int width, int height, std::string& why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    render::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    wo.resizable = false;
    wo.vsync = false;
    window = render::Window::create(wo, &why);
    if (!window) return false;
    renderer = render::createGlRenderer(*window, &why);
    return true;
  }
};

}  // namespace bh::test
