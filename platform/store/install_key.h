#pragma once
// The random per-install secret the stores derive their keys from. It lives
// in the desktop's secret store (the keyring) where the game asks for that and
// one answers, otherwise in "install.key" (mode 0600) beside the stores. With
// the key in the keyring, "install.key" holds only the id of its keyring item.
// A missing file is created, a damaged one is logged, moved aside and
// replaced; a key whose keyring cannot be reached leaves every store as it is.
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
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

  // Where a new key goes. A key is always read from where it is; the
  // keyring placement also moves a key file into the keyring. Without a
  // keyring that answers, keys stay in (or go to) the file, which is logged.
  enum class Placement { File, DesktopKeyring };

  // The key lives in a keyring that cannot be reached now (locked, gone, no
  // session): nothing sealed with it can be read this run.
  struct Unreachable : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Loads the key of "<dataDir>/install.key", creating it when absent. The
  // folder must exist. Throws Unreachable (above), or std::runtime_error
  // when no key can be read or written.
  static InstallKey loadOrCreate(const std::filesystem::path& dataDir, const Logger& log,
                                 Placement placement = Placement::File);

  // For a store opening in `dataDir`: creates the folder (0700) and loads the
  // key; when that fails, logs it (naming `store`) and returns ephemeral(),
  // or unreachable() for a key in a keyring that cannot be reached.
  static InstallKey forStore(const std::filesystem::path& dataDir, const Logger& log, std::string_view store,
                             Placement placement = Placement::File);

  // A random key kept only in memory, for a client whose data folder cannot
  // be written: its stores then live for one run.
  static InstallKey ephemeral();
  // Stands for a key that exists but cannot be read this run: a store given
  // it keeps its file untouched and its values in memory.
  static InstallKey unreachable();
  bool reachable() const { return reachable_; }

  static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

  Bytes derive(Purpose purpose) const;

  InstallKey(const InstallKey&) = default;
  InstallKey& operator=(const InstallKey&) = default;
  ~InstallKey();

 private:
  explicit InstallKey(const Bytes& key) : key_(key) {}
  Bytes key_{};
  bool reachable_ = true;
};

}  // namespace bh::store
