#pragma once
// Lays styled characters out in a box: line breaks, word wrap, nine
// alignments, line spacing, truncation, best fit and kerning. Coordinates
// are in canvas units with the origin at the box's top-left corner and y
// pointing down; the text widget turns them into its own rectangle.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/color.h"
#include "platform/ui/glyph_cache.h"
#include "platform/ui/rich_text.h"

namespace bh::ui {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

// The faces a text may use and the atlas they are baked into.
struct FontSet {
  FontFace* regular = nullptr;
  FontFace* bold = nullptr;  // regular is used when absent
  GlyphCache* cache = nullptr;
};

struct TextSettings {
  float fontSize = 14;  // canvas units per em
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
  bool bestFit = false;
  float bestFitMin = 10, bestFitMax = 40;
  Color color = kWhite;
  // Pixels per canvas unit where the text is drawn: picks the glyph bucket.
  float pixelsPerUnit = 1;
};

struct LaidGlyph {
  glm::vec2 min, max;  // quad corners, text space
  glm::vec2 uvMin, uvMax;
  int page = -1;
  Color color;
  int charIndex = 0;
};

struct TextLine {
  int first = 0, end = 0;  // character range, end exclusive (the break character is not in it)
  float x = 0;             // left edge after alignment
  float top = 0;
  float width = 0;         // without trailing spaces
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  std::vector<TextLine> lines;
  // Pen position of every character (and one past the last): x, and the top
  // of its line. Input fields put the caret here.
  std::vector<glm::vec2> caret;
  float fontSize = 0;  // the size used (best fit may change it)
  float lineHeight = 0;
  glm::vec2 size{0, 0};  // extent of the laid-out block
};

TextLayout layoutText(const std::vector<StyledChar>& chars, const TextSettings& settings, glm::vec2 box,
                      FontSet& fonts);

// Natural size of the text: width without wrapping (or wrapped at `wrapWidth`
// when it is above 0) and the height of its lines.
glm::vec2 measureText(const std::vector<StyledChar>& chars, const TextSettings& settings, FontSet& fonts,
                      float wrapWidth = 0);

}  // namespace bh::ui
