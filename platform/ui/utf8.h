#pragma once
// UTF-8 decoding and encoding for text widgets and input fields. Malformed
// bytes decode to U+FFFD one byte at a time, so any input is safe to show.
#include <cstddef>
#include <string>
#include <string_view>

namespace bh::ui {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `pos` and advances `pos` past it.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

std::u32string toUtf32(std::string_view text);
void appendUtf8(std::string& out, char32_t codepoint);
std::string toUtf8(std::u32string_view text);

// Number of code points (what a character limit counts).
std::size_t utf8Length(std::string_view text);

// The longest prefix of `text` of at most `maxBytes` bytes that ends on a
// code point's boundary (for byte limits such as the service's names).
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace bh::ui
