#pragma once
// Triangle meshes on the CPU side. A renderer uploads a mesh the first time
// it draws it and again after markChanged(); meshes are shared by
// shared_ptr and may be drawn by many renderers at once.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bh::render {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
 public:
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;     // empty: computed by recalculateNormals() on finish()
  std::vector<glm::vec2> uvs;         // empty: all zero
  std::vector<glm::vec4> colors;      // empty: all white
  // Triangles; cross(b - a, c - a) points out of the front face (clockwise
  // seen from the front in this left-handed, y-up world).
  std::vector<std::uint32_t> indices;

  // Checks the data, fills missing normals, recomputes the bounds and bumps
  // the version. Returns false (and leaves the mesh unchanged for the GPU)
  // when indices point outside the vertices or attribute counts differ.
  bool finish();
  // Smooth normals from the triangles (area weighted).
  void recalculateNormals();
  // Tells renderers to upload again after the data changed in place.
  void markChanged() { ++version_; }

  const Bounds& bounds() const { return bounds_; }
  std::uint64_t version() const { return version_; }
  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  bool valid() const { return valid_; }

 private:
  Bounds bounds_;
  std::uint64_t version_ = 0;
  bool valid_ = false;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace bh::render
