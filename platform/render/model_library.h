#pragma once
// Models by resource path, per game context: "Robots/Robot" is the file
// <directory>/Robots/Robot.glb. Each file is read once; a file that cannot
// be read is logged once, naming it, and stands in as the fallback model,
// so a broken asset shows as a magenta box instead of stopping the game.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/model.h"

namespace bh::engine {
class GameContext;
class Log;
}  // namespace bh::engine

namespace bh::render {

// Loaded files by path; may be shared by the contexts of one process (the
// assets are immutable).
class ModelCache {
 public:
  const ModelLoadResult& load(const std::filesystem::path& file);

 private:
  std::map<std::string, ModelLoadResult, std::less<>> files_;
};

class ModelLibrary {
 public:
  static ModelLibrary& of(engine::GameContext& context);

  void setDirectory(std::filesystem::path directory) { directory_ = std::move(directory); }
  const std::filesystem::path& directory() const { return directory_; }
  void setCache(std::shared_ptr<ModelCache> cache) { cache_ = std::move(cache); }

  // The file a resource path names, or empty for a path that leaves the
  // folder (absolute, "..") or is empty.
  std::filesystem::path fileOf(std::string_view path) const;
  // The model, or the error naming the file.
  const ModelLoadResult& tryLoad(std::string_view path);
  // The model, or (after one error line per path in `log`) the fallback.
  ModelAssetPtr load(std::string_view path, engine::Log& log);

 private:
  std::filesystem::path directory_;
  std::shared_ptr<ModelCache> cache_ = std::make_shared<ModelCache>();
  std::map<std::string, ModelAssetPtr, std::less<>> fallbacks_;
  ModelLoadResult badPath_;
};

}  // namespace bh::render
