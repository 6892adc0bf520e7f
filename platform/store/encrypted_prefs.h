#pragma once
// The encrypted preferences store behind UPlayerPrefs: "prefs.db" in the
// client's data folder. On disk a key is only its keyed hash and a value is
// sealed with XChaCha20-Poly1305 under the install key, with the key name as
// associated data, so values can be neither read nor moved to another key.
// Each write is its own committed SQLite transaction (WAL): visible to the
// next read at once and kept if the process is killed right after.
#include <filesystem>
#include <memory>

#include "platform/store/install_key.h"
#include "platform/store/keeping.h"
#include "platform/store/logger.h"
#include "platform/store/preferences.h"

namespace bh::store {

class EncryptedPrefs final : public Preferences {
 public:
  // `dataDir` is created (0700) when missing. Never throws for a damaged or
  // foreign store or key file: those are logged, moved aside and replaced.
  // `keyPlacement` says where a new install key goes (see InstallKey).
  explicit EncryptedPrefs(const std::filesystem::path& dataDir, Logger log = defaultLogger(),
                          InstallKey::Placement keyPlacement = InstallKey::Placement::File,
                          Keeping keeping = Keeping::OnDisk);
  // With the folder's key already loaded (DeviceStores loads it once for all).
  EncryptedPrefs(const std::filesystem::path& dataDir, InstallKey key, Logger log, Keeping keeping);
  ~EncryptedPrefs() override;
  EncryptedPrefs(const EncryptedPrefs&) = delete;
  EncryptedPrefs& operator=(const EncryptedPrefs&) = delete;

  static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

  std::optional<PrefValue> read(std::string_view key) override;
  bool write(std::string_view key, const PrefValue& value) override;

 // What opening and reading found (data lost, a read-only folder).
  StoreHealth health() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bh::store
