#pragma once
// Where the toolkit's own textures (glyph atlases) go: the renderer in the
// game, an in-memory store in headless tests.
#include <cstdint>

#include "platform/render/ui_draw_list.h"

namespace bh::ui {

using render::TextureId;

enum class TextureFormat { Rgba8, R8 };

class TextureSink {
 public:
  virtual ~TextureSink() = default;
  // A new texture with the given pixels (tightly packed rows), sampled
  // bilinearly when `filtering`, else texel by texel.
  virtual TextureId createTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels,
                                  bool filtering) = 0;
  // Replaces a sub-rectangle; `rowStride` is in bytes.
  virtual void updateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels,
                             int rowStride) = 0;
};

}  // namespace bh::ui
