#pragma once
// Runs the started routines of one game context.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/routine.h"

namespace bh::engine {

class Log;

class RoutineScheduler {
 public:
  RoutineScheduler(const Clock& clock, Log& log);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; the handle is empty when the
  // routine was invalid or ended before waiting.
  RoutineHandle start(Component* owner, Routine routine);
  // Ends a routine (at its current wait; if it is running, when it next waits).
  void stop(RoutineHandle handle);
  void stopAll(Component* owner);
  void stopEverything();
  bool isRunning(RoutineHandle handle) const;
  // Routines not yet over (of one owner).
  size_t count() const;
  size_t count(const Component* owner) const;

  // Frame passes, called by the context.
  void resumeFixedStep();
  void resumeFrame();

 private:
  detail::RoutineRecord* find(uint64_t id) const;
  void resume(detail::RoutineRecord& r);
  void end(detail::RoutineRecord& r);
  void compact();

  const Clock& clock_;
  Log& log_;
  std::vector<std::unique_ptr<detail::RoutineRecord>> records_;
  std::vector<std::unique_ptr<detail::RoutineRecord>> spare_;
  uint64_t nextId_ = 1;
  int passDepth_ = 0;
  size_t ended_ = 0;  // records over but not yet compacted away
};

}  // namespace bh::engine
