#pragma once
// A picture for images: a texture (or part of one), its size in pixels and
// the borders that stay unstretched when the image is sliced.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/mesh_builder.h"
#include "platform/ui/texture_sink.h"

namespace bh::ui {

struct Sprite {
  TextureId texture = render::kWhiteTexture;
  // Part of the texture, in texture coordinates with v down (top row 0).
  Rect uv{{0, 0}, {1, 1}};
  glm::vec2 size{1, 1};  // pixels
  // Unstretched borders in pixels: left, bottom, right, top.
  glm::vec4 border{0, 0, 0, 0};
  // Canvas units one sprite pixel covers when an image is sliced.
  float pixelsPerUnit = 1;
  bool alphaTexture = false;  // single-channel coverage
};

}  // namespace bh::ui
