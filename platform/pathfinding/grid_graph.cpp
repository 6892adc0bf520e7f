/*
 * Stores a map's cells and derives from them what a path search reads: step masks, jump distances
 * and connected regions. Cells start blocked, are filled in one by one, and the derived tables are
 * then rebuilt together from the walkable flags. Until that rebuild, the tables still describe the
 * earlier cells. The remaining code converts between world points and cells, finds the closest
 * open cell to a point, and dumps the grid as text or an image.
 */
#include "platform/pathfinding/grid_graph.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace bh::nav {

GridGraph::GridGraph(const GridSettings& settings) : settings_(settings) {
  // Written as a negated comparison so that a NaN cell size is rejected as well.
  if (settings_.width <= 0 || settings_.depth <= 0 || !(settings_.cellSize > 0.f)) {
    throw std::invalid_argument("grid graph needs a positive width, depth and cell size");
  }
  // With both sides at 16384 there are 2^28 cells, so cell indices and cellCount() still fit an
  // int.
  if (settings_.width > kMaxGridSide || settings_.depth > kMaxGridSide) {
    throw std::invalid_argument("grid graph is larger than the limit of cells per side");
  }
  // The min corner lies half the grid's extent from the centre: 64 cells of size 1 around x = 0
  // start at x = -32.
  origin_ = glm::vec3(settings_.center.x - 0.5f * settings_.width * settings_.cellSize, 0.f,
                      settings_.center.z - 0.5f * settings_.depth * settings_.cellSize);
  const size_t n = static_cast<size_t>(cellCount());
  walkable_.assign(n, 0);
  height_.assign(n, 0.f);
  region_.assign(n, 0);
  neighbours_.assign(n, 0);
  jump_.assign(n * 8, 0);
}

void GridGraph::set(int x, int z, bool walkable, float height) {
  // Cells off the grid are ignored, since index() would otherwise map them to another row or past
  // the arrays.
  if (!inside(x, z)) return;
  const int i = index(x, z);
  walkable_[i] = walkable ? 1 : 0;
  height_[i] = height;
}

void GridGraph::finalize() {
  for (int i = 0; i < cellCount(); ++i) {
    uint8_t mask = 0;
    if (walkable_[i]) {
      const int x = cellX(i), z = cellZ(i);
      for (int d = 0; d < 8; ++d) {
        const int dx = kDirX[d], dz = kDirZ[d];
        if (!walkable(x + dx, z + dz)) continue;
        // Odd directions are diagonal. From (2, 2) towards (3, 3), both (3, 2) and (2, 3) must be
        // open; walkable() is false off the grid, so border cells need no special case.
        if ((d & 1) && !(walkable(x + dx, z) && walkable(x, z + dz))) continue;
        mask = static_cast<uint8_t>(mask | (1u << d));
      }
    }
    neighbours_[i] = mask;
  }
  computeJumpDistances();
  // Regions by 4-connectivity: a diagonal step needs both orthogonal cells
  // walkable, so it never joins cells that 4-connectivity keeps apart.
  std::fill(region_.begin(), region_.end(), 0u);
  regionCount_ = 0;
  // An explicit stack keeps a large open map from exhausting the call stack. Cells get their id
  // when pushed, so none is pushed twice.
  std::vector<int> stack;
  for (int start = 0; start < cellCount(); ++start) {
    if (!walkable_[start] || region_[start] != 0) continue;
    const uint32_t id = static_cast<uint32_t>(++regionCount_);
    region_[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = cellX(i), z = cellZ(i);
      const int nx[4] = {x - 1, x + 1, x, x};
      const int nz[4] = {z, z, z - 1, z + 1};
      for (int k = 0; k < 4; ++k) {
        if (!walkable(nx[k], nz[k])) continue;
        const int j = index(nx[k], nz[k]);
        if (region_[j] != 0) continue;
        region_[j] = id;
        stack.push_back(j);
      }
    }
  }
}

