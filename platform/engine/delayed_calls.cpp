/*
 * Keeps timed callbacks in one list and runs those whose due time the clock has reached. Calls may
 * schedule or cancel others while runDue walks the list, so a cancelled entry is first only
 * flagged and is erased once no pass is running. Each owner's invokeCount_ mirrors its unflagged
 * entries.
 */
#include "platform/engine/delayed_calls.h"

#include <limits>

#include "platform/engine/context.h"

namespace bh::engine {
namespace {
// Lets a call run up to 1e-5 s early: 0.1f widens to 0.1000000015, which a clock at 0.1 would
// otherwise miss.
constexpr double kDueEpsilon = 1e-5;  // as for routine waits
}

DelayedCalls::DelayedCalls(const Clock& clock, Log& log) : clock_(clock), log_(log) {}
DelayedCalls::~DelayedCalls() = default;

CallHandle DelayedCalls::schedule(Component* owner, std::function<void()> fn, float delay, float repeat) {
  if (!fn) return {};
  auto e = std::make_unique<Entry>(
      Entry{nextId_++, owner, std::move(fn), clock_.time + std::max(0.f, delay), repeat, false});
  const CallHandle handle{e->id};
  entries_.push_back(std::move(e));
  if (owner) ++owner->invokeCount_;
  return handle;
}

DelayedCalls::Entry* DelayedCalls::find(uint64_t id) const {
  if (id == 0) return nullptr;
  for (const auto& e : entries_)
    if (e->id == id) return e->cancelled ? nullptr : e.get();
  return nullptr;
}

// The early return keeps a second cancel from lowering the owner's count twice.
void DelayedCalls::retire(Entry& e) {
  if (e.cancelled) return;
  e.cancelled = true;
  ++cancelled_;
  if (e.owner) --e.owner->invokeCount_;
}

void DelayedCalls::cancel(CallHandle handle) {
  if (Entry* e = find(handle.id)) retire(*e);
  if (running_ == 0) compact();
}

// A null owner cancels just the calls scheduled without one.
void DelayedCalls::cancelAll(Component* owner) {
  if (owner && owner->invokeCount_ == 0) return;
  for (auto& e : entries_)
    if (e->owner == owner) retire(*e);
  if (running_ == 0) compact();
}

bool DelayedCalls::isPending(CallHandle handle) const { return find(handle.id) != nullptr; }

bool DelayedCalls::hasPending(const Component* owner) const {
  if (owner) return owner->invokeCount_ > 0;
  for (const auto& e : entries_)
    if (!e->cancelled && !e->owner) return true;
  return false;
}

size_t DelayedCalls::count() const { return entries_.size() - cancelled_; }

void DelayedCalls::runDue() {
  ++running_;
  const double now = clock_.time;
  const size_t n = entries_.size();  // calls scheduled by these calls wait for the next pass
  for (size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();  // entries are not freed while running
    while (!e->cancelled && now + kDueEpsilon >= e->due) {
      const bool once = e->repeat < 0.f;
      // Retired before it runs, so inside its own callback the handle is no longer pending.
      if (once)
        retire(*e);
      else if (e->repeat > 0.f)
        e->due += e->repeat;  // catch up: a 0.1 s repeat runs 10 times a second at any frame rate
      else
        e->due = now + 2 * kDueEpsilon;  // every frame
      try {
        e->fn();
      } catch (const std::exception& ex) {
        log_.error(fmt::format("Exception in a delayed call of {}: {}",
                               e->owner ? "\"" + e->owner->name() + "\"" : std::string("the context"), ex.what()));
      }
      if (once) break;
    }
  }
  --running_;
  // In a nested pass, erasing would shift the outer loop's indices and free the function it is
  // still running.
  if (running_ == 0 && cancelled_ > 0) compact();
}

void DelayedCalls::compact() {
  if (cancelled_ == 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->cancelled; });
  cancelled_ = 0;
}

}  // namespace bh::engine
