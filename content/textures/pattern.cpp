/*
 * Computes repeatable noise and honeycomb distances from integer hashes, with no stored state.
 * Value noise blends cellHash values at lattice corners, and fractal noise layers it at doubling
 * frequencies. Tiling comes from wrapping lattice indices and from fitting whole honeycomb periods
 * into the tile.
 */
#include "content/textures/pattern.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace bh::content::textures {
namespace {

std::uint32_t hash(std::uint32_t x) {
  // A few rounds of integer mixing (from the family of "lowbias32" hashes).
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// The remainder of a negative number is negative in C++, so n is added: -1 with n = 8 gives 7.
int wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

float cellHash(int x, int y, std::uint32_t seed) {
  const std::uint32_t h = hash(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^ hash(static_cast<std::uint32_t>(y) + seed));
  // A float holds 24-bit integers exactly, so the largest hash gives exactly 1.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float smoothstep(float edge0, float edge1, float x) {
  // The edges must differ, or this divides by zero.
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

float valueNoise(glm::vec2 uv, int cells, std::uint32_t seed) {
  const float x = uv.x * cells, y = uv.y * cells;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // The corner past the last cell wraps to cell 0, so opposite borders match.
  const auto at = [&](int cx, int cy) { return cellHash(wrap(cx, cells), wrap(cy, cells), seed); };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float fractalNoise(glm::vec2 uv, int cells, int octaves, std::uint32_t seed) {
  float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += valueNoise(uv, cells << o, seed + static_cast<std::uint32_t>(o) * 101U) * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
  }
  // Dividing by the weights keeps the range: three octaves total 1.75. At least one octave is
  // needed.
  return sum / total;
}

float hexEdgeDistance(glm::vec2 uv, int cells) {
  // Pointy hexagons on two offset rectangular lattices; the nearer centre wins.
  const float w = static_cast<float>(cells);
  const float h = w * 0.57735027f;  // rows of height sqrt(3)/... keep whole rows per tile
  // The lattice repeats every two rows, so the count must be even: 8 cells give 4.62, rounded to
  // 5, then 4.
  const int rows = std::max(2, static_cast<int>(std::round(h)) & ~1);
  const glm::vec2 p(uv.x * w, uv.y * rows * 0.8660254f);
  const glm::vec2 size(1.0f, 0.8660254f * 2.0f);
  const auto nearest = [&](glm::vec2 offset) {
    const glm::vec2 q = p - offset;
    const glm::vec2 cell(std::floor(q.x / size.x + 0.5f), std::floor(q.y / size.y + 0.5f));
    return q - cell * size;
  };
  const glm::vec2 a = nearest(glm::vec2(0.0f)), b = nearest(glm::vec2(0.5f, 0.8660254f));
  const glm::vec2 d = glm::dot(a, a) < glm::dot(b, b) ? a : b;
  // Distance to the edge of a hexagon with inner radius 0.5 (flat sides left and right).
  const float ax = std::abs(d.x), ay = std::abs(d.y);
  const float toSide = 0.5f - ax;
  const float toSlant = 0.5f - (ax * 0.5f + ay * 0.8660254f);
  return std::max(0.0f, std::min(toSide, toSlant));
}

}  // namespace bh::content::textures
