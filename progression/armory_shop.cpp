/*
 * Forwards the armory's shop questions to the client's store, looked up afresh on each call, so a
 * store opened or closed in between is noticed at once.
 */
#include "progression/armory_shop.h"

#include "core/client_stores.h"
#include "core/list.h"

namespace bh::armory_shop {

store::ShopStore* shop(engine::GameContext& context) { return clientStores(context).shop(); }

bool owns(engine::GameContext& context, std::string_view id) {
  store::ShopStore* s = shop(context);
  return s && s->owns(id);
}

const store::ShopItem* item(engine::GameContext& context, std::string_view id) {
  store::ShopStore* s = shop(context);
  return s ? s->item(id) : nullptr;
}

std::int32_t coins(engine::GameContext& context) {
  store::ShopStore* s = shop(context);
  // Zero also stands for no open store; use shop() to tell that from an empty balance.
  return s ? s->balance(List::currencyName) : 0;
}

store::PurchaseResult purchase(engine::GameContext& context, std::string_view id) {
  store::ShopStore* s = shop(context);
  if (!s) return store::PurchaseResult{false, "The shop store is not open."};
  return s->purchase(id);
}

}  // namespace bh::armory_shop
