#pragma once
// Delayed calls of one game context: once after a delay, or repeatedly.
// They keep running while their component is disabled or its object inactive
// and are cancelled when the component is destroyed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/clock.h"

namespace bh::engine {

class Component;
class Log;

struct CallHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const CallHandle&) const = default;
};

class DelayedCalls {
 public:
  DelayedCalls(const Clock& clock, Log& log);
  ~DelayedCalls();

  // repeat < 0: once. repeat >= 0: again every `repeat` game seconds (0: every frame).
  CallHandle schedule(Component* owner, std::function<void()> fn, float delay, float repeat = -1.f);
  void cancel(CallHandle handle);
  void cancelAll(Component* owner);
  bool isPending(CallHandle handle) const;
  bool hasPending(const Component* owner) const;
  size_t count() const;

  // Runs every call that is due at the clock's time; called once per frame.
  void runDue();

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    std::function<void()> fn;
    double due;
    float repeat;
    bool cancelled = false;
  };
  Entry* find(uint64_t id) const;
  void retire(Entry& e);  // cancelled or done
  void compact();

  const Clock& clock_;
  Log& log_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  int running_ = 0;
  size_t cancelled_ = 0;
};

}  // namespace bh::engine
