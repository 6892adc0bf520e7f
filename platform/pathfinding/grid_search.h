#pragma once
// Shortest 8-connected paths on a GridGraph. Straight steps cost one cell
// size, diagonal steps sqrt(2) cell sizes; the octile heuristic is exact on an
// empty grid, so it is admissible. Two searches give paths of the same
// (optimal) length: plain A* over every neighbour, and jump-point search,
// which skips the symmetric runs of open cells and expands far fewer nodes;
// its runs come from the graph's precomputed jump distances.
//
// A GridSearch keeps its node storage between searches (a stamp per node
// tells which search last touched it), so steady-state searches allocate
// nothing. One GridSearch serves one thread at a time.

#include <cstdint>
#include <vector>

#include "platform/pathfinding/grid_graph.h"

namespace bh::nav {

enum class SearchMethod { AStar, JumpPoint };

class GridSearch {
 public:
  // Fills `cells` with the path's cells from start to goal inclusive (every
  // cell along it, also for jump-point search) and returns true; returns
  // false and clears `cells` when the goal is unreachable. Both cells must be
  // walkable indices of the finalized graph.
  bool findPath(const GridGraph& graph, int start, int goal, std::vector<int>& cells,
                SearchMethod method = SearchMethod::JumpPoint);

  // Length of the last path found, in world units.
  float lastCost() const { return lastCost_; }
  // Nodes taken off the open list by the last search.
  int lastExpanded() const { return lastExpanded_; }

 private:
  struct OpenEntry {
    uint64_t key;  // f in the high half, the complement of g in the low half
    int32_t node;
    int16_t x, z;
    float g() const;
  };
  // Per-cell search state in 12 bytes, so a visit touches one cache line.
  // stamp == openStamp(): g and link valid for this search; == closedStamp():
  // expanded. link holds the parent cell + 1 (0: none) in its low 28 bits
  // and the arrival direction + 1 (0: none) in its top 4.
  struct Node {
    uint32_t stamp = 0;
    float g = 0.f;
    uint32_t link = 0;
    int parent() const { return static_cast<int>(link & 0x0FFFFFFFu) - 1; }
    int arrival() const { return static_cast<int>(link >> 28) - 1; }
  };
  uint32_t openStamp() const { return searchId_; }
  uint32_t closedStamp() const { return searchId_ + 1; }

  void prepare(const GridGraph& graph);
  void open(int node, int x, int z, int parent, int arrival, float g);
  bool popOpen(OpenEntry& out);
  void heapPush(const OpenEntry& entry);
  void heapPop();
  float heuristic(int x, int z) const;
  bool closed(int node) const { return nodes_[node].stamp == closedStamp(); }

  void expandAStar(const OpenEntry& current);
  void expandJumpPoint(const OpenEntry& current);
  void considerSuccessor(const OpenEntry& current, int dir, int successor, int sx, int sz);
  void buildCells(int goal, std::vector<int>& cells) const;

  const GridGraph* graph_ = nullptr;
  int goalX_ = 0, goalZ_ = 0;
  uint32_t searchId_ = 0;
  std::vector<Node> nodes_;
  std::vector<OpenEntry> heap_;
  float lastCost_ = 0.f;
  int lastExpanded_ = 0;
};

// Octile distance between two cells, in cells.
float octileCells(int dx, int dz);

}  // namespace bh::nav
