/*
 * Checks how rich text is laid out in a box: where lines and carets fall, how text wraps,
 * overflows or shrinks, and how finely glyphs are baked. Text goes through parseRichText into
 * layoutText with the fixture's fonts and glyph cache. Many expected places are computed from
 * widths and line heights of the same font, not written as fixed numbers.
 */
#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace bh::ui {
namespace {

class TextLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    regular = FontFace::loadFile(kDefaultFontPath, &error);
    ASSERT_TRUE(regular) << error;
    bold = FontFace::loadFile(kDefaultBoldFontPath, &error);
    ASSERT_TRUE(bold) << error;
    fonts = FontSet{regular.get(), bold.get(), &cache};
  }

  TextLayout layout(std::string_view text, TextSettings s, glm::vec2 box) {
    return layoutText(parseRichText(text), s, box, fonts);
  }
  float width(std::string_view text, float size) {
    TextSettings s;
    s.fontSize = size;
    return measureText(parseRichText(text), s, fonts).x;
  }
  // Takes first and end as a half-open range into the text, which suits only text without tags: a
  // layout counts characters after the tags are removed.
  std::string lineText(std::string_view text, const TextLine& line) {
    return std::string(text.substr(line.first, line.end - line.first));
  }

  // The font set is given plain pointers to the faces and the cache, so these are declared before
  // it and outlive it; members are destroyed in reverse order.
  std::unique_ptr<FontFace> regular, bold;
  GlyphCache cache;
  FontSet fonts;
};

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheBlockInTheBox) {
  const glm::vec2 box{300, 120};
  TextSettings s;
  s.fontSize = 20;
  const float w = width("Hi", 20);
  // lineHeight is for font size 1, hence the factor 20. Tops count downwards from the upper edge
  // of the box, so the lower anchors expect 120 - h.
  const float h = regular->lineHeight() * 20;
  struct Expect { TextAnchor anchor; float x, top; };
  const Expect cases[] = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::UpperCenter, (box.x - w) / 2, 0},
      {TextAnchor::UpperRight, box.x - w, 0},
      {TextAnchor::MiddleLeft, 0, (box.y - h) / 2},
      {TextAnchor::MiddleCenter, (box.x - w) / 2, (box.y - h) / 2},
      {TextAnchor::MiddleRight, box.x - w, (box.y - h) / 2},
      {TextAnchor::LowerLeft, 0, box.y - h},
      {TextAnchor::LowerCenter, (box.x - w) / 2, box.y - h},
      {TextAnchor::LowerRight, box.x - w, box.y - h},
  };
  for (const Expect& e : cases) {
    s.alignment = e.anchor;
    TextLayout t = layout("Hi", s, box);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_NEAR(t.lines[0].x, e.x, 1e-3) << static_cast<int>(e.anchor);
    EXPECT_NEAR(t.lines[0].top, e.top, 1e-3) << static_cast<int>(e.anchor);
    // The glyphs lie inside the line's horizontal span (within a pixel of snapping).
    for (const LaidGlyph& g : t.glyphs) {
      EXPECT_GE(g.min.x, e.x - 1.5f);
      EXPECT_LE(g.max.x, e.x + w + 1.5f);
    }
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndCutsWordsLongerThanALine) {
  TextSettings s;
  s.fontSize = 20;
  const std::string text = "hello world foo";
  float fitsTwo = width("hello world", 20) + 1;
  TextLayout t = layout(text, s, {fitsTwo, 500});
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(lineText(text, t.lines[0]), "hello world");
  // The space at the break belongs to neither line: the first covers characters 0 to 10 and the
  // second 12 to 14.
  EXPECT_EQ(lineText(text, t.lines[1]), "foo");

  const std::string word = "abcdefghijklmnop";
  TextLayout cut = layout(word, s, {width("abcde", 20) + 0.5f, 500});
  ASSERT_GE(cut.lines.size(), 3u);
  std::string joined;
  for (const auto& line : cut.lines) {
    EXPECT_LE(line.width, width("abcde", 20) + 0.5f);
    joined += lineText(word, line);
  }
  EXPECT_EQ(joined, word);

  s.horizontalOverflow = HorizontalOverflow::Overflow;
  EXPECT_EQ(layout(text, s, {10, 500}).lines.size(), 1u);
}

TEST_F(TextLayoutTest, LineBreaksStartNewLinesAndMoveTheCaret) {
  TextSettings s;
  s.fontSize = 16;
  TextLayout t = layout("ab\ncd\n", s, {400, 400});
  ASSERT_EQ(t.lines.size(), 3u);
  // Characters 0 to 2 are a, b and the break, so the second line starts at 3. The final break
  // opens a third line with nothing on it.
  EXPECT_EQ(t.lines[1].first, 3);
  EXPECT_NEAR(t.lines[1].top - t.lines[0].top, t.lineHeight, 1e-4);
  // The end caret sits at the start of the empty last line.
  EXPECT_NEAR(t.caret.back().x, 0, 1e-4);
  EXPECT_NEAR(t.caret.back().y, t.lines[2].top, 1e-4);
  // Caret positions on a line increase from character to character.
  EXPECT_LT(t.caret[3].x, t.caret[4].x);
  EXPECT_LT(t.caret[4].x, t.caret[5].x);
}

