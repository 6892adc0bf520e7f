#pragma once
// Writing frames to image files.
#include <string>

#include "platform/render/renderer.h"

namespace bh::render {

// PNG; false with `error` when the image is empty or the file cannot be written.
bool writePng(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace bh::render
