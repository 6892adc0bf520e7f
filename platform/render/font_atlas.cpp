/*
 * Bakes a range of a TrueType font's glyphs into one single-channel texture with stb_truetype, and
 * lays out UTF-8 text as quads over it. load() reads the file and hands its bytes to fromMemory(),
 * which fills in the metrics, glyph table and texture. layout() decodes the text, looks up each
 * character and moves a pen in pixels, dividing by the baked height to give em units. The font
 * bytes stay in the atlas because stbtt_fontinfo points into them and layout() reads kerning
 * through it.
 */
#include "platform/render/font_atlas.h"

#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace bh::render {
namespace {

constexpr int kAtlasSize = 1024;
constexpr char32_t kFirst = 0x20;
constexpr char32_t kLast = 0xFF;

}  // namespace

// The high bits of the lead byte tell how many continuation bytes follow, and each of those adds
// six bits: C3 A9 starts as 3, then becomes 3 << 6 | 0x29, which is 0xE9.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c >> 4) == 0xE) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c >> 3) == 0x1E) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Steps over the lead byte alone, so a valid character right after a truncated sequence is
      // still decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::unique_ptr<FontAtlas> FontAtlas::load(const std::string& path, float pixelHeight, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromMemory(std::move(data), pixelHeight, error);
}

std::unique_ptr<FontAtlas> FontAtlas::fromMemory(std::vector<unsigned char> ttf, float pixelHeight,
                                                 std::string* error) {
  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  atlas->ttf_ = std::move(ttf);
  atlas->pixelHeight_ = pixelHeight;
  atlas->fontInfo_.resize(sizeof(stbtt_fontinfo));
  auto* info = reinterpret_cast<stbtt_fontinfo*>(atlas->fontInfo_.data());
  const unsigned char* data = atlas->ttf_.data();
  // A TrueType file opens with a 12-byte offset table, so shorter data, an empty file included, is
  // rejected before stb_truetype reads it.
  const int offset = atlas->ttf_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(info, data, offset)) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  atlas->scale_ = stbtt_ScaleForPixelHeight(info, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  atlas->ascent_ = ascent * atlas->scale_ / pixelHeight;
  // Descent is normally negative, being below the baseline, so subtracting it adds its depth to
  // the line.
  atlas->lineHeight_ = (ascent - descent + gap) * atlas->scale_ / pixelHeight;

  std::vector<unsigned char> pixels(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  // A stride of 0 means tightly packed rows; the padding of 2 pixels keeps neighbouring glyphs
  // from bleeding into each other when the texture is filtered.
  if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
    if (error) *error = "glyph packing failed";
    return nullptr;
  }
  // Doubles the resolution of the glyphs in the texture, while the packed offsets and advances
  // stay in pixels at pixelHeight.
  stbtt_PackSetOversampling(&pack, 2, 2);
  const int count = static_cast<int>(kLast - kFirst + 1);
  std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(count));
  const bool ok = stbtt_PackFontRange(&pack, data, 0, pixelHeight, static_cast<int>(kFirst), count, packed.data());
  stbtt_PackEnd(&pack);
  if (!ok) {
    if (error) *error = "glyphs do not fit the atlas";
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    const auto& p = packed[static_cast<std::size_t>(i)];
    Glyph g{p.xoff, p.yoff, p.xoff2, p.yoff2,
            p.x0 / static_cast<float>(kAtlasSize), p.y0 / static_cast<float>(kAtlasSize),
            p.x1 / static_cast<float>(kAtlasSize), p.y1 / static_cast<float>(kAtlasSize), p.xadvance,
            stbtt_IsGlyphEmpty(info, stbtt_FindGlyphIndex(info, static_cast<int>(kFirst) + i)) != 0};
    atlas->glyphs_.emplace(kFirst + static_cast<char32_t>(i), g);
  }
  auto texture = std::make_shared<Texture>(kAtlasSize, kAtlasSize, TextureFormat::R8);
  texture->pixels() = std::move(pixels);
  texture->repeat = false;
  texture->name = "font atlas";
  atlas->texture_ = std::move(texture);
  return atlas;
}

const FontAtlas::Glyph* FontAtlas::glyph(char32_t c) const {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return &it->second;
  it = glyphs_.find(U'?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

std::vector<float> FontAtlas::layout(std::string_view utf8, std::vector<GlyphQuad>& quads,
                                     std::vector<int>* lineOfQuad) const {
  const auto* info = reinterpret_cast<const stbtt_fontinfo*>(fontInfo_.data());
  std::vector<float> widths{0.0f};
  float penX = 0.0f;  // pixels
  int line = 0;
  char32_t previous = 0;
  for (char32_t c : decodeUtf8(utf8)) {
    if (c == U'\n') {
      widths.back() = penX / pixelHeight_;
      widths.push_back(0.0f);
      penX = 0.0f;
      ++line;
      previous = 0;
      continue;
    }
    // Dropped so that a CR LF pair counts as one line break.
    if (c == U'\r') continue;
    const Glyph* g = glyph(c);
    if (!g) continue;
    // Kerning depends on the pair and comes in font units, which scale_ turns into pixels.
    // previous is 0 at the start of a line, where there is no pair.
    if (previous) penX += stbtt_GetCodepointKernAdvance(info, static_cast<int>(previous), static_cast<int>(c)) * scale_;
    const float baseline = -static_cast<float>(line) * lineHeight_;
    if (!g->empty && g->x1 > g->x0) {
      GlyphQuad q;
      // Glyph offsets run down and quads run up, so y1, the glyph's bottom, gives the minimum y.
      // At a baked height of 48, a y1 of 12 on the first line gives -0.25.
      q.min = {(penX + g->x0) / pixelHeight_, baseline - g->y1 / pixelHeight_};
      q.max = {(penX + g->x1) / pixelHeight_, baseline - g->y0 / pixelHeight_};
      q.uvMin = {g->u0, g->v0};
      q.uvMax = {g->u1, g->v1};
      quads.push_back(q);
      if (lineOfQuad) lineOfQuad->push_back(line);
    }
    penX += g->advance;
    previous = c;
  }
  // The last line has no newline to store its width; empty text returns a single 0.
  widths.back() = penX / pixelHeight_;
  return widths;
}

}  // namespace bh::render
