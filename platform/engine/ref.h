#pragma once
// Weak references to objects and components: they read null once the target
// has been destroyed (at the end of the frame its destruction was requested in).

#include <memory>
#include <type_traits>
#include <utility>

namespace bh::engine {

namespace detail {
struct AliveToken {
  bool alive = true;
};
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr, std::shared_ptr<const detail::AliveToken> token) : ptr_(ptr), token_(std::move(token)) {
    if (!ptr_) token_.reset();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  // Same target (two null references are equal).
  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<const detail::AliveToken> token_;
};

// makeRef(component) / makeRef(gameObject); T needs aliveToken().
template <class T>
Ref<T> makeRef(T& target) {
  return Ref<T>(&target, target.aliveToken());
}
template <class T>
Ref<T> makeRef(T* target) {
  return target ? makeRef(*target) : Ref<T>();
}

}  // namespace bh::engine
