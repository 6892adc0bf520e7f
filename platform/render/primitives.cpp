/*
 * Builds the basic shapes from two kinds of parts: flat pieces (quads and discs) and grids bent
 * into a surface by a position function and a normal function. The helpers append to a mesh that
 * may already hold vertices, so a shape can combine several parts, as the cylinder does with its
 * side and two discs. Each triangle passes through addTriangle(), which settles the winding from
 * an outward direction, so the makers need not order corners by hand. Each maker ends in
 * finished().
 */
#include "platform/render/primitives.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace bh::render {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a triangle, swapping two corners when needed so that the winding
// agrees with `outward` (the front face is the one `outward` points from).
void addTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
  // The cross product points to the side from which a, b, c run by the right-hand rule; a negative
  // dot product means that side faces inwards, and swapping b and c turns it round.
  const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

std::uint32_t addVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// A quad from four corners in order around its edge, starting bottom-left;
// texture coordinate v = 0 is the top row of an image.
void addQuad(Mesh& m, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 normal) {
  // Four fresh vertices per quad let neighbouring faces keep their own normals, which gives hard
  // edges. The two triangles share the diagonal from p0 to p2.
  const auto a = addVertex(m, p0, normal, {0, 1});
  const auto b = addVertex(m, p1, normal, {1, 1});
  const auto c = addVertex(m, p2, normal, {1, 0});
  const auto d = addVertex(m, p3, normal, {0, 0});
  addTriangle(m, a, b, c, normal);
  addTriangle(m, a, c, d, normal);
}

// A grid of (cols + 1) x (rows + 1) vertices given by `at(u, v)`; triangles
// face `outwardAt(u, v)`.
template <class At, class Normal>
void addGrid(Mesh& m, int cols, int rows, At at, Normal normalAt) {
  // Indices are offset by what the mesh already holds. Both cols and rows must be at least 1, as
  // they divide below.
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (int r = 0; r <= rows; ++r) {
    // The last column repeats the positions of the first on closed shapes, so that u can reach 1
    // there instead of jumping back to 0.
    for (int c = 0; c <= cols; ++c) {
      const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
      addVertex(m, at(u, v), normalAt(u, v), {u, v});
    }
  }
  // Vertices lie row by row: with 24 columns a row holds 25, so column 2 of row 1 is base + 27.
  const auto idx = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * (cols + 1) + c); };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const auto a = idx(c, r), b = idx(c + 1, r), cc = idx(c + 1, r + 1), d = idx(c, r + 1);
      const float u = (c + 0.5f) / cols, v = (r + 0.5f) / rows;
      // The normal at the cell's centre decides the winding of both its triangles.
      const glm::vec3 out = normalAt(u, v);
      // Degenerate triangles at poles are skipped.
      const auto keep = [&](std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        // The length of n is twice the triangle's area, so areas below about 5e-7 are dropped,
        // whatever the size of the mesh. On a sphere this removes one triangle of each cell
        // touching a pole: 24 segments and 16 rings leave 720 triangles.
        const glm::vec3 n = glm::cross(m.positions[y] - m.positions[x], m.positions[z] - m.positions[x]);
        if (glm::dot(n, n) > 1e-12f) addTriangle(m, x, y, z, out);
      };
      keep(a, b, cc);
      keep(a, cc, d);
    }
  }
}

void addDisc(Mesh& m, float radius, float y, int segments, bool up) {
  const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  const auto centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  const auto first = static_cast<std::uint32_t>(m.positions.size());
  // One more rim vertex than segments closes the circle, so first + i + 1 exists for the last
  // triangle too.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * i / segments;
    const float x = std::cos(a), z = std::sin(a);
    addVertex(m, {x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
  }
  for (int i = 0; i < segments; ++i) addTriangle(m, centre, first + i, first + i + 1, n);
}

// Makers come through here last, so finish() sees the complete vertices and indices.
MeshPtr finished(MeshPtr m) {
  m->finish();
  return m;
}

}  // namespace

MeshPtr makeBox(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  // +x, -x, +y, -y, +z, -z faces.
  addQuad(*m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});
  addQuad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0});
  addQuad(*m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
  addQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});
  addQuad(*m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
  addQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1});
  return finished(m);
}

