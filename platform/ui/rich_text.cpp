/*
 * Turns marked-up text into characters that each carry their colour and weight. parseRichText()
 * works in two passes: the first finds tags with readTag() and pairs openings with closings, the
 * second walks the text, applies paired tags and emits the rest as characters. Pairing has to be
 * finished first, because an opening tag's effect depends on a closing tag further on. colorRuns()
 * groups the result, and escapeRichText() prepares text so that no tag is recognised in it.
 */
#include "platform/ui/rich_text.h"

#include <string>

#include "platform/ui/utf8.h"

namespace bh::ui {
namespace {

// Counts both brackets; a longer candidate is treated as text.
constexpr std::size_t kMaxTagLength = 32;

enum class TagKind { None, OpenColor, CloseColor, OpenBold, CloseBold };

struct Tag {
  TagKind kind = TagKind::None;
  Color color{};
  std::size_t length = 0;  // bytes including '<' and '>'
};

std::string_view unquote(std::string_view v) {
  // The size check keeps a lone quote mark from serving as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// Expects a '<' at pos. Kind None means plain text, whatever length says.
Tag readTag(std::string_view text, std::size_t pos) {
  Tag tag;
  std::size_t close = text.find('>', pos + 1);
  if (close == std::string_view::npos || close - pos + 1 > kMaxTagLength) return tag;
  std::string_view body = text.substr(pos + 1, close - pos - 1);
  // In "a < <b>" the first '<' would otherwise swallow the real tag; rejecting it lets the search
  // go on to the second.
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
    // An unknown colour leaves the kind at None, so the tag is shown as written.
    if (c) {
      tag.kind = TagKind::OpenColor;
      tag.color = *c;
    }
  }
  return tag;
}

}  // namespace

std::vector<StyledChar> parseRichText(std::string_view text, bool richText) {
  // First the tags, each paired with its closing tag; a tag without a
  // partner is text.
  struct Found {
    std::size_t pos;
    Tag tag;
    bool paired = false;
  };
  std::vector<Found> tags;
  if (richText) {
    // Indices into tags, since pointers would dangle when the vector grows.
    std::vector<std::size_t> openColors, openBolds;
    for (std::size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos + 1)) {
      Tag tag = readTag(text, pos);
      if (tag.kind == TagKind::None) continue;
      tags.push_back({pos, tag});
      // A closing tag takes the nearest unmatched opening of its kind. In "<b>a<b>c</b>" the
      // second opening is paired, so the first stays visible and only c is bold.
      auto pair = [&](std::vector<std::size_t>& open) {
        if (open.empty()) return;
        tags[open.back()].paired = true;
        tags.back().paired = true;
        open.pop_back();
      };
      switch (tag.kind) {
        case TagKind::OpenColor: openColors.push_back(tags.size() - 1); break;
        case TagKind::OpenBold: openBolds.push_back(tags.size() - 1); break;
        case TagKind::CloseColor: pair(openColors); break;
        case TagKind::CloseBold: pair(openBolds); break;
        case TagKind::None: break;
      }
      // Leaves pos on the '>', and the loop's own + 1 resumes after it.
      pos += tag.length - 1;
    }
  }

  std::vector<StyledChar> out;
  out.reserve(text.size());
  std::vector<Color> colors;
  int boldDepth = 0;
  std::size_t next = 0;  // next tag to reach
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (next < tags.size() && tags[next].pos == pos) {
      // Advances past unpaired tags too; their '<' then falls through to be decoded as a
      // character.
      const Found& f = tags[next++];
      if (f.paired) {
        switch (f.tag.kind) {
          case TagKind::OpenColor: colors.push_back(f.tag.color); break;
          // The stack cannot be empty here: a paired closing has its paired opening earlier in the
          // text.
          case TagKind::CloseColor: colors.pop_back(); break;
          case TagKind::OpenBold: ++boldDepth; break;
          case TagKind::CloseBold: --boldDepth; break;
          case TagKind::None: break;
        }
        pos += f.tag.length;
        continue;
      }
    }
    StyledChar c;
    // Also moves pos forward, which the loop relies on to end.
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
    // Colours are compared only when set, so uncoloured characters join whatever their colour
    // field holds.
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
    // "<b>" then has a body that starts with the inserted character, which matches no tag name.
    if (ch == '<') out += "\xE2\x80\x8B";
  }
  return out;
}

}  // namespace bh::ui
