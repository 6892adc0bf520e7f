#pragma once
// Textures on the CPU side, shared by materials. A renderer uploads a
// texture the first time it is drawn and again after markChanged().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace bh::render {

class Texture {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }  // top row first
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  void setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

  bool filtering = true;  // bilinear (and trilinear with mipmaps); false: nearest texel
  bool mipmaps = true;    // mip chain; the quality's mipmap limit and anisotropy apply to it
  bool repeat = true;     // wrap; false clamps to the edge
  std::string name;

  void markChanged() { ++version_; }
  std::uint64_t version() const { return version_; }

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace bh::render
