#include "platform/ui/rich_text.h"

#include <string>

#include "platform/ui/utf8.h"

namespace bh::ui {
namespace {

constexpr std::size_t kMaxTagLength = 32;

enum class TagKind { None, OpenColor, CloseColor, OpenBold, CloseBold };

struct Tag {
  TagKind kind = TagKind::None;
  Color color{};
  std::size_t length = 0;  // bytes including '<' and '>'
};

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

Tag readTag(std::string_view text, std::size_t pos) {
  Tag tag;
  std::size_t close = text.find('>', pos + 1);
  if (close == std::string_view::npos || close - pos + 1 > kMaxTagLength) return tag;
  std::string_view body = text.substr(pos + 1, close - pos - 1);
  if (body.find('<') != std::string_view::npos) return tag;
  tag.length = close - pos + 1;
  if (body == "/color") {
    tag.kind = TagKind::CloseColor;
  } else if (body == "b") {
    tag.kind = TagKind::OpenBold;
  } else if (body == "/b") {
    tag.kind = TagKind::CloseBold;
  } else if (body.starts_with("color=")) {
    std::string_view value = unquote(body.substr(6));
    auto c = value.starts_with("#") ? parseHexColor(value) : namedColor(value);
    if (c) {
      tag.kind = TagKind::OpenColor;
      tag.color = *c;
    }
  }
  return tag;
}

}  // namespace

std::vector<StyledChar> parseRichText(std::string_view text, bool richText) {
  std::vector<StyledChar> out;
  out.reserve(text.size());
  std::vector<Color> colors;
  int boldDepth = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (richText && text[pos] == '<') {
      Tag tag = readTag(text, pos);
      bool taken = true;
      switch (tag.kind) {
        case TagKind::OpenColor: colors.push_back(tag.color); break;
        case TagKind::CloseColor:
          if (colors.empty()) taken = false;
          else colors.pop_back();
          break;
        case TagKind::OpenBold: ++boldDepth; break;
        case TagKind::CloseBold:
          if (boldDepth == 0) taken = false;
          else --boldDepth;
          break;
        case TagKind::None: taken = false; break;
      }
      if (taken) {
        pos += tag.length;
        continue;
      }
    }
    StyledChar c;
    c.codepoint = decodeUtf8(text, pos);
    c.hasColor = !colors.empty();
    if (c.hasColor) c.color = colors.back();
    c.bold = boldDepth > 0;
    out.push_back(c);
  }
  return out;
}

std::vector<ColorRun> colorRuns(const std::vector<StyledChar>& chars) {
  std::vector<ColorRun> runs;
  for (const StyledChar& c : chars) {
    bool same = !runs.empty() && runs.back().hasColor == c.hasColor && runs.back().bold == c.bold &&
                (!c.hasColor || runs.back().color == c.color);
    if (!same) runs.push_back(ColorRun{{}, c.hasColor, c.color, c.bold});
    runs.back().text.push_back(c.codepoint);
  }
  return runs;
}

std::string escapeRichText(std::string_view text) {
  // A zero-width space after '<' keeps the text as it looks but opens no
  // tag; layout draws nothing for it.
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    out.push_back(ch);
    if (ch == '<') out += "\xE2\x80\x8B";
  }
  return out;
}

}  // namespace bh::ui
