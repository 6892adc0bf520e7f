/*
 * Validates mesh data and derives normals, bounds and a version number that tells GPU caches when
 * to upload again. After editing the arrays, call finish().
 */
#include "platform/render/mesh.h"

#include <glm/geometric.hpp>

namespace bh::render {

bool Mesh::finish() {
  const std::size_t n = positions.size();
  // Optional attributes are either absent or one per vertex: 4 positions allow 0 or 4 normals.
  bool ok = indices.size() % 3 == 0 && (normals.empty() || normals.size() == n) &&
            (uvs.empty() || uvs.size() == n) && (colors.empty() || colors.size() == n);
  for (std::uint32_t i : indices) {
    if (i >= n) {
      ok = false;
      break;
    }
  }
  valid_ = ok;
  if (!ok) return false;
  // Existing normals are kept, so moved vertices need recalculateNormals() called explicitly.
  if (normals.empty()) recalculateNormals();
  if (n > 0) {
    bounds_.min = bounds_.max = positions[0];
    for (const auto& p : positions) {
      bounds_.min = glm::min(bounds_.min, p);
      bounds_.max = glm::max(bounds_.max, p);
    }
  } else {
    bounds_ = Bounds{};
  }
  ++version_;
  return true;
}

void Mesh::recalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  // The bound skips an incomplete last triangle.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product's length is twice the area: larger faces weigh more.
    const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    const float len = glm::length(n);
    // Vertices without a usable face point up, which avoids dividing by zero.
    n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

}  // namespace bh::render
