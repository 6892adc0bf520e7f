#pragma once
// A client's three on-device stores, opened together on one data folder. It
// is the class-wide state the game reaches them through (kept in the client's
// game context), so several clients in one process each use their own folder.
#include <filesystem>
#include <memory>

#include "platform/store/encrypted_prefs.h"
#include "platform/store/logger.h"
#include "platform/store/plain_prefs.h"
#include "platform/store/shop_store.h"

namespace bh::store {

class DeviceStores {
 public:
  DeviceStores() = default;

  // Opens (or reopens) all three stores in `dataDir`.
  void open(const std::filesystem::path& dataDir, Logger log = defaultLogger(), Keeping keeping = Keeping::OnDisk);
  void close();
  bool isOpen() const { return prefs_ != nullptr; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // nullptr until open() ran.
  EncryptedPrefs* prefs() { return prefs_.get(); }
  PlainPrefs* plainPrefs() { return plain_.get(); }
  ShopStore* shop() { return shop_.get(); }
  // What the three stores found so far: data lost (damaged files or logs,
  // values that failed their checks) or a read-only folder.
  StoreHealth health() const;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<EncryptedPrefs> prefs_;
  std::unique_ptr<PlainPrefs> plain_;
  std::unique_ptr<ShopStore> shop_;
};

}  // namespace bh::store
