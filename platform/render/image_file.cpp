/*
 * Checks that an image's pixel data matches its size, then writes it as an RGBA PNG.
 */
#include "platform/render/image_file.h"

#include <stb_image_write.h>

namespace bh::render {

bool writePng(const Image& image, const std::string& path, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    if (error) *error = "no image to write";
    return false;
  }
  // Rows are tightly packed, hence a stride of width * 4 bytes.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace bh::render
