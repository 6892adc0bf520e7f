#pragma once
// The armory's door to the shop store of its client: ownership, prices and
// titles of the catalogue, and purchases. Without an open store every item
// reads as not owned and nothing can be bought.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/shop_store.h"

namespace bh::engine {
class GameContext;
}

namespace bh::armory_shop {

store::ShopStore* shop(engine::GameContext& context);
bool owns(engine::GameContext& context, std::string_view id);
// The catalogue's entry, or null for an id it does not sell.
const store::ShopItem* item(engine::GameContext& context, std::string_view id);
std::int32_t coins(engine::GameContext& context);
store::PurchaseResult purchase(engine::GameContext& context, std::string_view id);

}  // namespace bh::armory_shop
