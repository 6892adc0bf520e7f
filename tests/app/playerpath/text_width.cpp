/*
 * Adds up glyph advances and kerning in ems and scales the sum once at the end. Both faces load on
 * the first call and are kept for later ones.
 */
#include "tests/app/playerpath/text_width.h"

#include "platform/ui/font.h"
#include "platform/ui/utf8.h"

namespace bh::test {

float textWidth(const std::string& text, float pixelsPerEm, bool bold) {
  static auto regular = ui::FontFace::loadFile(ui::kDefaultFontPath);
  static auto boldFace = ui::FontFace::loadFile(ui::kDefaultBoldFontPath);
  ui::FontFace* face = bold ? boldFace.get() : regular.get();
  if (!face) return 0;
  float ems = 0;
  int previous = -1;
  for (char32_t c : ui::toUtf32(text)) {
    const int glyph = face->glyphIndex(c);
    // Kerning belongs to a pair, so the first glyph has none.
    if (previous >= 0) ems += face->kerning(previous, glyph);
    ems += face->advance(glyph);
    previous = glyph;
  }
  return ems * pixelsPerEm;
}

}  // namespace bh::test
