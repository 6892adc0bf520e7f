/*
 * Keeps currency balances and owned items in SQLite, each row carrying a keyed hash that is
 * checked before the row is believed. Reads check first and open a write transaction only when a
 * row fails, to reset or delete it; adding and purchasing do the check and the write inside one
 * transaction. A single mutex serialises the database work, while the catalogue, fixed once
 * constructed, is read without it. Database errors are logged and come back as a failed result, a
 * balance of 0 or "not owned".
 */
#include "platform/store/shop_store.h"

#include <sodium.h>

#include <array>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/store/install_key.h"
#include "platform/store/sqlite.h"
#include "platform/store/store_file.h"

namespace bh::store {

namespace fs = std::filesystem;

namespace {

// No row means a balance of 0 or an item not owned, so a new file needs no seeding.
constexpr std::string_view kShopSchema =
    "CREATE TABLE IF NOT EXISTS balances(currency TEXT PRIMARY KEY, amount INTEGER NOT NULL, mac BLOB NOT NULL) "
    "WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS owned(item TEXT PRIMARY KEY, mac BLOB NOT NULL) WITHOUT ROWID;";

constexpr std::string_view kAlreadyOwned = "Item already owned.";

using Mac = std::array<std::uint8_t, 32>;

ShopResult failure(std::string error) { return ShopResult{false, std::move(error)}; }

}  // namespace

// Declaration order matters: macKey is derived from key while the members are initialised, so key
// must come first.
struct ShopStore::Impl {
  ShopCatalogue catalogue;
  Logger log;
  InstallKey key;
  InstallKey::Bytes macKey;
  sql::Database db;
  std::mutex mutex;
  StoreHealth health;

  Impl(const fs::path& dir, ShopCatalogue items, InstallKey installKey, Logger logger, Keeping keeping)
      : catalogue(std::move(items)),
        log(std::move(logger)),
        key(std::move(installKey)),
        macKey(key.derive(InstallKey::Purpose::ShopMac)) {
    // Asks for Full durability, where the plain preferences ask for Normal; a scratch store asks
    // for none.
    db = openStoreFile(fileIn(dir), StoreFileSpec{"shop store", "bolthaven-shop-1", kShopSchema, &key,
                                     keeping == Keeping::Scratch ? Durability::None : Durability::Full, &health},
                       log);
    try {
      repairTamperedRows();
    } catch (const sql::SqliteError& e) {
      // A failed sweep does not stop the store from opening, since later reads check their row
      // again.
      log(Severity::Error, std::string("shop store: cannot check its records: ") + e.what());
    }
  }

  // Overwrites the derived key so it does not linger in freed memory.
  ~Impl() { sodium_memzero(macKey.data(), macKey.size()); }


  // The MAC binds the record kind, the id and (for balances) the amount, so a
  // row can neither be edited nor copied under another id.
  Mac mac(std::string_view kind, std::string_view id, std::int64_t amount) const {
    crypto_generichash_state state;
    crypto_generichash_init(&state, macKey.data(), macKey.size(), sizeof(Mac));
    auto feed = [&](const void* data, std::size_t size) {
      crypto_generichash_update(&state, static_cast<const unsigned char*>(data), size);
    };
    // The length goes in before the id, which fixes where the id ends and the amount begins. For
    // "balance", "coins" and 50 the hash takes 7 + 8 + 5 + 8 = 28 bytes. Both integers are fed as
    // they lie in memory, so changing their width or byte order would make stored rows fail the
    // check.
    const std::uint64_t idSize = id.size();
    feed(kind.data(), kind.size());
    feed(&idSize, sizeof idSize);
    feed(id.data(), id.size());
    feed(&amount, sizeof amount);
    Mac out;
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
  }

  static bool same(const Mac& expected, const std::vector<std::uint8_t>& stored) {
    // The size is compared first because sodium_memcmp reads all 32 bytes of both sides and would
    // run past the end of a shorter blob.
    return stored.size() == expected.size() && sodium_memcmp(stored.data(), expected.data(), expected.size()) == 0;
  }

