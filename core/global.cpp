/*
 * Keeps one persistent object per context that polls F1 and toggles the pointer lock, and offers
 * static helpers for the lock and for paying coins. GameStart creates the object, and onCreate
 * publishes it in the context's singleton slot, which is how a repeated GameStart finds it. The
 * helpers work from the context alone and do not need that object.
 */
#include "core/global.h"

#include <string>

#include "core/client_stores.h"
#include "core/desktop_input.h"
#include "core/list.h"
#include "platform/engine/context.h"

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

bool Global::MouseLocked(engine::GameContext& context) { return DesktopInput::of(context).pointerLock().isLocked(); }

void Global::SetMouseLocked(engine::GameContext& context, bool locked) {
  DesktopInput::of(context).pointerLock().setLocked(locked);
}

void Global::GiveCoins(engine::GameContext& context, std::int32_t coins) {
  store::ShopStore* shop = clientStores(context).shop();
  // With no open shop store the amount is logged and dropped, not queued.
  if (!shop) {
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
  DesktopInput& input = DesktopInput::of(context());
  if (input.keys().wasPressedThisFrame(Key::F1)) {
    PointerLock& lock = input.pointerLock();
    lock.setLocked(!lock.isLocked());
  }
}

void Global::onDestroy() {
  // Clear the slot only while it points here, so destroying one instance cannot unregister
  // another.
  if (context().singleton<Global>() == this) context().singleton<Global>() = nullptr;
}

}  // namespace bh
