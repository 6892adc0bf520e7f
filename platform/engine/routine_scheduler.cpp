/*
 * Runs coroutine routines for components or the context and picks the ones to resume in each frame
 * or fixed step. start() gives a routine a record and runs it to its first wait; the awaiters
 * write what they wait for into that record, and the two resume passes read it back. An ended
 * routine loses its coroutine at once, but its record keeps its slot until compact() recycles it,
 * so passes can walk records_ by index while routines start and stop others.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>

#include "platform/engine/context.h"

namespace bh::engine {
namespace {
// Tolerance for "the wait time has come": frame times are floats, summed in
// doubles, so 120 frames of 1/60 s may fall a hair short of 2 s.
constexpr double kTimeEpsilon = 1e-5;

std::string describe(const detail::RoutineRecord& r) {
  return r.owner ? "\"" + r.owner->name() + "\"" : std::string("the context");
}
}  // namespace

RoutineScheduler::RoutineScheduler(const Clock& clock, Log& log) : clock_(clock), log_(log) {}

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  std::unique_ptr<detail::RoutineRecord> record;
  if (!spare_.empty()) {
    record = std::move(spare_.back());
    spare_.pop_back();
    *record = detail::RoutineRecord{};
  } else {
    record = std::make_unique<detail::RoutineRecord>();
  }
  detail::RoutineRecord& r = *record;
  r.id = nextId_++;
  r.owner = owner;
  r.clock = &clock_;
  Routine::Handle h = routine.release();
  // Must be set before the first resume, because the awaiters reach the record through the
  // promise.
  h.promise().record = &r;
  r.root = h;
  r.current = h;
  records_.push_back(std::move(record));
  if (owner) ++owner->routineCount_;
  const RoutineHandle handle{r.id};
  // Records are only moved to the spare list by compact(), outside every
  // resume, so `r` stays valid here.
  ++passDepth_;
  resume(r);
  --passDepth_;
  return handle;
}

void RoutineScheduler::resume(detail::RoutineRecord& r) {
  r.wait = detail::Wait::None;
  r.condition = nullptr;
  r.running = true;
  // Resumes the innermost routine; when a nested one ends, its final awaiter continues the parent
  // within this same call.
  r.current.resume();
  r.running = false;
  if (r.finished && r.error) {
    try {
      std::rethrow_exception(r.error);
    } catch (const std::exception& e) {
      log_.error(fmt::format("Exception in a routine of {}: {}", describe(r), e.what()));
    } catch (...) {
      log_.error(fmt::format("Exception in a routine of {}", describe(r)));
    }
  }
  if (r.finished || r.stopRequested) end(r);
}

void RoutineScheduler::end(detail::RoutineRecord& r) {
  if (!r.root) return;
  std::coroutine_handle<> root = r.root;
  // Cleared before destroy(), whose destructors may call back into the scheduler: find() then
  // returns null and a second end() does nothing.
  r.root = {};
  r.current = {};
  r.error = nullptr;
  if (r.owner) --r.owner->routineCount_;
  ++ended_;
  root.destroy();  // also destroys the frames of nested routines it awaits
}

detail::RoutineRecord* RoutineScheduler::find(uint64_t id) const {
  if (id == 0) return nullptr;
  for (const auto& r : records_)
    if (r->id == id) return r->root ? r.get() : nullptr;
  return nullptr;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  detail::RoutineRecord* r = find(handle.id);
  if (!r) return;
  // A coroutine may only be destroyed while suspended, so a running one is flagged and resume()
  // ends it once control returns.
  if (r->running)
    r->stopRequested = true;  // ends when it next waits
  else
    end(*r);
}

void RoutineScheduler::stopAll(Component* owner) {
  if (owner && owner->routineCount_ == 0) return;
  for (size_t i = 0; i < records_.size(); ++i) {
    detail::RoutineRecord& r = *records_[i];
    if (r.root && r.owner == owner) {
      if (r.running)
        r.stopRequested = true;
      else
        end(r);
    }
  }
}

void RoutineScheduler::stopEverything() {
  for (size_t i = 0; i < records_.size(); ++i) {
    detail::RoutineRecord& r = *records_[i];
    if (r.root) {
      if (r.running)
        r.stopRequested = true;
      else
        end(r);
    }
  }
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
  const detail::RoutineRecord* r = find(handle.id);
  return r && !r->stopRequested;
}

size_t RoutineScheduler::count() const { return records_.size() - ended_; }

size_t RoutineScheduler::count(const Component* owner) const {
  if (owner) return owner->routineCount_;
  size_t n = 0;
  for (const auto& r : records_) n += r->root && !r->owner;
  return n;
}

void RoutineScheduler::resumeFixedStep() {
  ++passDepth_;
  // Routines started during the pass lie beyond n and are left for a later one. Growing records_
  // does not move the records themselves, so r stays valid.
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineRecord& r = *records_[i];
    // A wait begun in step 7 needs a count of at least 8, so a routine looping on nextFixedStep()
    // runs once per step.
    if (r.root && !r.running && r.wait == detail::Wait::FixedStep && clock_.fixedStepCount > r.waitStamp)
      resume(r);
  }
  --passDepth_;
}

void RoutineScheduler::resumeFrame() {
  ++passDepth_;
  const size_t n = records_.size();
  const uint64_t frame = clock_.frameCount;
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineRecord& r = *records_[i];
    if (!r.root || r.running || frame <= r.waitStamp) continue;
    bool due = false;
    switch (r.wait) {
      case detail::Wait::Frame: due = true; break;
      // With wakeAt 2.0 and time 1.999995, the sum 2.000005 counts as due.
      case detail::Wait::GameTime: due = clock_.time + kTimeEpsilon >= r.wakeAt; break;
      case detail::Wait::RealTime: due = clock_.realTime + kTimeEpsilon >= r.wakeAt; break;
      case detail::Wait::Condition: due = r.condition(r.conditionState); break;
      case detail::Wait::FixedStep:
      case detail::Wait::None: break;
    }
    // The condition may have stopped this routine or ended its owner.
    if (due && r.root) resume(r);
  }
  --passDepth_;
  // Only the outermost pass compacts, as moving records would upset the indices of a pass still in
  // progress.
  if (passDepth_ == 0 && ended_ > 0) compact();
}

void RoutineScheduler::compact() {
  // Survivors slide down in their existing order, so routines keep resuming in the order they were
  // started.
  size_t out = 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i]->root)
      records_[out++] = std::move(records_[i]);
    else
      spare_.push_back(std::move(records_[i]));
  }
  records_.resize(out);
  ended_ = 0;
}

}  // namespace bh::engine
