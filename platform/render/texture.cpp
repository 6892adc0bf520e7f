/*
 * Allocates a zeroed, tightly packed pixel buffer and writes single texels into it, ignoring
 * writes outside the image.
 */
#include "platform/render/texture.h"

#include <algorithm>

namespace bh::render {

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * bytesPerPixel(format_), 0);
}

// Does not touch version_, so call markChanged() after a run of writes.
void Texture::setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Widened before multiplying. At four bytes per pixel, (2, 1) in a texture 4 wide starts at (4 +
  // 2) * 4 = 24.
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel(format_);
  if (format_ == TextureFormat::R8) {
    pixels_[i] = r;
    return;
  }
  pixels_[i] = r;
  pixels_[i + 1] = g;
  pixels_[i + 2] = b;
  pixels_[i + 3] = a;
}

}  // namespace bh::render
