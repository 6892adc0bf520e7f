/*
 * Turns styled characters into glyph quads, lines and caret points for a box. Both entry points
 * first measure the characters in ems, so one set of metrics serves every font size, then break
 * lines greedily. For best fit, layoutText repeats the breaking at several sizes before it places
 * glyphs. Glyph bitmaps come from the font set's cache at a bucketed pixel size and are scaled
 * back to canvas units. Indices stay those of the input throughout, so characters that draw
 * nothing or lie on truncated lines still get a caret. Without a regular face the result is empty.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace bh::ui {
namespace {

constexpr float kTabSpaces = 4;

bool zeroWidth(char32_t c) { return c == 0x200B || c == 0xFEFF || c == 0x200C || c == 0x200D; }

int faceId(const StyledChar& c, const FontSet& fonts) { return c.bold && fonts.bold ? 1 : 0; }
FontFace& faceOf(const StyledChar& c, FontSet& fonts) { return c.bold && fonts.bold ? *fonts.bold : *fonts.regular; }

// Advances of every character in ems (kerning with the previous character
// of the same face included; the break pass drops it at line starts).
struct Metrics {
  // -1 where nothing is drawn: line breaks, tabs and zero-width characters. The character after
  // one of these gets no kerning.
  std::vector<int> glyph;
  std::vector<float> advance;
  std::vector<float> kern;  // with the previous character
};

Metrics measure(const std::vector<StyledChar>& chars, FontSet& fonts) {
  Metrics m;
  m.glyph.resize(chars.size());
  m.advance.resize(chars.size());
  m.kern.assign(chars.size(), 0);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const StyledChar& c = chars[i];
    FontFace& face = faceOf(c, fonts);
    if (c.codepoint == '\n' || zeroWidth(c.codepoint)) {
      m.glyph[i] = -1;
      m.advance[i] = 0;
      continue;
    }
    if (c.codepoint == '\t') {
      m.glyph[i] = -1;
      m.advance[i] = face.advance(face.glyphIndex(' ')) * kTabSpaces;
      continue;
    }
    m.glyph[i] = face.glyphIndex(c.codepoint);
    m.advance[i] = face.advance(m.glyph[i]);
    // Glyph indices belong to one face, so a pair that mixes regular and bold cannot be looked up.
    if (i > 0 && m.glyph[i - 1] >= 0 && faceId(chars[i - 1], fonts) == faceId(c, fonts)) {
      m.kern[i] = face.kerning(m.glyph[i - 1], m.glyph[i]);
    }
  }
  return m;
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

struct Break {
  int first, end, next;
  bool splitWord;  // a word did not fit and was cut
};

// Greedy line breaking at spaces; a word longer than the line is cut.
std::vector<Break> breakLines(const std::vector<StyledChar>& chars, const Metrics& m, float size, float maxWidth) {
  std::vector<Break> lines;
  const int n = static_cast<int>(chars.size());
  int i = 0;
  while (i < n) {
    int start = i;
    float x = 0;
    int lastSpace = -1;
    // Holds if the rest of the text fits on this line. `end` closes the line and `next` starts the
    // following one; they differ by one where a space or line break is swallowed.
    Break b{start, n, n, false};
    for (int j = start; j < n; ++j) {
      char32_t c = chars[j].codepoint;
      if (c == '\n') {
        b.end = j;
        b.next = j + 1;
        break;
      }
      float adv = (m.advance[j] + (j > start ? m.kern[j] : 0)) * size;
      // Spaces may hang over the edge without causing a break. The first character is accepted
      // however narrow the box is, so every line consumes something and the outer loop ends. At
      // size 10 with advances of 0.5 em, no kerning and maxWidth 22, "ab cde" overflows at 'd' (x
      // 20 + 5): the line ends at index 2 and the next starts at 3.
      if (maxWidth > 0 && !isSpace(c) && x + adv > maxWidth + 1e-4f && j > start) {
        if (lastSpace > start) {
          b.end = lastSpace;
          b.next = lastSpace + 1;
        } else {
          b.end = j;
          b.next = j;
          b.splitWord = true;
        }
        break;
      }
      if (isSpace(c) && j > start) lastSpace = j;
      x += adv;
    }
    lines.push_back(b);
    i = b.next;
  }
  // An empty text, or one ending in a line break, ends with an empty line.
  if (n == 0 || chars[n - 1].codepoint == '\n') lines.push_back(Break{n, n, n, false});
  return lines;
}

// Leaving out trailing spaces lets centred and right-aligned lines sit by their visible text.
// Kerning before the first character is dropped, as in breakLines.
float lineWidth(const std::vector<StyledChar>& chars, const Metrics& m, const Break& b, float size) {
  int end = b.end;
  while (end > b.first && isSpace(chars[end - 1].codepoint)) --end;
  float w = 0;
  for (int j = b.first; j < end; ++j) w += m.advance[j] + (j > b.first ? m.kern[j] : 0);
  return w * size;
}

struct Fit {
  std::vector<Break> breaks;
  float lineHeight;
  bool fits;
};

Fit fitAt(const std::vector<StyledChar>& chars, const Metrics& m, const TextSettings& s, glm::vec2 box, float size,
          FontSet& fonts) {
  Fit f;
  bool wrap = s.horizontalOverflow == HorizontalOverflow::Wrap;
  f.breaks = breakLines(chars, m, size, wrap ? box.x : 0);
  f.lineHeight = fonts.regular->lineHeight() * size * s.lineSpacing;
  f.fits = f.breaks.size() * f.lineHeight <= box.y + 1e-3f;
  for (const Break& b : f.breaks) {
    // A cut word counts as not fitting even if the height is enough, so best fit goes on to a
    // smaller size that may keep words whole.
    if (b.splitWord || (!wrap && lineWidth(chars, m, b, size) > box.x + 1e-3f)) f.fits = false;
  }
  return f;
}

}  // namespace

TextLayout layoutText(const std::vector<StyledChar>& chars, const TextSettings& s, glm::vec2 box, FontSet& fonts) {
  TextLayout out;
  if (!fonts.regular) return out;
  Metrics m = measure(chars, fonts);

  float size = s.fontSize;
  Fit fit;
  if (s.bestFit) {
    int lo = static_cast<int>(std::ceil(std::max(1.0f, s.bestFitMin)));
    int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), s.bestFitMax)));
    int best = lo;
    // Binary search over whole sizes, on the assumption that sizes below a fitting one fit too.
    // For 10 to 40 the first try is 25; if it fits, the search goes on in 26 to 40. If nothing
    // fits, the smallest size stays.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (fitAt(chars, m, s, box, static_cast<float>(mid), fonts).fits) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  // The last size tried need not be the best one, so the breaks are made again at the chosen size.
  fit = fitAt(chars, m, s, box, size, fonts);
  out.fontSize = size;
  out.lineHeight = fit.lineHeight;

  std::size_t lineCount = fit.breaks.size();
  if (s.verticalOverflow == VerticalOverflow::Truncate && fit.lineHeight > 0) {
    // Only whole lines are kept: a box 50 high with lines of 16 has room for 3. The small
    // tolerance stops rounding from dropping a line that fits exactly.
    std::size_t room = static_cast<std::size_t>(std::floor((box.y + 1e-3f) / fit.lineHeight));
    lineCount = std::min(lineCount, room);
  }
  float blockHeight = static_cast<float>(lineCount) * fit.lineHeight;
  // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so row 1
  // and column 2.
  int row = static_cast<int>(s.alignment) / 3;
  int col = static_cast<int>(s.alignment) % 3;
  float top = row == 0 ? 0 : row == 1 ? (box.y - blockHeight) * 0.5f : box.y - blockHeight;

  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1;
  const float pixelsPerEm = size * ppu;
  const int bucket = glyphBucket(pixelsPerEm);
  // Canvas units per bitmap pixel. If 30 pixels per em fell into a bucket of 32 at 2 pixels per
  // unit, this would be 30 / 32 / 2 = 0.46875.
  const float bitmapToUnits = pixelsPerEm / static_cast<float>(bucket) / ppu;
  const float ascent = fonts.regular->ascent() * size;
  auto snap = [ppu](float v) { return std::round(v * ppu) / ppu; };

  out.caret.assign(chars.size() + 1, glm::vec2(0, top));
  float maxWidth = 0;
  for (std::size_t li = 0; li < fit.breaks.size(); ++li) {
    const Break& b = fit.breaks[li];
    TextLine line;
    line.first = b.first;
    line.end = b.end;
    line.width = lineWidth(chars, m, b, size);
    line.top = top + static_cast<float>(li) * fit.lineHeight;
    line.x = col == 0 ? 0 : col == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
    maxWidth = std::max(maxWidth, line.width);
    // Truncated lines still go through the loop, because their characters need caret positions.
    bool visible = li < lineCount;
    float baseline = snap(line.top + ascent);
    float pen = line.x;
    for (int j = b.first; j < b.end; ++j) {
      if (j > b.first) pen += m.kern[j] * size;
      out.caret[j] = {pen, line.top};
      float origin = pen;
      pen += m.advance[j] * size;
      if (!visible || m.glyph[j] < 0 || isSpace(chars[j].codepoint)) continue;
      const StyledChar& c = chars[j];
      const BakedGlyph& g = fonts.cache->glyph(faceOf(c, fonts), faceId(c, fonts), m.glyph[j], bucket);
      if (g.page < 0) continue;
      const AtlasPage& page = fonts.cache->pages()[g.page];
      LaidGlyph q;
      // Only the drawn origin is rounded to a whole pixel; the pen keeps its exact value, so
      // rounding errors do not add up along the line. At 2 pixels per unit, 3.3 is drawn at 3.5.
      float originX = snap(origin);
      q.min = {originX + g.box.x0 * bitmapToUnits, baseline + g.box.y0 * bitmapToUnits};
      q.max = {originX + g.box.x1 * bitmapToUnits, baseline + g.box.y1 * bitmapToUnits};
      q.uvMin = {static_cast<float>(g.x) / page.width, static_cast<float>(g.y) / page.height};
      q.uvMax = {static_cast<float>(g.x + g.width) / page.width, static_cast<float>(g.y + g.height) / page.height};
      q.page = g.page;
      q.color = styledColor(c, s.color);
      q.charIndex = j;
      out.glyphs.push_back(q);
    }
    // The characters the line broke at (a space or a line break) sit at its end.
    for (int j = b.end; j < b.next; ++j) out.caret[j] = {pen, line.top};
    if (b.next >= static_cast<int>(chars.size())) out.caret[chars.size()] = {pen, line.top};
    out.lines.push_back(line);
  }
  // A text that ends with a line break puts the end caret on the empty last line.
  if (!fit.breaks.empty() && fit.breaks.back().first == static_cast<int>(chars.size())) {
    const TextLine& last = out.lines.back();
    out.caret[chars.size()] = {last.x, last.top};
  }
  // Cut only here, since the end caret above may need a last line that truncation removes.
  out.lines.resize(lineCount);
  out.size = {maxWidth, blockHeight};
  return out;
}

// Shares measure and breakLines with layoutText but takes fontSize as it is: best fit plays no
// part.
glm::vec2 measureText(const std::vector<StyledChar>& chars, const TextSettings& s, FontSet& fonts, float wrapWidth) {
  if (!fonts.regular) return {0, 0};
  Metrics m = measure(chars, fonts);
  auto breaks = breakLines(chars, m, s.fontSize, wrapWidth);
  float w = 0;
  for (const Break& b : breaks) w = std::max(w, lineWidth(chars, m, b, s.fontSize));
  return {w, static_cast<float>(breaks.size()) * fonts.regular->lineHeight() * s.fontSize * s.lineSpacing};
}

}  // namespace bh::ui