// Arriving at (x, z) on a straight run (dx, dz), the cell has a forced
// neighbour: a side cell that is open while the cell behind it is blocked,
// so the side cannot be reached as well by any other way.
bool GridGraph::forcedArrival(int x, int z, int dx, int dz) const {
  // Running along +x into (5, 3), the side cell (5, 2) is forced when it is open and (4, 2) is
  // blocked. Only straight directions may be passed, as dz is ignored whenever dx is set.
  if (dx != 0) {
    return (walkable(x, z - 1) && !walkable(x - dx, z - 1)) || (walkable(x, z + 1) && !walkable(x - dx, z + 1));
  }
  return (walkable(x - 1, z) && !walkable(x - 1, z - dz)) || (walkable(x + 1, z) && !walkable(x + 1, z - dz));
}

namespace {

// The value one step further back along a run whose next cell holds `next`.
int extendRun(int next) {
  // The sign is kept while the count grows: 3 becomes 4, 0 becomes -1 and -2 becomes -3. At 127
  // either way the count restarts at 1, making the next cell a jump point and keeping the result
  // within int8_t.
  if (next >= kMaxJumpRun || next <= -kMaxJumpRun) return 1;  // an extra jump point here+1
  return next > 0 ? next + 1 : next - 1;
}

}  // namespace

void GridGraph::computeJumpDistances() {
  // Fills direction d of every cell, visiting cells from the far end of the
  // runs so that the next cell's value is known: value(x, z, nx, nz, next).
  auto fill = [&](int d, auto&& value) {
    const int dx = kDirX[d], dz = kDirZ[d];
    // Along +x the walk goes from the last column down to column 0, and along -x the other way, so
    // the cell one step ahead is always filled in first.
    const int x0 = dx > 0 ? width() - 1 : 0, x1 = dx > 0 ? -1 : width(), sx = dx > 0 ? -1 : 1;
    const int z0 = dz > 0 ? depth() - 1 : 0, z1 = dz > 0 ? -1 : depth(), sz = dz > 0 ? -1 : 1;
    for (int z = z0; z != z1; z += sz) {
      for (int x = x0; x != x1; x += sx) {
        const int nx = x + dx, nz = z + dz;
        // Null when the step leaves the grid. Both value functions test walkable(nx, nz) before
        // reading it, and that order must stay.
        const int8_t* next = inside(nx, nz) ? &jump_[static_cast<size_t>(index(nx, nz)) * 8] : nullptr;
        jump_[static_cast<size_t>(index(x, z)) * 8 + d] = static_cast<int8_t>(value(x, z, nx, nz, next));
      }
    }
  };
  // Straight directions first: the diagonals read them.
  for (int d = 0; d < 8; d += 2) {
    // In an open row of four cells with no forced neighbours, the +x values from the last cell
    // back are 0, -1, -2, -3. If arriving at the third cell were forced, the second would hold 1
    // and the first 2.
    fill(d, [&](int, int, int nx, int nz, const int8_t* next) {
      if (!walkable(nx, nz)) return 0;
      return forcedArrival(nx, nz, kDirX[d], kDirZ[d]) ? 1 : extendRun(next[d]);
    });
  }
  for (int d = 1; d < 8; d += 2) {
    // The two straight parts of the diagonal: direction 3 (-x, +z) reads directions 4 and 2.
    const int straightX = kDirX[d] > 0 ? 0 : 4, straightZ = kDirZ[d] > 0 ? 2 : 6;
    fill(d, [&](int x, int z, int nx, int nz, const int8_t* next) {
      if (!(walkable(nx, nz) && walkable(nx, z) && walkable(x, nz))) return 0;
      return (next[straightX] > 0 || next[straightZ] > 0) ? 1 : extendRun(next[d]);
    });
  }
}

void GridGraph::cellAt(const glm::vec3& world, int& x, int& z) const {
  // Floor, not truncation: half a cell before the min corner gives -1, which is outside, where a
  // plain cast would give 0.
  x = static_cast<int>(std::floor((world.x - origin_.x) / settings_.cellSize));
  z = static_cast<int>(std::floor((world.z - origin_.z) / settings_.cellSize));
}

