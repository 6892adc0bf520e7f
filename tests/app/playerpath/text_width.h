#pragma once
// How wide the game's interface font sets a line, in pixels: what a line of
// lettering on the screen must measure when it says what the test expects.
#include <string>

namespace bh::test {

// The advance width of `text` in DejaVu Sans (bold when asked) at
// `pixelsPerEm`; 0 when the font cannot be read.
float textWidth(const std::string& text, float pixelsPerEm, bool bold = false);

}  // namespace bh::test
