#include "platform/pathfinding/grid_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace bh::nav {
namespace {

constexpr float kSqrt2 = 1.41421356237f;

// The open list is a 4-ary min-heap on one integer key: f first, and among
// equal f the deeper node (larger g), which heads straight for the goal
// across open ground. Non-negative floats order like their bit patterns.
uint32_t floatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

uint64_t openKey(float f, float g) {
  return (static_cast<uint64_t>(floatBits(f)) << 32) | static_cast<uint64_t>(~floatBits(g));
}

constexpr size_t kArity = 4;

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

float octileCells(int dx, int dz) {
  dx = std::abs(dx);
  dz = std::abs(dz);
  const int lo = std::min(dx, dz), hi = std::max(dx, dz);
  return static_cast<float>(hi - lo) + kSqrt2 * static_cast<float>(lo);
}

void GridSearch::prepare(const GridGraph& graph) {
  graph_ = &graph;
  const size_t n = static_cast<size_t>(graph.cellCount());
  if (nodes_.size() != n) {
    nodes_.assign(n, Node{});
    searchId_ = 0;  // raised to 2 below; stamps 0 and 1 mean "untouched"
  }
  searchId_ += 2;  // one stamp for open, one for closed
  if (searchId_ >= 0xFFFFFFF0u) {  // about to wrap: old stamps could collide
    std::fill(nodes_.begin(), nodes_.end(), Node{});
    searchId_ = 2;
  }
  heap_.clear();
  lastExpanded_ = 0;
  lastCost_ = 0.f;
}

float GridSearch::OpenEntry::g() const {
  const uint32_t bits = ~static_cast<uint32_t>(key & 0xFFFFFFFFu);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void GridSearch::heapPush(const OpenEntry& entry) {
  size_t hole = heap_.size();
  heap_.push_back(entry);
  while (hole > 0) {
    const size_t parent = (hole - 1) / kArity;
    if (heap_[parent].key <= entry.key) break;
    heap_[hole] = heap_[parent];
    hole = parent;
  }
  heap_[hole] = entry;
}

void GridSearch::heapPop() {
  const OpenEntry last = heap_.back();
  heap_.pop_back();
  const size_t n = heap_.size();
  if (n == 0) return;
  size_t hole = 0;
  while (true) {
    const size_t first = hole * kArity + 1;
    if (first >= n) break;
    // The smallest child without branches (their outcome is a coin toss).
    size_t best = first;
    uint64_t bestKey = heap_[first].key;
    const size_t end = std::min(first + kArity, n);
    for (size_t c = first + 1; c < end; ++c) {
      const uint64_t key = heap_[c].key;
      const bool smaller = key < bestKey;
      best = smaller ? c : best;
      bestKey = smaller ? key : bestKey;
    }
    if (bestKey >= last.key) break;
    heap_[hole] = heap_[best];
    hole = best;
  }
  heap_[hole] = last;
}

float GridSearch::heuristic(int x, int z) const { return octileCells(x - goalX_, z - goalZ_); }

void GridSearch::open(int node, int x, int z, int parent, int arrival, float g) {
  Node& n = nodes_[node];
  n.stamp = openStamp();
  n.g = g;
  n.link = static_cast<uint32_t>(parent + 1) | (static_cast<uint32_t>(arrival + 1) << 28);
  heapPush({openKey(g + heuristic(x, z), g), node, static_cast<int16_t>(x), static_cast<int16_t>(z)});
  // Most open nodes are expanded later: fetch their jump distances now so
  // the expansion does not wait on memory.
  __builtin_prefetch(graph_->jumpDistances(node));
}

bool GridSearch::popOpen(OpenEntry& out) {
  while (!heap_.empty()) {
    out = heap_.front();
    heapPop();
    // Entries are pushed again instead of decreased; skip the stale ones.
    if (closed(out.node) || out.g() != nodes_[out.node].g) continue;
    return true;
  }
  return false;
}

bool GridSearch::findPath(const GridGraph& graph, int start, int goal, std::vector<int>& cells,
                          SearchMethod method) {
  cells.clear();
  prepare(graph);
  if (start < 0 || goal < 0 || start >= graph.cellCount() || goal >= graph.cellCount() ||
      !graph.walkable(start) || !graph.walkable(goal)) {
    return false;
  }
  if (graph.region(start) != graph.region(goal)) return false;  // no search needed
  goalX_ = graph.cellX(goal);
  goalZ_ = graph.cellZ(goal);
  open(start, graph.cellX(start), graph.cellZ(start), kNoCell, -1, 0.f);
  OpenEntry current;
  while (popOpen(current)) {
    nodes_[current.node].stamp = closedStamp();
    ++lastExpanded_;
    if (current.node == goal) {
      lastCost_ = current.g() * graph.cellSize();
      buildCells(goal, cells);
      return true;
    }
    if (method == SearchMethod::JumpPoint) {
      expandJumpPoint(current);
    } else {
      expandAStar(current);
    }
  }
  return false;
}

void GridSearch::considerSuccessor(const OpenEntry& current, int dir, int successor, int sx, int sz) {
  const Node& n = nodes_[successor];
  if (n.stamp == closedStamp()) return;
  const float g = current.g() + octileCells(sx - current.x, sz - current.z);
  if (n.stamp == openStamp() && n.g <= g) return;
  open(successor, sx, sz, current.node, dir, g);
}

void GridSearch::expandAStar(const OpenEntry& current) {
  const uint8_t mask = graph_->neighbours(current.node);
  const int x = current.x, z = current.z;
  for (int d = 0; d < 8; ++d) {
    if (!(mask & (1u << d))) continue;
    const int sx = x + kDirX[d], sz = z + kDirZ[d];
    considerSuccessor(current, d, graph_->index(sx, sz), sx, sz);
  }
}

// Jump-point expansion with the graph's precomputed jump distances: each
// direction left after pruning by the arrival direction gives at most one
// successor, found in constant time: the goal when it lies on the run, the
// cell of a diagonal run level with the goal's row or column when the goal
// lies ahead of it, or the run's jump point.
void GridSearch::expandJumpPoint(const OpenEntry& current) {
  const GridGraph& g = *graph_;
  const int x = current.x, z = current.z;
  const int8_t* dist = g.jumpDistances(current.node);
  const int arrival = nodes_[current.node].arrival();
  int dirs[8];
  int count = 0;
  if (arrival < 0) {
    for (int d = 0; d < 8; ++d) dirs[count++] = d;
  } else {
    dirs[count++] = arrival;
    if (arrival & 1) {  // diagonal: itself and its two straight parts
      dirs[count++] = (arrival + 1) & 7;
      dirs[count++] = (arrival + 7) & 7;
    } else {
      // Straight: a side (and the diagonal towards it) only when the cell
      // behind that side is blocked; otherwise the side is reached as well
      // by a diagonal from the parent, which the search covers already.
      const int backX = x - kDirX[arrival], backZ = z - kDirZ[arrival];
      const int left = (arrival + 2) & 7, right = (arrival + 6) & 7;
      if (!g.walkable(backX + kDirX[left], backZ + kDirZ[left])) {
        dirs[count++] = left;
        dirs[count++] = (arrival + 1) & 7;
      }
      if (!g.walkable(backX + kDirX[right], backZ + kDirZ[right])) {
        dirs[count++] = right;
        dirs[count++] = (arrival + 7) & 7;
      }
    }
  }
  const int toGoalX = goalX_ - x, toGoalZ = goalZ_ - z;
  // First find every successor and start fetching its node record, then
  // visit them: the cache misses overlap instead of queueing.
  int found[8], foundDir[8], foundX[8], foundZ[8];
  int n = 0;
  for (int k = 0; k < count; ++k) {
    const int d = dirs[k];
    const int dx = kDirX[d], dz = kDirZ[d];
    const int run = dist[d];
    const int reach = run > 0 ? run : -run;  // free steps along the run
    int steps = 0;
    if ((d & 1) == 0) {
      const bool onRay = dx != 0 ? (toGoalZ == 0 && sign(toGoalX) == dx) : (toGoalX == 0 && sign(toGoalZ) == dz);
      const int goalSteps = dx != 0 ? std::abs(toGoalX) : std::abs(toGoalZ);
      if (onRay && goalSteps <= reach) {
        steps = goalSteps;
      } else if (run > 0) {
        steps = run;
      }
    } else {
      const bool ahead = sign(toGoalX) == dx && sign(toGoalZ) == dz;
      const int level = std::min(std::abs(toGoalX), std::abs(toGoalZ));
      if (ahead && level <= reach) {
        steps = level;
      } else if (run > 0) {
        steps = run;
      }
    }
    if (steps == 0) continue;
    foundX[n] = x + dx * steps;
    foundZ[n] = z + dz * steps;
    foundDir[n] = d;
    found[n] = g.index(foundX[n], foundZ[n]);
    __builtin_prefetch(&nodes_[found[n]]);
    ++n;
  }
  for (int k = 0; k < n; ++k) considerSuccessor(current, foundDir[k], found[k], foundX[k], foundZ[k]);
}

void GridSearch::buildCells(int goal, std::vector<int>& cells) const {
  // Walk back over the parents (jump points or single steps), filling in the
  // straight or diagonal run between each pair.
  for (int node = goal; node != kNoCell; node = nodes_[node].parent()) {
    const int parent = nodes_[node].parent();
    cells.push_back(node);
    if (parent == kNoCell) break;
    int x = graph_->cellX(node), z = graph_->cellZ(node);
    const int px = graph_->cellX(parent), pz = graph_->cellZ(parent);
    const int dx = sign(px - x), dz = sign(pz - z);
    x += dx;
    z += dz;
    while (x != px || z != pz) {
      cells.push_back(graph_->index(x, z));
      x += dx;
      z += dz;
    }
  }
  std::reverse(cells.begin(), cells.end());
}

}  // namespace bh::nav
