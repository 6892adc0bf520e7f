/*
 * Turns a resource path into a model in three steps: fileOf() maps it to a file below the
 * directory, the cache reads that file, and load() swaps a failure for a fallback model kept per
 * path.
 */
#include "platform/render/model_library.h"

#include "platform/engine/context.h"
#include "platform/engine/log.h"

namespace bh::render {

const ModelLoadResult& ModelCache::load(const std::filesystem::path& file) {
  const std::string key = file.lexically_normal().string();
  auto it = files_.find(key);
  // Failed results are stored too, so a broken file is not read again. Map entries stay in place
  // as others are added, which keeps returned references valid.
  if (it == files_.end()) it = files_.emplace(key, loadModelFile(key)).first;
  return it->second;
}

ModelLibrary& ModelLibrary::of(engine::GameContext& context) { return context.state<ModelLibrary>(); }

std::filesystem::path ModelLibrary::fileOf(std::string_view path) const {
  if (path.empty()) return {};
  const std::filesystem::path rel{std::string(path)};
  if (rel.is_absolute()) return {};
  for (const auto& part : rel)
    if (part == "..") return {};
  std::filesystem::path file = directory_ / rel;
  // The ending is appended, not replaced: "gun.v2" becomes "gun.v2.glb".
  if (file.extension() != ".glb" && file.extension() != ".gltf") file += ".glb";
  return file;
}

const ModelLoadResult& ModelLibrary::tryLoad(std::string_view path) {
  const std::filesystem::path file = fileOf(path);
  if (file.empty()) {
    // One shared slot holds this error, so the next bad path overwrites what an earlier returned
    // reference shows.
    badPath_ = {nullptr, "model path '" + std::string(path) + "' is not a path below the models folder"};
    return badPath_;
  }
  return cache_->load(file);
}

ModelAssetPtr ModelLibrary::load(std::string_view path, engine::Log& log) {
  const ModelLoadResult& r = tryLoad(path);
  if (r.model) return r.model;
  auto it = fallbacks_.find(path);
  if (it != fallbacks_.end()) return it->second;
  log.error(r.error);
  return fallbacks_.emplace(std::string(path), fallbackModel(std::string(path))).first->second;
}

}  // namespace bh::render
