#pragma once
// Multicast events without results. Subscribers are called in the order they
// subscribed. While an event is being raised, subscribing and unsubscribing
// (oneself or another) are safe: a new subscriber is first called by the next
// raise, a removed one is not called again, even later in the same raise.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bh::engine {

namespace detail {
struct EventCoreBase {
  virtual ~EventCoreBase() = default;
  virtual void unsubscribe(uint64_t id) = 0;
};
}  // namespace detail

// Move-only token of one subscription; unsubscribes when destroyed or reset.
// Outliving the event is harmless.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventCoreBase> core, uint64_t id)
      : core_(std::move(core)), id_(id) {}
  Subscription(Subscription&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      core_ = std::move(o.core_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (id_ == 0) return;
    if (auto core = core_.lock()) core->unsubscribe(id_);
    core_.reset();
    id_ = 0;
  }
  // True while subscribed to an event that still exists.
  bool connected() const { return id_ != 0 && !core_.expired(); }

 private:
  std::weak_ptr<detail::EventCoreBase> core_;
  uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription subscribe(Handler fn) {
    const uint64_t id = core_->nextId++;
    core_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(fn)}));
    return Subscription(core_, id);
  }

  void raise(Args... args) {
    // Keep the core alive even if a subscriber destroys the event's owner.
    std::shared_ptr<Core> core = core_;
    RaiseGuard guard{*core};
    const size_t n = core->slots.size();
    for (size_t i = 0; i < n; ++i) {
      Slot* slot = core->slots[i].get();  // slots are not freed while raising
      if (slot->id != 0) slot->fn(args...);
    }
  }

  size_t subscriberCount() const {
    size_t n = 0;
    for (const auto& s : core_->slots) n += s->id != 0;
    return n;
  }
  bool hasSubscribers() const { return subscriberCount() > 0; }

  // Drops every subscriber (their tokens become harmless).
  void clear() {
    for (auto& s : core_->slots) s->id = 0;
    core_->compactUnlessRaising();
  }

 private:
  struct Slot {
    uint64_t id;  // 0 once removed
    Handler fn;
  };
  struct Core : detail::EventCoreBase {
    std::vector<std::unique_ptr<Slot>> slots;
    uint64_t nextId = 1;
    int raising = 0;

    void unsubscribe(uint64_t id) override {
      for (auto& s : slots) {
        if (s->id == id) {
          s->id = 0;
          break;
        }
      }
      compactUnlessRaising();
    }
    void compactUnlessRaising() {
      if (raising > 0) return;
      std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return s->id == 0; });
    }
  };
  struct RaiseGuard {
    Core& core;
    explicit RaiseGuard(Core& c) : core(c) { ++core.raising; }
    ~RaiseGuard() {
      --core.raising;
      core.compactUnlessRaising();
    }
  };

  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace bh::engine
