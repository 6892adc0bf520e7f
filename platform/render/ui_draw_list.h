#pragma once
// The hand-over between the user-interface toolkit and the renderer: the
// toolkit lays out and tessellates its widgets into indexed, textured,
// coloured triangles; the renderer draws them after the 3D cameras, in
// batch order. The renderer knows nothing of widgets.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace bh::render {

// A texture the renderer holds; 0 is a 1x1 opaque white texture, so plain
// coloured quads need no texture of their own.
using TextureId = std::uint32_t;
inline constexpr TextureId kWhiteTexture = 0;

struct UiVertex {
  glm::vec2 position;  // screen space: pixels, origin top-left, y down; world space: canvas units
  glm::vec2 uv;
  glm::vec4 color;     // straight (non-premultiplied) alpha, 0..1
};

// Pixels outside the clip rectangle are not drawn (scroll views).
struct ClipRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, top-left origin
  bool enabled = false;
};

struct UiBatch {
  TextureId texture = kWhiteTexture;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  ClipRect clip;
  // Single-channel textures (glyph atlases) are sampled as alpha coverage.
  bool alphaTexture = false;
};

// One canvas's triangles. A screen-space list is drawn over everything in
// window pixels; a world-space list is drawn with depth test through the
// given camera, its vertices placed by `model` (canvas units to world).
struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiBatch> batches;
  bool worldSpace = false;
  glm::mat4 model{1.0f};
  int sortOrder = 0;  // lower draws first
  // World-space lists submitted without a camera are drawn by every camera
  // whose culling mask holds this layer (5: the interface layer).
  int layer = 5;
  void clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

}  // namespace bh::render
