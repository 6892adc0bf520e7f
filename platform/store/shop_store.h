#pragma once
// The shop store: currency balances and owned items, "shop.db" in the
// client's data folder. Every row carries a keyed MAC under the install key,
// so a row edited by hand is detected, logged and reset instead of trusted.
// A purchase is one BEGIN IMMEDIATE transaction: two purchases (two threads,
// or two ShopStore objects on the same file) never overdraw the balance or
// own an item twice. Commits are fsynced (they hold what the player paid for).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/install_key.h"
#include "platform/store/keeping.h"
#include "platform/store/logger.h"
#include "platform/store/shop_catalogue.h"

namespace bh::store {

struct ShopResult {
  bool ok = true;
  std::string error;  // empty when ok
  explicit operator bool() const { return ok; }
};

using PurchaseResult = ShopResult;

// The message of a purchase refused for too small a balance.
inline constexpr std::string_view kInsufficientFunds = "Insufficient funds.";

class ShopStore {
 public:
  explicit ShopStore(const std::filesystem::path& dataDir, ShopCatalogue catalogue = ShopCatalogue::standard(),
                     Logger log = defaultLogger(),
                     InstallKey::Placement keyPlacement = InstallKey::Placement::File,
                     Keeping keeping = Keeping::OnDisk);
  // With the folder's key already loaded (DeviceStores loads it once for all).
  ShopStore(const std::filesystem::path& dataDir, ShopCatalogue catalogue, InstallKey key, Logger log,
            Keeping keeping);
  ~ShopStore();
  ShopStore(const ShopStore&) = delete;
  ShopStore& operator=(const ShopStore&) = delete;

  static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

  const ShopCatalogue& catalogue() const;
  // nullptr for an id the catalogue does not sell.
  const ShopItem* item(std::string_view id) const;

  // 0 for a currency never added to.
  std::int32_t balance(std::string_view currency);
  // Adds a non-negative amount; the balance stops at the largest int32.
  ShopResult add(std::string_view currency, std::int32_t amount);

  // Items owned from the start are always owned, even after a wipe.
  bool owns(std::string_view itemId);

  // Pays the item's price from its currency's balance and marks it owned, all
  // or nothing. Errors: kInsufficientFunds, "Item already owned.",
  // "Unknown item: <id>", or a storage failure.
  PurchaseResult purchase(std::string_view itemId);

  // Forgets every balance and every purchase.
  ShopResult wipe();

 // What opening and reading found (data lost, a read-only folder).
  StoreHealth health() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bh::store
