#pragma once
// The callbacks a widget offers (a button's click, a field's end of edit):
// listeners stay until removed, the way controls are wired when a screen is
// built. A listener added with an owner component is dropped once that
// component is destroyed, so a screen that goes away leaves nothing behind.
// Adding or removing listeners while the action runs is safe.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/component.h"

namespace bh::ui {

template <class... Args>
class UiAction {
 public:
  using Listener = std::function<void(Args...)>;

  int addListener(Listener fn) { return add(std::move(fn), {}); }
  int addListener(const engine::Component& owner, Listener fn) { return add(std::move(fn), owner.aliveToken()); }
  void removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const {
    std::size_t n = 0;
    for (const Entry& e : listeners_) n += alive(e);
    return n;
  }

  void invoke(Args... args) {
    std::erase_if(listeners_, [](const Entry& e) { return !alive(e); });
    // A copy, so listeners may change the list while they run.
    std::vector<Entry> now = listeners_;
    for (const Entry& e : now) {
      if (alive(e) && stillListed(e.id)) e.fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    std::shared_ptr<const engine::detail::AliveToken> owner;
    bool owned;
  };
  static bool alive(const Entry& e) { return !e.owned || (e.owner && e.owner->alive); }
  bool stillListed(int id) const {
    for (const Entry& e : listeners_) {
      if (e.id == id) return true;
    }
    return false;
  }
  int add(Listener fn, std::shared_ptr<const engine::detail::AliveToken> owner) {
    bool owned = owner != nullptr;
    listeners_.push_back(Entry{nextId_, std::move(fn), std::move(owner), owned});
    return nextId_++;
  }

  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace bh::ui
