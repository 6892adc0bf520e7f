/*
 * Builds camera-facing triangles on the CPU: a quad for each billboard and a strip of quads along
 * a line. Both functions append to an EffectGeometry and offset their indices by the vertices
 * already in it, so several batches can share one until it is cleared.
 */
#include "platform/render/effect_geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace bh::render {

void appendBillboards(const BillboardBatch& batch, const glm::mat4& view, bool sortByDepth, EffectGeometry& out) {
  // The rows of the view matrix's rotation are the camera's axes in world space; glm indexes by
  // column first, so a row is read across three columns.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  std::vector<std::uint32_t> order(batch.billboards.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  if (sortByDepth) {
    // View-space z is negative in front of the camera: most negative is farthest.
    std::vector<float> depth(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      depth[i] = (view * glm::vec4(batch.billboards[i].position, 1.0f)).z;
    }
    // Sorts indices and leaves the batch untouched. Depths of -2 and -10 put -10 first, and
    // billboards of equal depth keep their order.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return depth[a] < depth[b]; });
  }
  static constexpr glm::vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  // v runs downwards, so the bottom corners take 1 and the top ones 0.
  static constexpr glm::vec2 kUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (std::uint32_t i : order) {
    const Billboard& b = batch.billboards[i];
    const float a = b.rotation * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (int k = 0; k < 4; ++k) {
      const glm::vec2 p = kCorners[k] * b.size;
      const glm::vec2 r(p.x * c - p.y * s, p.x * s + p.y * c);
      out.vertices.push_back({b.position + right * r.x + up * r.y, kUvs[k], b.color});
    }
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void appendRibbon(const LineDraw& line, glm::vec3 cameraPosition, EffectGeometry& out) {
  const auto& p = line.points;
  if (p.size() < 2) return;
  float total = 0.0f;
  for (std::size_t i = 1; i < p.size(); ++i) total += glm::length(p[i] - p[i - 1]);
  // Coinciding points leave no length to divide by when t is computed below.
  if (total <= 0.0f) return;
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  float travelled = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (i > 0) travelled += glm::length(p[i] - p[i - 1]);
    // An inner point takes its direction from both neighbours, so the ribbon bends evenly there;
    // an end point uses its single segment.
    const glm::vec3 tangent = p[std::min(i + 1, p.size() - 1)] - p[i == 0 ? 0 : i - 1];
    glm::vec3 side = glm::cross(tangent, cameraPosition - p[i]);
    const float len = glm::length(side);
    // Looking straight down the line: any side direction will do.
    side = len > 1e-6f ? side / len : glm::vec3(0, 1, 0);
    const float t = travelled / total;
    const float halfWidth = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * t);
    const glm::vec4 color = line.startColor + (line.endColor - line.startColor) * t;
    out.vertices.push_back({p[i] + side * halfWidth, {t, 0.0f}, color});
    out.vertices.push_back({p[i] - side * halfWidth, {t, 1.0f}, color});
  }
  for (std::uint32_t i = 0; i + 1 < p.size(); ++i) {
    const std::uint32_t a = base + 2 * i;
    // Each point added two vertices, so with base 0 segment 1 starts at 2 and gives the triangles
    // 2, 3, 5 and 2, 5, 4.
    out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

}  // namespace bh::render