TEST_F(TextLayoutTest, KerningPullsPairsTogether) {
  float pair = width("AV", 40);
  float apart = width("A", 40) + width("V", 40);
  EXPECT_LT(pair, apart - 1.0f);
  TextSettings s;
  s.fontSize = 40;
  TextLayout t = layout("AV", s, {400, 100});
  ASSERT_EQ(t.glyphs.size(), 2u);
  // The caret before V moves left with the kerned pair, so it does not stand at the full width of
  // A.
  EXPECT_LT(t.caret[1].x, width("A", 40) - 1.0f);
}

TEST_F(TextLayoutTest, TruncateDropsLinesThatDoNotFit) {
  TextSettings s;
  s.fontSize = 10;
  float lh = regular->lineHeight() * 10;
  s.verticalOverflow = VerticalOverflow::Truncate;
  // The box is 2.5 lines high: two lines fit, while a third would need 3 and is dropped whole,
  // together with its glyph.
  TextLayout cut = layout("1\n2\n3\n4\n5", s, {100, lh * 2.5f});
  EXPECT_EQ(cut.lines.size(), 2u);
  EXPECT_EQ(cut.glyphs.size(), 2u);
  s.verticalOverflow = VerticalOverflow::Overflow;
  TextLayout all = layout("1\n2\n3\n4\n5", s, {100, lh * 2.5f});
  EXPECT_EQ(all.lines.size(), 5u);
  EXPECT_EQ(all.glyphs.size(), 5u);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextSettings s;
  s.bestFit = true;
  s.bestFitMin = 6;
  s.bestFitMax = 200;
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const glm::vec2 box{220, 90};
  TextLayout t = layout(text, s, box);
  EXPECT_GT(t.fontSize, 6);
  EXPECT_LT(t.fontSize, 200);
  auto fits = [&](float size) {
    TextSettings f;
    f.fontSize = size;
    TextLayout l = layout(text, f, box);
    return l.size.y <= box.y + 1e-3f && l.size.x <= box.x + 1e-3f;
  };
  // Laying the text out again at fixed sizes brackets the result: the chosen size fits and one
  // unit more does not.
  EXPECT_TRUE(fits(t.fontSize));
  EXPECT_FALSE(fits(t.fontSize + 1));
}

TEST_F(TextLayoutTest, RichTextColoursTheGlyphsAndKeepsTheWidgetAlpha) {
  TextSettings s;
  s.fontSize = 20;
  s.color = Color{0.2f, 0.3f, 0.4f, 0.5f};
  TextLayout t = layout("<color=#FF0000FF>ab</color>cd", s, {400, 100});
  ASSERT_EQ(t.glyphs.size(), 4u);
  EXPECT_EQ(t.glyphs[0].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(t.glyphs[1].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(t.glyphs[2].color, s.color);
  // The index counts the text without its tags: in abcd, d is 3.
  EXPECT_EQ(t.glyphs[3].charIndex, 3);
}

TEST_F(TextLayoutTest, LargeTextIsBakedAtItsOwnResolution) {
  // The ammo counter: 300 units at 1 and at 1.5 pixels per unit. Each
  // screen pixel of a glyph must be backed by at least one atlas texel,
  // and the glyph keeps the font's proportions.
  for (float ppu : {1.0f, 1.5f}) {
    TextSettings s;
    s.fontSize = 300;
    s.pixelsPerUnit = ppu;
    TextLayout t = layout("0", s, {600, 600});
    ASSERT_EQ(t.glyphs.size(), 1u);
    const LaidGlyph& g = t.glyphs[0];
    const AtlasPage& page = cache.pages()[g.page];
    // UVs are fractions of the page, so their span times the page height is in texels. At 1.5
    // pixels per unit a digit about 225 units tall covers some 337 pixels and needs about as many
    // texels or more.
    float texelsHigh = (g.uvMax.y - g.uvMin.y) * page.height;
    float pixelsHigh = (g.max.y - g.min.y) * ppu;
    EXPECT_GE(texelsHigh, pixelsHigh * 0.999f) << ppu;
    EXPECT_NEAR(pixelsHigh / ppu, 300 * 0.75f, 300 * 0.06f);  // a digit is about 3/4 em tall
  }
  // These sizes round up so that the texels cover the glyph: 33 gives 38 and 300 gives 304. A size
  // of 1 is raised to 8, and 2000 gets the largest bucket.
  EXPECT_EQ(glyphBucket(300), 304);
  EXPECT_EQ(glyphBucket(450), 512);
  EXPECT_EQ(glyphBucket(2000), kMaxGlyphBucket);
  EXPECT_EQ(glyphBucket(1), 8);
  EXPECT_EQ(glyphBucket(20.5f), 21);  // small text at its own size
  EXPECT_EQ(glyphBucket(33), 38);
}

TEST_F(TextLayoutTest, MissingFontFileIsAClearError) {
  std::string error;
  // The message has to name the path, so that a wrong font location can be found from it.
  EXPECT_EQ(FontFace::loadFile("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_EQ(FontFace::fromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace bh::ui
