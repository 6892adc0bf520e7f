#pragma once
// What the game's desktop code needs from the input and render layers: the
// pointer lock and "was this key pressed this frame". Both sit behind small
// interfaces held in the client's context; until the real input/render layer
// plugs its implementations in, headless ones answer (tests drive them).
#include <cstdint>
#include <vector>

#include "platform/engine/clock.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

// Keys the game asks for by name.
enum class Key { F1 };

class PointerLock {
 public:
  virtual ~PointerLock() = default;
  // Whether the pointer is locked to the game window.
  virtual bool isLocked() const = 0;
  virtual void setLocked(bool locked) = 0;
};

class KeyPresses {
 public:
  virtual ~KeyPresses() = default;
  // True during the whole frame in which the key went down.
  virtual bool wasPressedThisFrame(Key key) const = 0;
};

class HeadlessPointerLock final : public PointerLock {
 public:
  bool isLocked() const override { return locked_; }
  void setLocked(bool locked) override { locked_ = locked; }

 private:
  bool locked_ = false;
};

// Presses made by press() count as pressed during the next frame only.
class HeadlessKeyPresses final : public KeyPresses {
 public:
  explicit HeadlessKeyPresses(const engine::Clock* clock = nullptr) : clock_(clock) {}
  void bind(const engine::Clock& clock) { clock_ = &clock; }
  void press(Key key);
  bool wasPressedThisFrame(Key key) const override;

 private:
  struct Press {
    Key key;
    std::uint64_t frame;
  };
  const engine::Clock* clock_;
  std::vector<Press> presses_;
};

// Class-wide state of a client (context.state<DesktopInput>(); reach it via
// of(context), which also binds the headless keys to the context's clock).
class DesktopInput {
 public:
  static DesktopInput& of(engine::GameContext& context);

  PointerLock& pointerLock() { return pointerLock_ ? *pointerLock_ : headlessLock_; }
  KeyPresses& keys() { return keys_ ? *keys_ : headlessKeys_; }

  // The input/render layer installs its implementations here (not owned;
  // nullptr goes back to the headless ones).
  void usePointerLock(PointerLock* lock) { pointerLock_ = lock; }
  void useKeys(KeyPresses* keys) { keys_ = keys; }

  HeadlessPointerLock& headlessPointerLock() { return headlessLock_; }
  HeadlessKeyPresses& headlessKeys() { return headlessKeys_; }

 private:
  HeadlessPointerLock headlessLock_;
  HeadlessKeyPresses headlessKeys_;
  PointerLock* pointerLock_ = nullptr;
  KeyPresses* keys_ = nullptr;
  bool bound_ = false;
};

}  // namespace bh
