#pragma once
// Clips by resource path ("Sounds/ShotPistol", "Music/Menu"), so game code
// and templates name sounds the way they name other resources.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"

namespace bh::audio {

class ClipLibrary {
 public:
  // Adds or replaces the clip at `path`.
  void add(std::string path, ClipPtr clip);
  bool has(std::string_view path) const;
  // nullptr when no clip is registered at `path`.
  ClipPtr find(std::string_view path) const;
  std::vector<std::string> paths() const;
  std::size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, ClipPtr, std::less<>> clips_;
};

}  // namespace bh::audio
