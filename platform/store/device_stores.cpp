#include "platform/store/device_stores.h"

namespace bh::store {

void DeviceStores::open(const std::filesystem::path& dataDir, Logger log, InstallKey::Placement keyPlacement,
                        Keeping keeping) {
  close();
  if (!log) log = defaultLogger();
  dataDir_ = dataDir;
  // One key for both keyed stores: a keyring that does not answer is asked,
  // and waited for, once rather than once per store.
  const InstallKey key = InstallKey::forStore(dataDir, log, "stores", keyPlacement);
  prefs_ = std::make_unique<EncryptedPrefs>(dataDir, key, log, keeping);
  plain_ = std::make_unique<PlainPrefs>(dataDir, log, keeping);
  shop_ = std::make_unique<ShopStore>(dataDir, ShopCatalogue::standard(), key, log, keeping);
}

StoreHealth DeviceStores::health() const {
  StoreHealth all;
  auto add = [&all](const StoreHealth& h) {
    all.lost = all.lost || h.lost;
    all.readOnly = all.readOnly || h.readOnly;
    all.keyUnreachable = all.keyUnreachable || h.keyUnreachable;
  };
  if (prefs_) add(prefs_->health());
  if (plain_) add(plain_->health());
  if (shop_) add(shop_->health());
  return all;
}

void DeviceStores::close() {
  shop_.reset();
  plain_.reset();
  prefs_.reset();
  dataDir_.clear();
}

}  // namespace bh::store