  void writeBalance(std::string_view currency, std::int64_t amount) {
    // Amount and MAC are replaced in one statement; a new amount beside the old MAC would read as
    // tampered.
    db.prepare("INSERT INTO balances(currency, amount, mac) VALUES(?, ?, ?) "
               "ON CONFLICT(currency) DO UPDATE SET amount = excluded.amount, mac = excluded.mac")
        .bind(1, currency)
        .bind(2, amount)
        .bindBlob(3, mac("balance", currency, amount))
        .run();
  }

  // A row's value when its MAC holds: nullopt for a tampered row, 0 / false
  // for no row.
  std::optional<std::int64_t> checkedBalance(std::string_view currency) {
    auto select = db.prepare("SELECT amount, mac FROM balances WHERE currency = ?");
    select.bind(1, currency);
    if (!select.step()) return 0;
    std::int64_t amount = select.columnInt(0);
    if (same(mac("balance", currency, amount), select.columnBlob(1))) return amount;
    return std::nullopt;
  }

  std::optional<bool> checkedOwned(std::string_view item) {
    auto select = db.prepare("SELECT mac FROM owned WHERE item = ?");
    select.bind(1, item);
    if (!select.step()) return false;
    // An owned row has no amount, so 0 is hashed in its place; purchase must hash the same 0.
    if (same(mac("owned", item, 0), select.columnBlob(0))) return true;
    return std::nullopt;
  }

  // The trusted balance, inside a write transaction: a tampered row is logged
  // and reset to 0, and `repaired` is set.
  std::int64_t readBalance(std::string_view currency, bool& repaired) {
    if (auto amount = checkedBalance(currency)) return *amount;
    health.lost = true;
    log(Severity::Error, "shop store: the balance of \"" + std::string(currency) +
                             "\" failed its integrity check (edited by hand?); reset it to 0");
    writeBalance(currency, 0);
    // Set but never cleared here, so one flag can gather the outcome of several checks.
    repaired = true;
    return 0;
  }

  // The ownership counterpart of readBalance, with the same need for a write transaction. Deleting
  // the failed row also lets purchase insert the item again, as its INSERT has no conflict clause.
  bool readOwned(std::string_view item, bool& repaired) {
    if (auto owned = checkedOwned(item)) return *owned;
    health.lost = true;
    log(Severity::Error, "shop store: the ownership of \"" + std::string(item) +
                             "\" failed its integrity check (edited by hand?); removed it");
    db.prepare("DELETE FROM owned WHERE item = ?").bind(1, item).run();
    repaired = true;
    return false;
  }

  void repairTamperedRows() {
    sql::ImmediateTransaction tx(db);
    bool repaired = false;
    std::vector<std::string> currencies, items;
    // The ids are collected first, so no select is still walking a table while the checks below
    // change it.
    for (auto s = db.prepare("SELECT currency FROM balances"); s.step();) currencies.push_back(s.columnText(0));
    for (auto s = db.prepare("SELECT item FROM owned"); s.step();) items.push_back(s.columnText(0));
    for (const auto& c : currencies) readBalance(c, repaired);
    for (const auto& i : items) readOwned(i, repaired);
    tx.commit();
  }

  // The balance and ownership reads call this for its log line and drop the result.
  ShopResult storageFailure(std::string_view what, const sql::SqliteError& e) {
    std::string message = "shop store: cannot " + std::string(what) + ": " + e.what();
    log(Severity::Error, message);
    return failure("The store could not save this (" + std::string(e.what()) + ").");
  }
};

// The log is copied into forStore, not moved, because the delegated constructor needs it as well.
ShopStore::ShopStore(const fs::path& dataDir, ShopCatalogue catalogue, Logger log, InstallKey::Placement keyPlacement,
                     Keeping keeping)
    : ShopStore(dataDir, std::move(catalogue),
                InstallKey::forStore(dataDir, log ? log : defaultLogger(), "shop store", keyPlacement), log, keeping) {}

ShopStore::ShopStore(const fs::path& dataDir, ShopCatalogue catalogue, InstallKey key, Logger log, Keeping keeping)
    : impl_(std::make_unique<Impl>(dataDir, std::move(catalogue), std::move(key), log ? std::move(log) : defaultLogger(),
                                   keeping)) {}

ShopStore::~ShopStore() = default;

StoreHealth ShopStore::health() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->health;
}

fs::path ShopStore::fileIn(const fs::path& dataDir) { return dataDir / "shop.db"; }

const ShopCatalogue& ShopStore::catalogue() const { return impl_->catalogue; }

