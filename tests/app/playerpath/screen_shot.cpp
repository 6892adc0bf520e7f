/*
 * Answers pixel questions about a screenshot held as tightly packed RGB bytes, three per pixel,
 * rows from the top. The region checks first clamp their box to the image and then walk its pixels
 * through at(), so a box hanging over the edge is measured on its visible part. A region with no
 * pixels gives zero or black, not an error. The checks on lettering reduce a colour to its
 * brightness and treat pixels at or above a limit as ink.
 */
#include "tests/app/playerpath/screen_shot.h"

#include <algorithm>
#include <cstdlib>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace bh::test {

bool Near::matches(Rgb c) const {
  return std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
         std::abs(c.b - colour.b) <= tolerance;
}

ScreenShot::ScreenShot(int width, int height, std::vector<std::uint8_t> rgb)
    : width_(width), height_(height), pixels_(std::move(rgb)) {
  // A buffer of the wrong size becomes an empty 0 x 0 shot, so no later index can run past the
  // bytes.
  if (static_cast<long>(pixels_.size()) != static_cast<long>(width) * height * 3) {
    pixels_.clear();
    width_ = height_ = 0;
  }
}

Rgb ScreenShot::at(int x, int y) const {
  // Outside the image reads as black; the comparisons rely on this when the other shot is smaller.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

Box ScreenShot::clamp(Box b) const {
  // Both corners are clamped, then the size is taken anew: in a 1280 wide shot x 1270, w 20
  // becomes x 1270, w 10.
  const int x0 = std::clamp(b.x, 0, width_), y0 = std::clamp(b.y, 0, height_);
  const int x1 = std::clamp(b.x + b.w, 0, width_), y1 = std::clamp(b.y + b.h, 0, height_);
  return {x0, y0, x1 - x0, y1 - y0};
}

ScreenShot ScreenShot::crop(Box box) const {
  box = clamp(box);
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(box.w) * box.h * 3);
  for (int y = box.y; y < box.y + box.h; ++y) {
    const auto* row = &pixels_[(static_cast<std::size_t>(y) * width_ + box.x) * 3];
    out.insert(out.end(), row, row + static_cast<std::size_t>(box.w) * 3);
  }
  return ScreenShot(box.w, box.h, std::move(out));
}

bool ScreenShot::writePng(const std::string& path) const {
  if (empty()) return false;
  return stbi_write_png(path.c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
}

Rgb ScreenShot::average(Box box) const {
  box = clamp(box);
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) {
      Rgb c = at(x, y);
      r += c.r, g += c.g, b += c.b, ++n;
    }
  if (n == 0) return {};
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

double ScreenShot::share(Box box, const Near& colour) const {
  box = clamp(box);
  long hits = 0, n = 0;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x, ++n) hits += colour.matches(at(x, y)) ? 1 : 0;
  return n ? static_cast<double>(hits) / n : 0.0;
}

double ScreenShot::changed(const ScreenShot& other, Box box, int threshold) const {
  box = clamp(box);
  long hits = 0, n = 0;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x, ++n) {
      Rgb a = at(x, y), b = other.at(x, y);
      // One channel over the threshold is enough, and a difference equal to it does not count.
      hits += (std::abs(a.r - b.r) > threshold || std::abs(a.g - b.g) > threshold || std::abs(a.b - b.b) > threshold)
                  ? 1
                  : 0;
    }
  return n ? static_cast<double>(hits) / n : 0.0;
}

namespace {
// The weights add up to 1000, so white stays 255, while pure red gives 76 and pure green 149.
int luma(Rgb c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }
}  // namespace

double ScreenShot::inkChanged(const ScreenShot& other, Box box, int minLuma) const {
  box = clamp(box);
  long either = 0, one = 0;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) {
      const bool a = luma(at(x, y)) >= minLuma, b = luma(other.at(x, y)) >= minLuma;
      either += (a || b) ? 1 : 0;
      one += (a != b) ? 1 : 0;
    }
  // Dividing by the ink and not by the box keeps the result independent of the box's size: 200
  // pixels bright in either shot, 10 of them in one alone, give 0.05.
  return either ? static_cast<double>(one) / either : 0.0;
}

int ScreenShot::inkLeft(Box box, int minLuma) const {
  box = clamp(box);
  // Columns are the outer loop, so the first hit is the leftmost one.
  for (int x = box.x; x < box.x + box.w; ++x)
    for (int y = box.y; y < box.y + box.h; ++y)
      if (luma(at(x, y)) >= minLuma) return x;
  return -1;
}

int ScreenShot::inkWidth(Box box, int minLuma) const {
  box = clamp(box);
  const int left = inkLeft(box, minLuma);
  if (left < 0) return 0;
  // Scans back from the right edge; gaps between letters count, and ink from column 100 to 109
  // measures 10.
  for (int x = box.x + box.w - 1; x >= left; --x)
    for (int y = box.y; y < box.y + box.h; ++y)
      if (luma(at(x, y)) >= minLuma) return x - left + 1;
  return 0;
}

std::string describe(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace bh::test
