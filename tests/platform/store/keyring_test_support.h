#pragma once
// Shared by the install-key tests with and without a desktop keyring: the
// stores of one folder opened together, and the bytes of their files.
#include <filesystem>
#include <map>
#include <string>

#include "platform/store/device_stores.h"
#include "store_test_support.h"

namespace bh::store::testing {

inline constexpr const char* kCoins = "coins";

// The folder's files and their bytes, to show a run left them as they were.
inline std::map<std::string, std::string> filesOf(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readBytes(entry.path());
  return files;
}

// Saves a few coins and a preference, as a played match would.
inline void saveSomeProgress(const std::filesystem::path& dir, InstallKey::Placement placement, const Logger& log) {
  DeviceStores stores;
  stores.open(dir, log, placement);
  stores.prefs()->setInt("total_xp", 4321);
  stores.shop()->add(kCoins, 20);
}

}  // namespace bh::store::testing
