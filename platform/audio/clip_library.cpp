/*
 * Keeps clips in a map ordered by path, so paths() comes out sorted; its transparent comparator
 * lets lookups take a string_view without building a string.
 */
#include "platform/audio/clip_library.h"

namespace bh::audio {

void ClipLibrary::add(std::string path, ClipPtr clip) { clips_[std::move(path)] = std::move(clip); }

bool ClipLibrary::has(std::string_view path) const { return clips_.find(path) != clips_.end(); }

// A path registered with a null clip also gives nullptr, although has() returns true for it.
ClipPtr ClipLibrary::find(std::string_view path) const {
  auto it = clips_.find(path);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::paths() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (const auto& [path, clip] : clips_) out.push_back(path);
  return out;
}

}  // namespace bh::audio
