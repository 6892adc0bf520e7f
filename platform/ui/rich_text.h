#pragma once
// Rich-text markup of text widgets: <color=#RRGGBBAA>, <color=#RRGGBB> and
// a few colour names, closed by </color>, nested; <b>...</b> for the bold
// face. Only tags with a partner take effect: a tag that is not one of
// these, an opening tag never closed and a closing tag with nothing open
// are shown as written. So markup typed into one chat message cannot colour
// (or hide) the lines after it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/color.h"

namespace bh::ui {

struct StyledChar {
  char32_t codepoint = 0;
  bool hasColor = false;  // false: the widget's own colour
  Color color{1, 1, 1, 1};
  bool bold = false;
};

// The colour a character is drawn in on a widget of colour `base`: a tag's
// colour with its alpha times the widget's (so fades still work), else the
// widget's own.
inline Color styledColor(const StyledChar& c, Color base) {
  return c.hasColor ? Color(c.color.r, c.color.g, c.color.b, c.color.a * base.a) : base;
}

// With `richText` false the text is taken literally (input fields, names).
std::vector<StyledChar> parseRichText(std::string_view text, bool richText = true);

// A run of characters with one colour: what a test or a consumer that does
// not lay text out wants to see.
struct ColorRun {
  std::u32string text;
  bool hasColor = false;
  Color color{1, 1, 1, 1};
  bool bold = false;
};
std::vector<ColorRun> colorRuns(const std::vector<StyledChar>& chars);

// Text with every '<' made harmless, so user-typed markup shows as typed.
std::string escapeRichText(std::string_view text);

}  // namespace bh::ui
