#pragma once
// Small deterministic pattern functions the procedural textures are made of.
// All take texture coordinates in [0, 1) and tile seamlessly.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bh::content::textures {

// Smooth value noise in [0, 1], `cells` lattice cells across, tiling.
float valueNoise(glm::vec2 uv, int cells, std::uint32_t seed);
// Sum of octaves of value noise in [0, 1].
float fractalNoise(glm::vec2 uv, int cells, int octaves, std::uint32_t seed);
// Hash of a lattice cell to [0, 1].
float cellHash(int x, int y, std::uint32_t seed);
// Distance to the nearest hexagon edge in a honeycomb of `cells` hexagons
// across, in cell units (0 on an edge, about 0.5 at a centre).
float hexEdgeDistance(glm::vec2 uv, int cells);

glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t);
float smoothstep(float edge0, float edge1, float x);

}  // namespace bh::content::textures
