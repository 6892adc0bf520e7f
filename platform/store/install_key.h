#pragma once
// The random per-install secret the stores derive their keys from. It lives in
// "install.key" (mode 0600) beside the stores; a missing file is created, a
// damaged one is logged, moved aside and replaced.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/store/logger.h"

namespace bh::store {

class InstallKey {
 public:
  static constexpr std::size_t kSize = 32;
  using Bytes = std::array<std::uint8_t, kSize>;

  // Separate keys for separate jobs, so one can never stand in for another.
  enum class Purpose : std::uint64_t {
    PrefsLookup = 1,  // keyed hash of preference key names
    PrefsSeal = 2,    // authenticated encryption of preference values
    ShopMac = 3,      // MACs of shop rows
    StoreCheck = 4,   // proves a store file was written under this key
  };

  // Loads "<dataDir>/install.key", creating it when absent. The folder must
  // exist. Throws std::runtime_error only when no key can be read or written.
  static InstallKey loadOrCreate(const std::filesystem::path& dataDir, const Logger& log);

  // For a store opening in `dataDir`: creates the folder (0700) and loads the
  // key; when that fails, logs it (naming `store`) and returns ephemeral().
  static InstallKey forStore(const std::filesystem::path& dataDir, const Logger& log, std::string_view store);

  // A random key kept only in memory, for a client whose data folder cannot
  // be written: its stores then live for one run.
  static InstallKey ephemeral();

  static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

  Bytes derive(Purpose purpose) const;

  InstallKey(const InstallKey&) = default;
  InstallKey& operator=(const InstallKey&) = default;
  ~InstallKey();

 private:
  explicit InstallKey(const Bytes& key) : key_(key) {}
  Bytes key_{};
};

}  // namespace bh::store
