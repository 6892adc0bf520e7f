#pragma once
// A private, empty data folder under the system's temporary directory that is
// removed with everything in it when the object goes. For tests and tools
// that must never touch the player's real data folder.
#include <filesystem>
#include <string_view>

namespace bh::store {

class ScratchDir {
 public:
  explicit ScratchDir(std::string_view label = "bolthaven");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bh::store
