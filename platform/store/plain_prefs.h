#pragma once
// The plain (unencrypted) preferences store, "plain_prefs.db" beside the
// encrypted one. It holds only values that are no secret and that the engine
// needs before anything else, such as the device's native screen size.
#include <filesystem>
#include <memory>

#include "platform/store/keeping.h"
#include "platform/store/logger.h"
#include "platform/store/preferences.h"

namespace bh::store {

class PlainPrefs final : public Preferences {
 public:
  explicit PlainPrefs(const std::filesystem::path& dataDir, Logger log = defaultLogger(),
                      Keeping keeping = Keeping::OnDisk);
  ~PlainPrefs() override;
  PlainPrefs(const PlainPrefs&) = delete;
  PlainPrefs& operator=(const PlainPrefs&) = delete;

  static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

  std::optional<PrefValue> read(std::string_view key) override;
  bool write(std::string_view key, const PrefValue& value) override;

 // What opening found (data lost, a read-only folder).
  StoreHealth health() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bh::store
