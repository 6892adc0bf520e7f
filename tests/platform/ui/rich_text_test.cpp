/*
 * Checks that rich text markup becomes coloured and bold runs, that anything not forming a
 * complete, known tag stays visible as text, and that the UTF-8 conversions handle malformed
 * input. Markup goes through parseRichText, which yields one entry per character with its style,
 * and colorRuns then groups neighbours into runs. Most tests compare those runs through a helper;
 * the literal and escaping tests look at the characters directly.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include "platform/ui/utf8.h"

namespace bh::ui {
namespace {

struct Run {
  std::string text;
  std::optional<Color> color;  // none: the widget's own colour
  bool bold = false;
};

// Replaces the hasColor flag with an optional, so a run without a colour of its own cannot be
// confused with one that sets a colour explicitly.
std::vector<Run> runsOf(std::string_view markup) {
  std::vector<Run> out;
  for (const ColorRun& r : colorRuns(parseRichText(markup))) {
    out.push_back({toUtf8(r.text), r.hasColor ? std::optional<Color>(r.color) : std::nullopt, r.bold});
  }
  return out;
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
// Hex B4 is 180, so this equals the #00B4FFFF used in the chat markup.
const Color kChatBlue{0, 180 / 255.0f, 1, 1};

struct Case {
  const char* name;
  const char* markup;
  std::vector<Run> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RichTextRuns : public testing::TestWithParam<Case> {};

TEST_P(RichTextRuns, SplitsIntoColourRuns) {
  const Case& c = GetParam();
  auto runs = runsOf(c.markup);
  // Must stop the test on a mismatch, because the loop indexes both lists by the same i.
  ASSERT_EQ(runs.size(), c.expected.size()) << c.markup;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.expected[i].text) << c.markup << " run " << i;
    // Also has to be fatal: the colour comparison dereferences both optionals after testing only
    // one.
    ASSERT_EQ(runs[i].color.has_value(), c.expected[i].color.has_value()) << c.markup << " run " << i;
    if (runs[i].color) {
      for (int k = 0; k < 4; ++k) EXPECT_NEAR((*runs[i].color)[k], (*c.expected[i].color)[k], 1e-6f);
    }
    EXPECT_EQ(runs[i].bold, c.expected[i].bold) << c.markup << " run " << i;
  }
}

// A tag takes effect only when its closing tag exists; otherwise it is kept as ordinary characters
// and joins the surrounding run. A closing tag pairs with the nearest open one, so in
// only_the_closed_one_counts the green tag is closed and the red one before it becomes text. Six
// hex digits mean full opacity, while eight carry alpha, as 80 gives 128 / 255.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextRuns,
    testing::Values(
        Case{"plain", "no tags here", {{"no tags here", {}}}},
        Case{"chat_line", "<color=#00B4FFFF>Bob: </color>hi\n", {{"Bob: ", kChatBlue}, {"hi\n", {}}}},
        Case{"six_digits_is_opaque", "<color=#FF0000>x</color>", {{"x", kRed}}},
        Case{"alpha_kept", "<color=#FF000080>x</color>", {{"x", Color{1, 0, 0, 128 / 255.0f}}}},
        Case{"lower_case_hex", "<color=#00ff00ff>g</color>", {{"g", kGreen}}},
        Case{"nested_restores_outer",
             "<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
             {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", {}}}},
        Case{"unclosed_is_text", "x<color=#FF0000>abc", {{"x<color=#FF0000>abc", {}}}},
        Case{"only_the_closed_one_counts", "<color=#FF0000>a<color=#00FF00>b</color>c",
             {{"<color=#FF0000>a", {}}, {"b", kGreen}, {"c", {}}}},
        Case{"bold_unclosed_is_text", "<b>x", {{"<b>x", {}}}},
        Case{"stray_close_is_text", "a</color>b", {{"a</color>b", {}}}},
        Case{"bad_hex_is_text", "<color=#GG0000>x", {{"<color=#GG0000>x", {}}}},
        Case{"short_hex_is_text", "<color=#FFF>x", {{"<color=#FFF>x", {}}}},
        Case{"named_colour", "<color=red>x</color>y", {{"x", kRed}, {"y", {}}}},
        Case{"quoted_value", "<color=\"#00FF00\">x</color>", {{"x", kGreen}}},
        Case{"unknown_tag_is_text", "<size=20>x", {{"<size=20>x", {}}}},
        Case{"lone_less_than", "a < b > c", {{"a < b > c", {}}}},
        Case{"bold", "<b>x</b>y", {{"x", {}, true}, {"y", {}}}},
        Case{"bold_in_colour", "<color=#FF0000><b>x</b>y</color>", {{"x", kRed, true}, {"y", kRed}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RichText, ChatWindowLinesKeepNamesBlueAndMessagesPlain) {
  std::string chat = "<color=#00B4FFFF>ann: </color>hello\n<color=#00B4FFFF>bo: </color>hi there\n";
  auto runs = runsOf(chat);
  // Two lines give two runs each, name and message; the newline belongs to the message's run.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "ann: ");
  EXPECT_EQ(runs[1].text, "hello\n");
  EXPECT_FALSE(runs[1].color.has_value());
  EXPECT_EQ(runs[2].text, "bo: ");
  EXPECT_TRUE(runs[2].color.has_value());
  EXPECT_EQ(runs[3].text, "hi there\n");
}

TEST(RichText, MarkupInOneChatMessageStaysInThatMessage) {
  // A player sends an opening tag that would hide everything after it.
  std::string chat = "<color=#00B4FFFF>eve: </color><color=#00000000>gotcha\n<color=#00B4FFFF>ann: </color>hello\n";
  // The first closing tag ends the name "eve: ". The transparent tag is still open when the next
  // name's tag begins, and that inner tag takes the only closing tag left, so the transparent one
  // is shown as text and hides nothing.
  auto runs = runsOf(chat);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[1].text, "<color=#00000000>gotcha\n");
  EXPECT_FALSE(runs[1].color.has_value());
  EXPECT_EQ(runs[2].text, "ann: ");
  EXPECT_EQ(*runs[2].color, kChatBlue);
  EXPECT_EQ(runs[3].text, "hello\n");
  EXPECT_FALSE(runs[3].color.has_value());
}

TEST(RichText, LiteralModeIgnoresTags) {
  auto chars = parseRichText("<color=#FF0000>x</color>", false);
  // The markup is pure ASCII, so its byte count equals the number of characters expected.
  EXPECT_EQ(chars.size(), std::string_view("<color=#FF0000>x</color>").size());
  for (const auto& c : chars) EXPECT_FALSE(c.hasColor);
}

TEST(RichText, EscapedTextShowsItsTagsAsTyped) {
  std::string typed = "<color=#00000000>hidden</color>";
  auto chars = parseRichText(escapeRichText(typed));
  std::u32string shown;
  for (const auto& c : chars) {
    EXPECT_FALSE(c.hasColor);
    // U+200B is the zero-width space, which has no visible width; it is left out so that the
    // comparison covers what a reader would see.
    if (c.codepoint != 0x200B) shown.push_back(c.codepoint);
  }
  EXPECT_EQ(toUtf8(shown), typed);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  EXPECT_EQ(toUtf32("h\xC3\xA9"), U"h\u00E9");
  EXPECT_EQ(toUtf32("\xE2\x82\xAC"), U"\u20AC");
  // The literal is split because a hex escape would otherwise take the following b as another
  // digit.
  EXPECT_EQ(toUtf32("a\xFF" "b"), U"a\uFFFD" "b");
  // Each bad byte here yields its own U+FFFD, so two stray bytes give two replacements, not one
  // for the whole sequence.
  EXPECT_EQ(toUtf32("\xE2\x82"), U"\uFFFD\uFFFD");        // truncated
  EXPECT_EQ(toUtf32("\xC0\xAF"), U"\uFFFD\uFFFD");        // overlong
  EXPECT_EQ(toUtf8(U"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
  // The length counts code points: six bytes, of which two form a single character, make 5.
  EXPECT_EQ(utf8Length("h\xC3\xA9llo"), 5u);
}

}  // namespace
}  // namespace bh::ui
