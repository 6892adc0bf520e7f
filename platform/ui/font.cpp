/*
 * Reads a TrueType face into memory and answers metric questions in ems, independent of the drawn
 * size. loadFile reads the bytes and leaves checking and set-up to fromBytes, which also derives
 * the scale that the other methods multiply by. Glyph indices, advances and kerning are remembered
 * after the first lookup, while boxes and bitmaps are worked out anew on each call.
 */
#include "platform/ui/font.h"

#include <fstream>

#include <stb_truetype.h>

namespace bh::ui {

// The font info keeps a pointer into `bytes`, so the two live together and the bytes must not be
// changed or resized after set-up.
struct FontFace::Impl {
  std::vector<std::uint8_t> bytes;
  stbtt_fontinfo info{};
};

// Defined here because destroying the unique_ptr needs the complete Impl.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::loadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font file " + path;
    return nullptr;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // A failed size query gives -1 and so an empty buffer. An empty file passes the stream test
  // below and is turned down by fromBytes as too short.
  std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (size > 0) in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) {
    if (error) *error = "cannot read font file " + path;
    return nullptr;
  }
  std::string why;
  auto face = fromBytes(std::move(bytes), &why);
  if (!face) {
    if (error) *error = why + ": " + path;
    return nullptr;
  }
  auto slash = path.find_last_of('/');
  // Replaces the placeholder name with the part after the last slash, such as "DejaVuSans.ttf".
  face->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  return face;
}

std::unique_ptr<FontFace> FontFace::fromBytes(std::vector<std::uint8_t> bytes, std::string* error) {
  // The constructor is private, so make_unique cannot be used here.
  std::unique_ptr<FontFace> face(new FontFace());
  face->impl_ = std::make_unique<Impl>();
  // The bytes move to their final place before stb_truetype is given a pointer to them.
  face->impl_->bytes = std::move(bytes);
  auto& impl = *face->impl_;
  // stb_truetype trusts its input; check the table directory fits first.
  if (impl.bytes.size() < 12) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  // Index 0 selects the first face when the file is a collection. A negative offset means the data
  // was not recognised.
  int offset = stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl.info, impl.bytes.data(), offset)) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  // This is one divided by the units per em: with 2048 units, an advance of 1024 becomes 0.5 em.
  float scale = stbtt_ScaleForMappingEmToPixels(&impl.info, 1.0f);
  if (!(scale > 0)) {
    if (error) *error = "font has no units per em";
    return nullptr;
  }
  face->emPerUnit_ = scale;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
  face->ascent_ = ascent * scale;
  face->descent_ = descent * scale;
  face->lineGap_ = gap * scale;
  face->name_ = "font";
  return face;
}

// A character the face lacks gives 0, which is remembered like any other result.
int FontFace::glyphIndex(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  glyphs_.emplace(codepoint, g);
  return g;
}

float FontFace::advance(int glyph) {
  auto it = advances_.find(glyph);
  if (it != advances_.end()) return it->second;
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
  float v = adv * emPerUnit_;
  advances_.emplace(glyph, v);
  return v;
}

float FontFace::kerning(int left, int right) {
  // The left glyph fills the upper 32 bits and the right one the lower, so the pairs (3, 5) and
  // (5, 3) stay apart. Going through 32 unsigned bits first prevents sign extension.
  std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(left)) << 32) |
                      static_cast<std::uint32_t>(right);
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  float v = stbtt_GetGlyphKernAdvance(&impl_->info, left, right) * emPerUnit_;
  kerning_.emplace(key, v);
  return v;
}

GlyphBox FontFace::glyphBox(int glyph, float pixelsPerEm) const {
  GlyphBox box;
  // Pixels per font unit: at 32 pixels per em and 2048 units per em this is 1/64.
  float s = pixelsPerEm * emPerUnit_;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &box.x0, &box.y0, &box.x1, &box.y1);
  return box;
}

// The size should come from glyphBox at the same `pixelsPerEm`. The separate stride lets the glyph
// be drawn straight into a larger image.
void FontFace::rasterize(int glyph, float pixelsPerEm, std::uint8_t* dst, int width, int height, int stride) const {
  float s = pixelsPerEm * emPerUnit_;
  stbtt_MakeGlyphBitmap(&impl_->info, dst, width, height, stride, s, s, glyph);
}

}  // namespace bh::ui
