#pragma once
// The path-finding graph of a map, as a scene object: set `settings` in the
// map's builder; when the scene has started (every collider of the map is in
// the physics world by then) the graph is configured and scanned. Destroying
// the object (leaving the map) drops the graph, so the next map never
// searches on this one's.

#include "platform/engine/component.h"
#include "platform/pathfinding/grid_graph.h"

namespace bh::nav {

class PathGraph : public engine::Component {
 public:
  GridSettings settings;
  bool scanOnStart = true;

  void onStart() override;
  void onDestroy() override;

 private:
  bool owns_ = false;
};

}  // namespace bh::nav
