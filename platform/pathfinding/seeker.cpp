/*
 * Turns a path request into a ticketed call on the context's pathfinder and passes on only the
 * newest answer. startPath() stores the ticket in ticket_, and completed() compares it on
 * delivery, so a superseded result is dropped. Cancelling clears ticket_ as well, which makes a
 * late answer fail the same comparison.
 */
#include "platform/pathfinding/seeker.h"

#include <cmath>

#include "platform/engine/context.h"
#include "platform/pathfinding/path_service.h"

namespace bh::nav {

namespace {
bool finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool Seeker::startPath(engine::Vec3 start, engine::Vec3 end, Callback onDone) {
  if (!isActiveAndEnabled()) {
    log().error("seeker on '{}' cannot start a path while disabled", name());
    return false;
  }
  // Checked before the cancel below, so a refused request leaves an outstanding one running.
  if (!finite(start) || !finite(end)) {
    log().error("seeker on '{}' refused a path request with a point that is not finite", name());
    return false;
  }
  cancelCurrentPathRequest();
  Pathfinder& finder = PathService::of(context()).pathfinder();
  // The request holds a weak reference: a seeker gone by delivery time is skipped.
  auto self = engine::makeRef(*this);
  // The callback is built before request() returns its ticket, so it reads the number from this
  // shared slot, filled just afterwards.
  auto ticketSlot = std::make_shared<Ticket>(kNoTicket);
  const Ticket ticket = finder.request(start, end, [self, ticketSlot, onDone = std::move(onDone)](const PathPtr& p) {
    if (Seeker* seeker = self.get()) seeker->completed(*ticketSlot, p, onDone);
  });
  *ticketSlot = ticket;
  ticket_ = ticket;
  return true;
}

void Seeker::completed(Ticket ticket, const PathPtr& path, const Callback& onDone) {
  if (ticket != ticket_) return;  // superseded
  // Cleared before the callbacks run: one of them may call startPath(), and its new ticket must
  // not be overwritten.
  ticket_ = kNoTicket;
  lastPath_ = path;
  if (onDone) onDone(path);
  pathComplete_.raise(path);
}

void Seeker::cancelCurrentPathRequest() {
  if (ticket_ == kNoTicket) return;
  PathService::of(context()).pathfinder().cancel(ticket_);
  ticket_ = kNoTicket;
}

void Seeker::onDisable() { cancelCurrentPathRequest(); }

void Seeker::onDestroy() {
  cancelCurrentPathRequest();
  lastPath_.reset();
}

}  // namespace bh::nav