MeshPtr makeSphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  // The unit direction serves as the normal and, times the radius, as the position. At v = 0.5,
  // phi is half of pi and y is 0, the equator.
  const auto dir = [](float u, float v) {
    const float theta = u * 2.0f * kPi, phi = v * kPi;  // v = 0 south pole
    return glm::vec3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
  };
  addGrid(*m, segments, rings, [&](float u, float v) { return dir(u, v) * radius; }, dir);
  return finished(m);
}

MeshPtr makeCylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  const auto side = [](float u) { return glm::vec3(std::cos(u * 2 * kPi), 0.0f, std::sin(u * 2 * kPi)); };
  addGrid(
      *m, segments, 1, [&](float u, float v) { return side(u) * radius + glm::vec3(0, -h + v * height, 0); },
      [&](float u, float) { return side(u); });
  // The discs bring their own rim vertices, since the rim needs a vertical normal here and a
  // horizontal one on the side.
  addDisc(*m, radius, h, segments, true);
  addDisc(*m, radius, -h, segments, false);
  return finished(m);
}

MeshPtr makeCapsule(float radius, float height, int segments, int capRings) {
  auto m = std::make_shared<Mesh>();
  // Half the length of the straight part: 0.5 for height 2 and radius 0.5. A height below the
  // diameter gives 0 and the shape becomes a sphere, its middle row dropped by addGrid() as
  // degenerate.
  const float straight = std::max(0.0f, height * 0.5f - radius);
  const auto ring = [](float u) { return glm::vec3(std::cos(u * 2 * kPi), 0.0f, std::sin(u * 2 * kPi)); };
  // v runs over the lower cap, the straight part and the upper cap.
  const auto normalAt = [&](float u, float v) {
    // Counts rows: with 8 cap rings, t runs from 0 to 17. Rows 8 and 9 both lie at the equator
    // angle and bound the straight part, which so takes one seventeenth of the texture's v.
    const float t = v * (2 * capRings + 1);
    float phi;  // 0 south pole .. pi north pole
    if (t <= capRings) phi = t / capRings * kPi * 0.5f;
    else if (t >= capRings + 1) phi = kPi * 0.5f + (t - capRings - 1) / capRings * kPi * 0.5f;
    else phi = kPi * 0.5f;
    return glm::vec3(std::sin(phi) * ring(u).x, -std::cos(phi), std::sin(phi) * ring(u).z);
  };
  const auto at = [&](float u, float v) {
    const float t = v * (2 * capRings + 1);
    // The cap centres sit at -straight and +straight, with a linear blend between. Both formulas
    // join without a jump at the row limits, so rounding in t does no harm. By default the lowest
    // point is -0.5 - 0.5 = -1.
    const float centreY = t <= capRings ? -straight : (t >= capRings + 1 ? straight : -straight + (t - capRings) * 2 * straight);
    return normalAt(u, v) * radius + glm::vec3(0, centreY, 0);
  };
  addGrid(*m, segments, 2 * capRings + 1, at, normalAt);
  return finished(m);
}

MeshPtr makePlane(float size, int subdivisions) {
  auto m = std::make_shared<Mesh>();
  const float h = size * 0.5f;
  // The defaults give cells of one unit, 121 vertices and 200 triangles.
  addGrid(
      *m, subdivisions, subdivisions, [&](float u, float v) { return glm::vec3(-h + u * size, 0.0f, -h + v * size); },
      [](float, float) { return glm::vec3(0, 1, 0); });
  return finished(m);
}

MeshPtr makeQuad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  const float w = width * 0.5f, h = height * 0.5f;
  addQuad(*m, {-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}, {0, 0, -1});
  return finished(m);
}

MeshPtr makePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return makeBox();
    case PrimitiveType::Sphere: return makeSphere();
    case PrimitiveType::Cylinder: return makeCylinder();
    case PrimitiveType::Capsule: return makeCapsule();
    case PrimitiveType::Plane: return makePlane();
    case PrimitiveType::Quad: return makeQuad();
  }
  // Reached only by a value outside the enumeration, which gets a box rather than a null mesh.
  return makeBox();
}

}  // namespace bh::render
