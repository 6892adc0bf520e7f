#pragma once
// A TrueType font baked into a single-channel glyph texture for 3D text,
// with the layout of lines of text into glyph quads.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/texture.h"

namespace bh::render {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct GlyphQuad {
  glm::vec2 min, max;      // position in em units: x right, y up from the baseline
  glm::vec2 uvMin, uvMax;  // uv of the top-left and bottom-right corners
};

class FontAtlas {
 public:
  // Bakes Latin-1 (U+0020..U+00FF) at `pixelHeight`; null with `error` when
  // the file cannot be read or is not a font.
  static std::unique_ptr<FontAtlas> load(const std::string& path, float pixelHeight, std::string* error);
  static std::unique_ptr<FontAtlas> fromMemory(std::vector<unsigned char> ttf, float pixelHeight,
                                               std::string* error);

  const TexturePtr& texture() const { return texture_; }
  // Distance between baselines, in em units (1 em = the baked pixel height).
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }

  // Lays out UTF-8 text from the pen at the origin (baseline of the first
  // line), lines going down. Characters outside the atlas show as '?'.
  // Returns the width of each line in em units.
  std::vector<float> layout(std::string_view utf8, std::vector<GlyphQuad>& quads,
                            std::vector<int>* lineOfQuad = nullptr) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;   // pixels relative to the pen, y down
    float u0, v0, u1, v1;
    float advance;          // pixels
    bool empty;             // no outline (spaces)
  };
  const Glyph* glyph(char32_t c) const;

  std::vector<unsigned char> ttf_;
  TexturePtr texture_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  float pixelHeight_ = 48.0f;
  float lineHeight_ = 1.2f;
  float ascent_ = 1.0f;
  float scale_ = 1.0f;
  std::vector<unsigned char> fontInfo_;  // stbtt_fontinfo, kept opaque here
};

// Splits UTF-8 into code points; invalid bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace bh::render
