/*
 * Keeps the state that images and texts are drawn from and turns it into local quads when populate
 * is called. An image hands its settings straight to imageQuads, while a text goes through two
 * cached steps: parsed characters, then a layout for one box size and pixel density. Text setters
 * mark what they outdate, and layoutFor rebuilds it on the next call, whether that comes from
 * drawing or from a caret query.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace bh::ui {

void Graphic::onCreate() {
  if (!getComponent<RectTransform>()) rectOf(gameObject());
}

RectTransform& Graphic::rectTransform() const { return rectOf(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().getComponentInParent<Canvas>(true); }

// ---- Image -----------------------------------------------------------------

void Image::setFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

void Image::populate(std::vector<LocalQuad>& out, const Rect& rect, PopulateContext&) {
  ImageShape shape{sprite(), type_, fillMethod_, fillFromEnd_, fillAmount_, preserveAspect_};
  imageQuads(shape, rect, color(), out);
}

// ---- Text ------------------------------------------------------------------

Text::Text() {
  setRaycastTarget(false);
  settings_.fontSize = 14;
}

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  charsValid_ = false;
  dirty();
}
void Text::setFontSize(float size) {
  // populate divides by the font size, so zero and negative sizes become 1.
  settings_.fontSize = size > 0 ? size : 1;
  dirty();
}
void Text::setFontStyle(FontStyle s) {
  style_ = s;
  // Bold is written into the parsed characters, so a style change needs a new parse, not just a
  // new layout.
  charsValid_ = false;
  dirty();
}
void Text::setAlignment(TextAnchor a) {
  settings_.alignment = a;
  dirty();
}
void Text::setLineSpacing(float s) {
  settings_.lineSpacing = s;
  dirty();
}
void Text::setHorizontalOverflow(HorizontalOverflow o) {
  settings_.horizontalOverflow = o;
  dirty();
}
void Text::setVerticalOverflow(VerticalOverflow o) {
  settings_.verticalOverflow = o;
  dirty();
}
void Text::setRichText(bool on) {
  richText_ = on;
  charsValid_ = false;
  dirty();
}
void Text::setBestFit(bool on, float minSize, float maxSize) {
  settings_.bestFit = on;
  settings_.bestFitMin = minSize;
  settings_.bestFitMax = maxSize;
  dirty();
}
// Applied after layout, in populate and caretLine, so moving the text sideways keeps the cached
// layout.
void Text::setHorizontalShift(float shift) { shift_ = shift; }

const TextLayout& Text::layoutFor(const Rect& rect, float ppu) {
  if (!charsValid_) {
    chars_ = parseRichText(text_, richText_);
    if (style_ == FontStyle::Bold) {
      for (auto& c : chars_) c.bold = true;
    }
    charsValid_ = true;
    // Glyphs refer to characters by index, so a layout must not outlive the characters it was made
    // from.
    cacheValid_ = false;
  }
  glm::vec2 box = rect.size();
  // Only the size is compared: a box that merely moves keeps its layout, and lastRect_ below still
  // takes the new position.
  if (!cacheValid_ || box != cacheBox_ || ppu != cachePpu_) {
    TextSettings s = settings_;
    s.color = color();
    s.pixelsPerUnit = ppu;
    layout_ = layoutText(chars_, s, box, UiSystem::of(context()).fonts());
    cacheBox_ = box;
    cachePpu_ = ppu;
    cacheColor_ = color();
    cacheValid_ = true;
  } else if (color() != cacheColor_) {
    // A new colour (a fade) needs no new layout: only the glyphs' colours.
    Color c = color();
    for (LaidGlyph& g : layout_.glyphs) {
      g.color = styledColor(chars_[static_cast<std::size_t>(g.charIndex)], c);
    }
    cacheColor_ = c;
  }
  lastRect_ = rect;
  lastPpu_ = ppu;
  return layout_;
}

const TextLayout& Text::layout() {
  Rect r = rectTransform().rect();
  // Reuses the density of the last valid layout, so a query between draws doesn't force a new one.
  return layoutFor(r, cacheValid_ ? lastPpu_ : 1);
}

glm::vec2 Text::preferredSize() {
  if (!charsValid_) layout();
  TextSettings s = settings_;
  return measureText(chars_, s, UiSystem::of(context()).fonts(),
                     settings_.horizontalOverflow == HorizontalOverflow::Wrap ? rectTransform().rect().size().x : 0);
}

std::pair<glm::vec2, glm::vec2> Text::caretLine(int index) {
  const TextLayout& l = layout();
  Rect r = lastRect_;
  if (l.caret.empty()) return {{r.min.x, r.max.y - settings_.fontSize}, {r.min.x, r.max.y}};
  index = std::clamp(index, 0, static_cast<int>(l.caret.size()) - 1);
  glm::vec2 c = l.caret[static_cast<std::size_t>(index)];
  float x = r.min.x + c.x + shift_;
  // Caret offsets run down from the top of the box: with the top at 20, c.y 0 and a line height of
  // 16, the caret spans 4 to 20.
  return {{x, r.max.y - c.y - l.lineHeight}, {x, r.max.y - c.y}};
}

void Text::populate(std::vector<LocalQuad>& out, const Rect& rect, PopulateContext& ctx) {
  if (text_.empty()) return;
  float ppu = ctx.pixelsPerUnit;
  // With font size 14 and density 1.5 the wanted size is 21; a bucket of 28 would make the density
  // 28 / 14 = 2.
  if (!ctx.exactPixels) ppu = static_cast<float>(glyphBucket(settings_.fontSize * ppu)) / settings_.fontSize;
  const TextLayout& l = layoutFor(rect, ppu);
  // A copy is shifted, so lastRect_ stays unshifted and caretLine can add shift_ itself.
  Rect shifted = rect;
  shifted.min.x += shift_;
  shifted.max.x += shift_;
  GlyphCache& cache = ctx.ui.glyphCache();
  textQuads(l, shifted, [&cache](int page) { return cache.pageTexture(page); }, out);
}

}  // namespace bh::ui
