#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning
// Routine that waits with co_await:
//
//   Routine Door::open() {
//     co_await waitSeconds(2);          // game seconds (scaled by timeScale)
//     co_await nextFrame();             // resumes after the next frame's updates
//     co_await nextFixedStep();         // resumes after the next fixed step's updates
//     co_await waitUntil([&] { return opened; });
//     co_await slide();                 // another Routine, run to its end
//   }
//   startRoutine(open());
//
// A routine runs at once up to its first wait when started. It belongs to the
// component that started it and ends when the component is destroyed or its
// object is deactivated. The coroutine frame is allocated once, when the
// routine function is called; waits allocate nothing.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/engine/clock.h"

namespace bh::engine {

class Component;
class RoutineScheduler;

// Identifies a started routine; zero (false) when none was started.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

enum class Wait : uint8_t { None, Frame, FixedStep, GameTime, RealTime, Condition };

// Bookkeeping of one started routine, owned by the scheduler.
struct RoutineRecord {
  uint64_t id = 0;
  Component* owner = nullptr;
  const Clock* clock = nullptr;
  std::coroutine_handle<> root;     // null once the routine is over
  std::coroutine_handle<> current;  // innermost nested routine, the one to resume
  Wait wait = Wait::None;
  uint64_t waitStamp = 0;  // frame (or fixed step) in which the wait began
  double wakeAt = 0.0;
  bool (*condition)(void*) = nullptr;
  void* conditionState = nullptr;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
  std::exception_ptr error;
};

struct RoutinePromiseBase {
  RoutineRecord* record = nullptr;
  std::coroutine_handle<> continuation;  // the routine awaiting this nested one
  std::exception_ptr error;
};

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type : detail::RoutinePromiseBase {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a Routine runs it inside the awaiting one until it ends;
  // an exception it throws comes out of the co_await.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    auto& p = h_.promise();
    p.record = parent.promise().record;
    p.continuation = parent;
    p.record->current = h_;
    return h_;
  }
  void await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

  // Hands the coroutine over (to the scheduler).
  Handle release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    p.record->current = p.continuation;
    return p.continuation;
  }
  p.record->finished = true;
  p.record->error = p.error;
  return std::noop_coroutine();
}

namespace detail {

struct SimpleWait {
  Wait kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    RoutineRecord& r = *h.promise().record;
    r.wait = kind;
    r.waitStamp = kind == Wait::FixedStep ? r.clock->fixedStepCount : r.clock->frameCount;
  }
  void await_resume() const noexcept {}
};

struct TimedWait {
  float seconds;
  bool realTime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    RoutineRecord& r = *h.promise().record;
    r.wait = realTime ? Wait::RealTime : Wait::GameTime;
    r.waitStamp = r.clock->frameCount;
    r.wakeAt = (realTime ? r.clock->realTime : r.clock->time) + static_cast<double>(seconds);
  }
  void await_resume() const noexcept {}
};

template <class F>
struct ConditionWait {
  F predicate;
  bool until;  // waitUntil: resume once true; waitWhile: resume once false

  bool satisfied() { return static_cast<bool>(predicate()) == until; }
  bool await_ready() { return satisfied(); }
  void await_suspend(Routine::Handle h) {
    RoutineRecord& r = *h.promise().record;
    r.wait = Wait::Condition;
    r.waitStamp = r.clock->frameCount;
    r.condition = [](void* self) { return static_cast<ConditionWait*>(self)->satisfied(); };
    r.conditionState = this;  // lives in the coroutine frame while suspended
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes at the first frame whose game time has reached now + seconds (at
// the earliest the next frame).
inline detail::TimedWait waitSeconds(float seconds) { return {seconds, false}; }
// The same in real (unscaled) seconds.
inline detail::TimedWait waitRealSeconds(float seconds) { return {seconds, true}; }
// Resumes in the next frame, after the updates.
inline detail::SimpleWait nextFrame() { return {detail::Wait::Frame}; }
// Resumes after the next fixed step's onFixedUpdate calls.
inline detail::SimpleWait nextFixedStep() { return {detail::Wait::FixedStep}; }
// Checked once per frame after the updates; does not wait if already true.
template <class F>
detail::ConditionWait<std::decay_t<F>> waitUntil(F&& predicate) {
  return {std::forward<F>(predicate), true};
}
template <class F>
detail::ConditionWait<std::decay_t<F>> waitWhile(F&& predicate) {
  return {std::forward<F>(predicate), false};
}

}  // namespace bh::engine
