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

  // Opens (or reopens) all three stores in `dataDir`; `keyPlacement` says
  // where a new install key goes (the desktop keyring for a player's game);
  // a scratch folder's stores (`Keeping::Scratch`) never wait for the disk.
  void open(const std::filesystem::path& dataDir, Logger log = defaultLogger(),
            InstallKey::Placement keyPlacement = InstallKey::Placement::File, Keeping keeping = Keeping::OnDisk);
  void close();
  bool isOpen() const { return prefs_ != nullptr; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // nullptr until open() ran.
  EncryptedPrefs* prefs() { return prefs_.get(); }
  PlainPrefs* plainPrefs() { return plain_.get(); }
  ShopStore* shop() { return shop_.get(); }
  // What the three stores found so far: data lost (damaged files or logs,
  // values that failed their checks), a read-only folder, or an install key
  // in a keyring that cannot be reached.
  StoreHealth health() const;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<EncryptedPrefs> prefs_;
  std::unique_ptr<PlainPrefs> plain_;
  std::unique_ptr<ShopStore> shop_;
};

}  // namespace bh::store
