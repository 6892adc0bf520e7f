#pragma once
// Graphs drawn as text for the path-finding tests: one string per row, the
// first row is the highest z (as GridGraph::toText prints), '.' walkable,
// '#' blocked. Cell size 1, grid min corner at the world origin.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/pathfinding/grid_graph.h"

namespace bh::nav::testing {

inline GridSettings settingsFor(int width, int depth, float cellSize = 1.f) {
  GridSettings s;
  s.width = width;
  s.depth = depth;
  s.cellSize = cellSize;
  s.center = {0.5f * width * cellSize, 0.f, 0.5f * depth * cellSize};
  return s;
}

inline std::shared_ptr<GridGraph> graphFromRows(const std::vector<std::string>& rows) {
  const int depth = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  auto graph = std::make_shared<GridGraph>(settingsFor(width, depth));
  for (int row = 0; row < depth; ++row) {
    for (int x = 0; x < width; ++x) graph->set(x, depth - 1 - row, rows[row][x] != '#', 0.f);
  }
  graph->finalize();
  return graph;
}

// Random obstacles: `density` of the cells blocked, plus some wall runs.
inline std::shared_ptr<GridGraph> randomGraph(int size, float density, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  auto graph = std::make_shared<GridGraph>(settingsFor(size, size));
  std::vector<uint8_t> open(static_cast<size_t>(size * size), 1);
  for (auto& cell : open) cell = unit(rng) >= density;
  std::uniform_int_distribution<int> pos(0, size - 1);
  for (int w = 0; w < size / 8; ++w) {
    const int x = pos(rng), z = pos(rng), len = pos(rng) / 2;
    const bool alongX = unit(rng) < 0.5f;
    for (int k = 0; k < len; ++k) {
      const int cx = alongX ? x + k : x, cz = alongX ? z : z + k;
      if (cx < size && cz < size) open[static_cast<size_t>(cz * size + cx)] = 0;
    }
  }
  for (int z = 0; z < size; ++z) {
    for (int x = 0; x < size; ++x) graph->set(x, z, open[static_cast<size_t>(z * size + x)] != 0, 0.f);
  }
  graph->finalize();
  return graph;
}

// A map-like grid: rooms of `room` cells behind walls with door gaps, and
// crates and pillars (rectangles) covering about `crates` of the floor.
inline std::shared_ptr<GridGraph> roomsGraph(int size, int room, float crates, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> open(static_cast<size_t>(size * size), 1);
  auto block = [&](int x, int z) {
    if (x >= 0 && z >= 0 && x < size && z < size) open[static_cast<size_t>(z * size + x)] = 0;
  };
  std::uniform_int_distribution<int> doorAt(2, room - 5);
  for (int line = room; line < size; line += room) {
    for (int seg = 0; seg < size; seg += room) {
      const int doorX = seg + doorAt(rng), doorZ = seg + doorAt(rng);
      for (int k = seg; k < seg + room; ++k) {
        if (k < doorX || k >= doorX + 3) block(k, line);
        if (k < doorZ || k >= doorZ + 3) block(line, k);
      }
    }
  }
  std::uniform_int_distribution<int> pos(0, size - 1), extent(1, 6);
  const int crateCount = static_cast<int>(crates * size * size / 12.f);
  for (int c = 0; c < crateCount; ++c) {
    const int x = pos(rng), z = pos(rng), w = extent(rng), d = extent(rng);
    for (int dz = 0; dz < d; ++dz) {
      for (int dx = 0; dx < w; ++dx) block(x + dx, z + dz);
    }
  }
  auto graph = std::make_shared<GridGraph>(settingsFor(size, size));
  for (int z = 0; z < size; ++z) {
    for (int x = 0; x < size; ++x) graph->set(x, z, open[static_cast<size_t>(z * size + x)] != 0, 0.f);
  }
  graph->finalize();
  return graph;
}

}  // namespace bh::nav::testing
