#pragma once
// What the shop store sells: per item id a title, an icon name and a price in
// one currency. standard() is the armory's catalogue of weapons, sights and
// camouflages.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bh::store {

struct ShopItem {
  std::string id;
  std::string title;
  std::string icon;      // icon resource name, e.g. "Icons/Weapons/WEAPON_SMG_01"
  std::string currency;  // the price's currency id ("coins")
  std::int32_t price = 0;
  bool ownedFromStart = false;  // owned by every player without a purchase
};

class ShopCatalogue {
 public:
  ShopCatalogue() = default;
  explicit ShopCatalogue(std::vector<ShopItem> items);

  // Every weapon id, every sight item (weapon id + "_NONE", "_IRON", "_RDS",
  // "_ACOG"; melee weapons have none) and every camouflage id, in that order.
  static ShopCatalogue standard();

  // nullptr when the id is not sold here (exact, case-sensitive match).
  const ShopItem* find(std::string_view id) const;
  const std::vector<ShopItem>& items() const { return items_; }

 private:
  std::vector<ShopItem> items_;
};

}  // namespace bh::store
