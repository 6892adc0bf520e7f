#pragma once
// The walkable grid of one map: a rectangle of square cells on the x/z plane,
// each walkable or not, with the height of its ground. Neighbours are the
// eight surrounding cells; a diagonal step needs both cells it passes between
// to be walkable, so paths never cut the corner of a blocked cell.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace bh::nav {

// Where a grid lies and how it is scanned from the physics world.
struct GridSettings {
  glm::vec3 center{0, 0, 0};  // world centre of the grid; its y is not used
  int width = 64;             // cells along x
  int depth = 64;             // cells along z
  float cellSize = 1.f;
  // Height range of the scan: a ray per cell runs from maxHeight down to
  // minHeight looking for ground.
  float minHeight = -10.f;
  float maxHeight = 10.f;
  uint32_t walkableMask = 0xFFFFFFFFu;  // layers that count as ground
  uint32_t obstacleMask = 0;            // layers that block a cell (door blockers, walls)
  // The obstacle test is a box over the cell, from obstacleLift above the
  // ground up to obstacleHeight, shrunk by obstacleInset on every side so a
  // wall that only touches a cell's edge does not close it.
  float obstacleHeight = 2.f;
  float obstacleLift = 0.1f;
  float obstacleInset = 0.05f;
  // Grids are limited to kMaxGridSide cells a side.
  // A point off the graph snaps to the nearest walkable cell within this
  // distance (world units); farther means "no node".
  float maxNearestDistance = 100.f;
};

inline constexpr int kNoCell = -1;
inline constexpr int kMaxGridSide = 16384;  // cells fit the search's 28-bit links
inline constexpr int kMaxJumpRun = 127;

// The eight step directions: even ones straight, odd ones diagonal.
inline constexpr int kDirX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr int kDirZ[8] = {0, 1, 1, 1, 0, -1, -1, -1};

class GridGraph {
 public:
  explicit GridGraph(const GridSettings& settings);

  const GridSettings& settings() const { return settings_; }
  int width() const { return settings_.width; }
  int depth() const { return settings_.depth; }
  int cellCount() const { return settings_.width * settings_.depth; }
  float cellSize() const { return settings_.cellSize; }

  int index(int x, int z) const { return z * settings_.width + x; }
  int cellX(int index) const { return index % settings_.width; }
  int cellZ(int index) const { return index / settings_.width; }
  bool inside(int x, int z) const { return x >= 0 && z >= 0 && x < width() && z < depth(); }

  // Cell contents. set() invalidates the derived data until finalize().
  void set(int x, int z, bool walkable, float height = 0.f);
  bool walkable(int x, int z) const { return inside(x, z) && walkable_[index(x, z)] != 0; }
  bool walkable(int index) const { return walkable_[index] != 0; }
  float height(int index) const { return height_[index]; }

  // Computes the neighbour masks and connected regions; call after the last set().
  void finalize();
  // Bit d set when the step in direction d (see kDirX/kDirZ) from this cell is
  // allowed: the target is walkable and, for a diagonal, both side cells too.
  uint8_t neighbours(int index) const { return neighbours_[index]; }
  // Jump distances for jump-point search, 8 per cell (one per direction d):
  // k > 0: the run from this cell in direction d reaches a jump point after
  // k steps; k <= 0: it reaches no jump point and -k steps are free before a
  // blocked cell or the grid's edge. A straight run's jump point is a cell
  // with a forced neighbour; a diagonal run's is a cell from which one of
  // its two straight runs reaches a jump point. Runs longer than
  // kMaxJumpRun stop at an extra jump point after kMaxJumpRun steps (a
  // node more on a straight run never changes a path's length), which keeps
  // the table at 8 bytes a cell.
  const int8_t* jumpDistances(int index) const { return &jump_[static_cast<size_t>(index) * 8]; }
  // Region id of a walkable cell (cells of one region reach each other), 0 for blocked.
  uint32_t region(int index) const { return region_[index]; }
  int regionCount() const { return regionCount_; }

  // World <-> grid. cellAt floors into the grid without clamping (may be outside).
  void cellAt(const glm::vec3& world, int& x, int& z) const;
  glm::vec3 cellCenter(int index) const;  // at the cell's ground height
  glm::vec3 cellCorner() const { return origin_; }  // world x/z of the grid's min corner

  // The nearest walkable cell to a world point (by x/z distance to the cell
  // square), within settings().maxNearestDistance; kNoCell when none.
  int nearestWalkable(const glm::vec3& world) const;
  // The point of a cell's square nearest to `world`, at the cell's height.
  glm::vec3 closestPointOnCell(int index, const glm::vec3& world) const;

  // Debug dumps: one text row per z (highest z first, as seen from above):
  // '.' walkable, '#' blocked. The PGM is 8-bit grey, walkable cells white.
  std::string toText() const;
  std::string toPgm() const;
  bool writePgm(const std::string& path) const;

 private:
  void computeJumpDistances();
  bool forcedArrival(int x, int z, int dx, int dz) const;

  GridSettings settings_;
  glm::vec3 origin_;
  std::vector<uint8_t> walkable_;
  std::vector<float> height_;
  std::vector<uint32_t> region_;
  std::vector<uint8_t> neighbours_;
  std::vector<int8_t> jump_;
  int regionCount_ = 0;
};

}  // namespace bh::nav
