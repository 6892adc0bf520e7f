#pragma once
// Materials and textures by resource path ("Weapons/Camos/CamoRed",
// "ArmMaterials/Cyan"), per game context. Content registers them at start;
// game code loads them by path and shares them between renderers.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/material.h"

namespace bh::render {

class MaterialLibrary {
 public:
  // Adds or replaces.
  void addMaterial(std::string path, MaterialPtr material);
  void addTexture(std::string path, TexturePtr texture);
  bool hasMaterial(std::string_view path) const { return materials_.count(path) != 0; }
  bool hasTexture(std::string_view path) const { return textures_.count(path) != 0; }
  // The shared instance, or null when nothing is registered under `path`.
  MaterialPtr material(std::string_view path) const;
  TexturePtr texture(std::string_view path) const;
  std::vector<std::string> materialPaths() const;

 private:
  std::map<std::string, MaterialPtr, std::less<>> materials_;
  std::map<std::string, TexturePtr, std::less<>> textures_;
};

}  // namespace bh::render
