#pragma once
// Camera-facing geometry built on the CPU for each camera: billboard quads
// (particles, billboard sprites) and ribbons (line renderers).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/frame.h"

namespace bh::render {

struct EffectVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct EffectGeometry {
  std::vector<EffectVertex> vertices;
  std::vector<std::uint32_t> indices;
  void clear() {
    vertices.clear();
    indices.clear();
  }
};

// Appends one quad per billboard, facing a camera whose GL view matrix is
// `view`, sorted far to near when `sortByDepth`.
void appendBillboards(const BillboardBatch& batch, const glm::mat4& view, bool sortByDepth, EffectGeometry& out);
// Appends a ribbon along the line's points that turns its face to the
// camera at `cameraPosition`. Lines with fewer than two points add nothing.
void appendRibbon(const LineDraw& line, glm::vec3 cameraPosition, EffectGeometry& out);

}  // namespace bh::render
