#pragma once
// The interface demo as a program: a window showing the demo screen (and a
// world-space sign in a small 3D scene) until it is closed, or, with a
// screenshot path, a few frames drawn offscreen and written as a PNG.
#include <string>

#include <glm/vec2.hpp>

namespace bh::ui {

struct UiDemoOptions {
  std::string screenshot;  // empty: interactive window
  glm::ivec2 size{1280, 720};
  int frames = 3;          // frames before the screenshot
};

// 0 on success; otherwise an error is printed and a non-zero code returned.
int runUiDemo(const UiDemoOptions& options);

}  // namespace bh::ui
