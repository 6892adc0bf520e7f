#pragma once
// Renders the test scene offscreen (no display needed) and writes a PNG.
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/render_settings.h"

namespace bh::render {

struct ScreenshotOptions {
  std::string path;
  int frames = 3;               // frames simulated (1/60 s each) before the capture
  glm::ivec2 size{1280, 720};
  QualitySettings quality{4, true, 0, ShadowQuality::High, ShadowProjection::StableFit};
};

// Parses "WxH" (e.g. "1280x720"); false for anything else or sizes outside 1..8192.
bool parseSize(const std::string& text, glm::ivec2* size);

// False with `error` when no GL context can be made or the file cannot be written.
bool captureTestScene(const ScreenshotOptions& options, std::string* error);

}  // namespace bh::render
