/*
 * Maps resource paths to shared materials and textures. Lookups return the stored pointer, so a
 * change made through it shows for each holder, while replacing an entry leaves earlier holders
 * with the old object.
 */
#include "platform/render/material_library.h"

namespace bh::render {

void MaterialLibrary::addMaterial(std::string path, MaterialPtr material) {
  // Unnamed materials take their path as name, before the path is moved from below.
  if (material && material->name.empty()) material->name = path;
  materials_[std::move(path)] = std::move(material);
}

void MaterialLibrary::addTexture(std::string path, TexturePtr texture) {
  if (texture && texture->name.empty()) texture->name = path;
  textures_[std::move(path)] = std::move(texture);
}

MaterialPtr MaterialLibrary::material(std::string_view path) const {
  auto it = materials_.find(path);
  return it == materials_.end() ? nullptr : it->second;
}

TexturePtr MaterialLibrary::texture(std::string_view path) const {
  auto it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::string> MaterialLibrary::materialPaths() const {
  std::vector<std::string> out;
  for (const auto& [path, m] : materials_) out.push_back(path);
  return out;
}

}  // namespace bh::render
