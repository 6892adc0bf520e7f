#pragma once
// A text label: DejaVu Sans (or Bold), size in canvas units, nine
// alignments, wrapping, line spacing, best fit and rich-text colours. Not a
// pointer target unless asked.
#include <optional>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace bh::ui {

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void setText(std::string text);
  float fontSize() const { return settings_.fontSize; }
  void setFontSize(float size);
  FontStyle fontStyle() const { return style_; }
  void setFontStyle(FontStyle s);
  TextAnchor alignment() const { return settings_.alignment; }
  void setAlignment(TextAnchor a);
  float lineSpacing() const { return settings_.lineSpacing; }
  void setLineSpacing(float s);
  HorizontalOverflow horizontalOverflow() const { return settings_.horizontalOverflow; }
  void setHorizontalOverflow(HorizontalOverflow o);
  VerticalOverflow verticalOverflow() const { return settings_.verticalOverflow; }
  void setVerticalOverflow(VerticalOverflow o);
  bool richText() const { return richText_; }
  void setRichText(bool on);
  bool bestFit() const { return settings_.bestFit; }
  void setBestFit(bool on, float minSize = 10, float maxSize = 40);
  // Moves the drawn text sideways (input fields keep the caret in view).
  void setHorizontalShift(float shift);
  float horizontalShift() const { return shift_; }

  // The layout as drawn last (or computed now for the current rectangle).
  const TextLayout& layout();
  // Width and height the text needs unwrapped (or wrapped at the own width).
  glm::vec2 preferredSize();
  // The caret before character `index` (code points of the shown text), in
  // the own rectangle's space: bottom and top of the line.
  std::pair<glm::vec2, glm::vec2> caretLine(int index);

  void populate(std::vector<LocalQuad>& out, const Rect& rect, PopulateContext& ctx) override;

 private:
  const TextLayout& layoutFor(const Rect& rect, float pixelsPerUnit);
  void dirty() { cacheValid_ = false; }

  std::string text_;
  TextSettings settings_;
  FontStyle style_ = FontStyle::Normal;
  bool richText_ = true;
  float shift_ = 0;
  // Layout cache.
  bool cacheValid_ = false;
  glm::vec2 cacheBox_{0, 0};
  float cachePpu_ = 0;
  Color cacheColor_{0, 0, 0, 0};
  std::vector<StyledChar> chars_;
  bool charsValid_ = false;
  TextLayout layout_;
  Rect lastRect_;
  float lastPpu_ = 1;
};

}  // namespace bh::ui