glm::vec3 GridGraph::cellCenter(int i) const {
  const float cs = settings_.cellSize;
  return {origin_.x + (cellX(i) + 0.5f) * cs, height_[i], origin_.z + (cellZ(i) + 0.5f) * cs};
}

// A point already over the cell keeps its x and z, so its distance in nearestWalkable is 0.
glm::vec3 GridGraph::closestPointOnCell(int i, const glm::vec3& world) const {
  const float cs = settings_.cellSize;
  const float minX = origin_.x + cellX(i) * cs, minZ = origin_.z + cellZ(i) * cs;
  return {std::clamp(world.x, minX, minX + cs), height_[i], std::clamp(world.z, minZ, minZ + cs)};
}

int GridGraph::nearestWalkable(const glm::vec3& world) const {
  int cx, cz;
  cellAt(world, cx, cz);
  // A point off the grid starts from the nearest border cell, but distances are still measured
  // from the real point.
  cx = std::clamp(cx, 0, width() - 1);
  cz = std::clamp(cz, 0, depth() - 1);
  const float cs = settings_.cellSize;
  const float limit = settings_.maxNearestDistance;
  int best = kNoCell;
  float bestDist = std::numeric_limits<float>::infinity();
  auto consider = [&](int x, int z) {
    if (!inside(x, z)) return;
    const int i = index(x, z);
    if (!walkable_[i]) return;
    const glm::vec3 p = closestPointOnCell(i, world);
    const float d = std::hypot(p.x - world.x, p.z - world.z);
    // Strictly less, so among equally near cells the first one visited wins.
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  };
  const int maxRing = std::max(width(), depth());
  for (int r = 0; r <= maxRing; ++r) {
    // Every cell of ring r lies at least (r - 1) cells from the point.
    const float lowerBound = std::max(0, r - 1) * cs;
    // A find in one ring does not end the search, as a later ring may hold a closer square. With
    // cells of size 1 and a best of 1.5, ring 2 (bound 1) is still checked and ring 3 (bound 2) is
    // not.
    if (lowerBound > bestDist || lowerBound > limit) break;
    if (r == 0) {
      consider(cx, cz);
      continue;
    }
    for (int x = cx - r; x <= cx + r; ++x) {
      consider(x, cz - r);
      consider(x, cz + r);
    }
    // The rows above already covered the corners, so the columns leave them out: ring 1 visits 3 +
    // 3 + 2 = 8 cells.
    for (int z = cz - r + 1; z <= cz + r - 1; ++z) {
      consider(cx - r, z);
      consider(cx + r, z);
    }
  }
  // The ring bound is only a lower limit, so the best cell found can still lie beyond the allowed
  // distance.
  return bestDist <= limit ? best : kNoCell;
}

std::string GridGraph::toText() const {
  std::string out;
  out.reserve(static_cast<size_t>((width() + 1) * depth()));
  for (int z = depth() - 1; z >= 0; --z) {
    for (int x = 0; x < width(); ++x) out.push_back(walkable(x, z) ? '.' : '#');
    out.push_back('\n');
  }
  return out;
}

std::string GridGraph::toPgm() const {
  // A 4 by 3 grid gives the header "P5", "4 3", "255" and then 12 raw bytes, one per cell with no
  // row separators.
  std::string out = "P5\n" + std::to_string(width()) + " " + std::to_string(depth()) + "\n255\n";
  for (int z = depth() - 1; z >= 0; --z) {
    for (int x = 0; x < width(); ++x) out.push_back(static_cast<char>(walkable(x, z) ? 255 : 0));
  }
  return out;
}

bool GridGraph::writePgm(const std::string& path) const {
  // Binary mode keeps the bytes as built; text mode could translate the header's newlines on some
  // platforms.
  std::ofstream file(path, std::ios::binary);
  if (!file) return false;
  const std::string data = toPgm();
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file);
}

}  // namespace bh::nav
