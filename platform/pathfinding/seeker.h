#pragma once
// The path requester of one robot. startPath() asks for a path from a start
// to an end point (points off the graph snap to the nearest walkable cell);
// at most one request is outstanding, a new one cancels the old. When the
// search is done, on the main thread at the start of a frame, the request's
// own callback runs, then pathComplete() is raised. A disabled or destroyed
// seeker cancels its outstanding request, so no callback reaches it later.
//
// The Path handed over is shared: keep it with claim(this) and give it up
// with release(this) when it is replaced or dropped.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/pathfinding/path.h"
#include "platform/pathfinding/pathfinder.h"

namespace bh::nav {

class Seeker : public engine::Component {
 public:
  using Callback = std::function<void(const PathPtr&)>;

  // Returns false (and logs why) when the seeker is not active and enabled.
  bool startPath(engine::Vec3 start, engine::Vec3 end, Callback onDone = {});
  // Drops the outstanding request, if any; its callbacks never run.
  void cancelCurrentPathRequest();
  // No request outstanding.
  bool isDone() const { return ticket_ == kNoTicket; }
  // The last result delivered to this seeker (held until the next one).
  const PathPtr& lastPath() const { return lastPath_; }

  engine::Event<const PathPtr&>& pathComplete() { return pathComplete_; }

  void onDisable() override;
  void onDestroy() override;

 private:
  void completed(Ticket ticket, const PathPtr& path, const Callback& onDone);

  Ticket ticket_ = kNoTicket;
  PathPtr lastPath_;
  engine::Event<const PathPtr&> pathComplete_;
};

}  // namespace bh::nav
