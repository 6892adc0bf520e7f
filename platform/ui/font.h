#pragma once
// One TrueType face read through stb_truetype. Metrics are in ems (font
// units divided by units per em), so a size in canvas units times an em
// value is a length in canvas units.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bh::ui {

struct GlyphBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels relative to the pen on the baseline, y down
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Nothing, with `error` filled, when the file is missing or not a font.
  static std::unique_ptr<FontFace> loadFile(const std::string& path, std::string* error = nullptr);
  static std::unique_ptr<FontFace> fromBytes(std::vector<std::uint8_t> bytes, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  int glyphIndex(char32_t codepoint);  // 0 is the face's "missing" glyph
  float advance(int glyph);            // ems
  float kerning(int left, int right);  // ems, added to the left glyph's advance
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  GlyphBox glyphBox(int glyph, float pixelsPerEm) const;
  // Draws the glyph's coverage into `dst` (its box size, `stride` bytes a row).
  void rasterize(int glyph, float pixelsPerEm, std::uint8_t* dst, int width, int height, int stride) const;

 private:
  FontFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float emPerUnit_ = 0;
  std::unordered_map<char32_t, int> glyphs_;
  std::unordered_map<int, float> advances_;
  std::unordered_map<std::uint64_t, float> kerning_;
};

// Where Debian puts DejaVu Sans (fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace bh::ui
