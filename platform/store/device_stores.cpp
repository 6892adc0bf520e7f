/*
 * Owns the three stores of one data folder, releasing the old ones before opening new ones and
 * replacing an empty logger with the default.
 */
#include "platform/store/device_stores.h"

namespace bh::store {

void DeviceStores::open(const std::filesystem::path& dataDir, Logger log) {
  close();
  if (!log) log = defaultLogger();
  dataDir_ = dataDir;
  prefs_ = std::make_unique<EncryptedPrefs>(dataDir, log);
  plain_ = std::make_unique<PlainPrefs>(dataDir, log);
  shop_ = std::make_unique<ShopStore>(dataDir, ShopCatalogue::standard(), log);
}

void DeviceStores::close() {
  shop_.reset();
  plain_.reset();
  prefs_.reset();
  dataDir_.clear();
}

}  // namespace bh::store
