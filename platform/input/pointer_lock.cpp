/*
 * Hands out a context's lock slot and carries the locked state over when the lock in use changes.
 */
#include "platform/input/pointer_lock.h"

#include "platform/engine/context.h"

namespace bh::input {

PointerLockSlot& PointerLockSlot::of(engine::GameContext& context) { return context.state<PointerLockSlot>(); }

void PointerLockSlot::use(PointerLock* lock) {
  // Read before installed_ changes, since lock() answers from the lock in use.
  const bool was = this->lock().isLocked();
  if (!lock) headless_.setLocked(was);
  installed_ = lock;
  if (lock && lock->isLocked() != was) lock->setLocked(was);  // carry over what the game set
}

}  // namespace bh::input
