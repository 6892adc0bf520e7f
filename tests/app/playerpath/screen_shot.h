#pragma once
// A screenshot as 8-bit RGB rows, and the checks a test makes on it: the
// colour of a region, how much of a region is near a colour, how much two
// shots differ there, and how wide the lettering of a text line is.
#include <cstdint>
#include <string>
#include <vector>

namespace bh::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Box {
  int x = 0, y = 0, w = 0, h = 0;  // pixels, from the top left
};

// Anything within `tolerance` on each channel counts as `colour`.
struct Near {
  Rgb colour;
  int tolerance = 30;
  bool matches(Rgb c) const;
};

class ScreenShot {
 public:
  ScreenShot() = default;
  ScreenShot(int width, int height, std::vector<std::uint8_t> rgb);

  bool empty() const { return pixels_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const;
  ScreenShot crop(Box box) const;
  bool writePng(const std::string& path) const;

  Rgb average(Box box) const;
  // The share (0..1) of the box's pixels that match.
  double share(Box box, const Near& colour) const;
  // The share of the box's pixels that differ from `other` by more than
  // `threshold` on some channel.
  double changed(const ScreenShot& other, Box box, int threshold = 40) const;
  // The horizontal extent of the pixels in `box` brighter than `minLuma`
  // (a light text on a dark panel): 0 when there are none.
  int inkWidth(Box box, int minLuma = 150) const;
  // Of the pixels brighter than `minLuma` in either shot, the share that is
  // bright in only one: how much a light lettering changed (0 for the same
  // text, whatever moves behind it in darker colours).
  double inkChanged(const ScreenShot& other, Box box, int minLuma = 220) const;
  // The left edge of that extent, -1 when there is none.
  int inkLeft(Box box, int minLuma = 150) const;

 private:
  Box clamp(Box b) const;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

std::string describe(Rgb c);

}  // namespace bh::test