// The pointer leads into the store's own catalogue, so it must not outlive the store.
const ShopItem* ShopStore::item(std::string_view id) const { return impl_->catalogue.find(id); }

std::int32_t ShopStore::balance(std::string_view currency) {
  std::lock_guard lock(impl_->mutex);
  try {
    if (auto amount = impl_->checkedBalance(currency)) return static_cast<std::int32_t>(*amount);
    // The row is checked again inside the transaction, since another connection may have changed
    // it after the first look.
    sql::ImmediateTransaction tx(impl_->db);
    bool repaired = false;
    auto amount = impl_->readBalance(currency, repaired);
    tx.commit();
    return static_cast<std::int32_t>(amount);
  } catch (const sql::SqliteError& e) {
    impl_->storageFailure("read a balance", e);
    return 0;
  }
}

ShopResult ShopStore::add(std::string_view currency, std::int32_t amount) {
  if (amount < 0) return failure("Amount must not be negative.");
  std::lock_guard lock(impl_->mutex);
  try {
    sql::ImmediateTransaction tx(impl_->db);
    bool repaired = false;
    // Summed in 64 bits, so the addition cannot overflow before the cap: 2147483600 + 100 gives
    // 2147483700, stored as 2147483647. The cap is also what lets balance narrow the amount to 32
    // bits.
    std::int64_t total = impl_->readBalance(currency, repaired) + amount;
    impl_->writeBalance(currency, std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
    tx.commit();
    return {};
  } catch (const sql::SqliteError& e) {
    return impl_->storageFailure("add to a balance", e);
  }
}

bool ShopStore::owns(std::string_view itemId) {
  // Items owned from the start have no row of their own; the catalogue alone answers for them.
  if (const ShopItem* item = impl_->catalogue.find(itemId); item && item->ownedFromStart) return true;
  std::lock_guard lock(impl_->mutex);
  try {
    if (auto owned = impl_->checkedOwned(itemId)) return *owned;
    sql::ImmediateTransaction tx(impl_->db);
    bool repaired = false;
    bool owned = impl_->readOwned(itemId, repaired);
    tx.commit();
    return owned;
  } catch (const sql::SqliteError& e) {
    impl_->storageFailure("read an ownership", e);
    return false;
  }
}

PurchaseResult ShopStore::purchase(std::string_view itemId) {
  const ShopItem* item = impl_->catalogue.find(itemId);
  if (!item) return failure("Unknown item: " + std::string(itemId));
  if (item->ownedFromStart) return failure(std::string(kAlreadyOwned));
  std::lock_guard lock(impl_->mutex);
  try {
    sql::ImmediateTransaction tx(impl_->db);
    bool repaired = false;
    // Leaving without a commit loses nothing here, as an ownership that passed its check caused no
    // write.
    if (impl_->readOwned(item->id, repaired)) return failure(std::string(kAlreadyOwned));
    std::int64_t funds = impl_->readBalance(item->currency, repaired);
    // Funds equal to the price are enough: 120 coins buy an item at 120 and leave 0, while 119 are
    // refused.
    if (funds < item->price) {
      if (repaired) tx.commit();  // keep the reset of a tampered row, nothing else changed
      return failure(std::string(kInsufficientFunds));
    }
    // The payment and the ownership row share one transaction, so neither can be stored without
    // the other.
    impl_->writeBalance(item->currency, funds - item->price);
    impl_->db.prepare("INSERT INTO owned(item, mac) VALUES(?, ?)")
        .bind(1, std::string_view(item->id))
        .bindBlob(2, impl_->mac("owned", item->id, 0))
        .run();
    tx.commit();
    return {};
  } catch (const sql::SqliteError& e) {
    return impl_->storageFailure("record a purchase", e);
  }
}

ShopResult ShopStore::wipe() {
  std::lock_guard lock(impl_->mutex);
  try {
    sql::ImmediateTransaction tx(impl_->db);
    // Both tables are emptied together or not at all. Afterwards balances read as 0, and only
    // items owned from the start are still owned.
    impl_->db.exec("DELETE FROM balances; DELETE FROM owned;");
    tx.commit();
    return {};
  } catch (const sql::SqliteError& e) {
    return impl_->storageFailure("wipe its records", e);
  }
}

}  // namespace bh::store
