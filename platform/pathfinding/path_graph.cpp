/*
 * Configures and scans the context's path service at start, and drops the graph on destruction
 * only if the service was configured then.
 */
#include "platform/pathfinding/path_graph.h"

#include "platform/engine/context.h"
#include "platform/pathfinding/path_service.h"

namespace bh::nav {

void PathGraph::onStart() {
  auto& service = PathService::of(context());
  service.configure(settings);
  owns_ = service.configured();
  if (owns_ && scanOnStart) service.scan();
}

void PathGraph::onDestroy() {
  if (!owns_) return;
  PathService::of(context()).clearGraph();
  owns_ = false;
}

}  // namespace bh::nav
