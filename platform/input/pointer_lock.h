#pragma once
// Whether the pointer is locked to the game window, one answer per client.
// The window installs its own lock (PointerLockSlot::use); until then, and
// in headless clients, a plain flag answers, so tests and bots see the same
// behaviour without a window.
namespace bh::engine {
class GameContext;
}

namespace bh::input {

class PointerLock {
 public:
  virtual ~PointerLock() = default;
  virtual bool isLocked() const = 0;
  virtual void setLocked(bool locked) = 0;
};

class HeadlessPointerLock final : public PointerLock {
 public:
  bool isLocked() const override { return locked_; }
  void setLocked(bool locked) override { locked_ = locked; }

 private:
  bool locked_ = false;
};

// Class-wide state of a client: the lock in use.
class PointerLockSlot {
 public:
  static PointerLockSlot& of(engine::GameContext& context);

  PointerLock& lock() { return installed_ ? *installed_ : headless_; }
  // Not owned; nullptr goes back to the headless flag, which takes over the
  // state the installed lock had, so a closed window keeps what the game set.
  void use(PointerLock* lock);

 private:
  HeadlessPointerLock headless_;
  PointerLock* installed_ = nullptr;
};

}  // namespace bh::input
