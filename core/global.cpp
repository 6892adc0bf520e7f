/*
 * Puts one persistent object per client context in charge of toggling the pointer lock, and offers
 * static helpers for the lock and for coins. onCreate records the component in the context's
 * singleton slot, which GameStart checks before making another. The helpers take the context and
 * go straight to the lock slot or the shop store, so they need no instance.
 */
#include "core/global.h"

#include <string>

#include "core/client_stores.h"
#include "core/list.h"
#include "platform/engine/context.h"
#include "platform/input/bindings.h"
#include "platform/input/context_input.h"
#include "platform/input/pointer_lock.h"

namespace bh {

engine::GameObject& Global::GameStart(engine::GameContext& context) {
  if (Global* existing = context.singleton<Global>()) {
    context.log().warning("Global.GameStart ran again; keeping the existing Global object");
    return existing->gameObject();
  }
  engine::GameObject& object = context.createObject("Global");
  object.markPersistent();
  object.addComponent<Global>();
  return object;
}

bool Global::MouseLocked(engine::GameContext& context) { return input::PointerLockSlot::of(context).lock().isLocked(); }

void Global::SetMouseLocked(engine::GameContext& context, bool locked) {
  input::PointerLockSlot::of(context).lock().setLocked(locked);
}

void Global::GiveCoins(engine::GameContext& context, std::int32_t coins) {
  store::ShopStore* shop = clientStores(context).shop();
  if (!shop) {
    // Nothing is kept for a later try: the logged amount is the only trace of the grant.
    context.log().error("Global.GiveCoins: the shop store is not open; " + std::to_string(coins) +
                        " coins were not given");
    return;
  }
  if (auto result = shop->add(List::currencyName, coins); !result) {
    context.log().error("Global.GiveCoins: " + std::to_string(coins) + " coins were not given: " + result.error);
  }
}

void Global::onCreate() { context().singleton<Global>() = this; }

void Global::onUpdate() {
  if (input::inputState(context()).actionDown(input::actions::kTogglePointerLock)) {
    input::PointerLock& lock = input::PointerLockSlot::of(context()).lock();
    lock.setLocked(!lock.isLocked());
  }
}

void Global::onDestroy() {
  // Clears the slot only while it points here, so a component going away cannot unregister another
  // one.
  if (context().singleton<Global>() == this) context().singleton<Global>() = nullptr;
}

}  // namespace bh
