/*
 * Bakes each combination of face, glyph and size once into shared atlas pages and hands out where
 * it lies. A lookup that misses finds room on a page, rasterises into the page's memory and widens
 * its range of dirty rows. flush later sends those rows to the texture, so it has to run after the
 * lookups and before drawing. Nothing is evicted, so positions given out remain valid.
 */
#include "platform/ui/glyph_cache.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bh::ui {
namespace {

// Must stay in ascending order, because the search takes the first entry that is large enough. The
// last one has to match kMaxGlyphBucket.
constexpr std::array<int, 25> kBuckets{8,  10, 12, 14,  16,  19,  22,  26,  32,  38,  45,  54, 64,
                                       76, 90, 108, 128, 152, 180, 215, 256, 304, 362, 430, 512};
constexpr int kExactUpTo = 32;
constexpr int kPadding = 2;  // empty pixels around a glyph so bilinear sampling never bleeds

}  // namespace

// For example 5.5 gives 8, 17.2 gives 18, 33 gives 38 and 600 gives 512.
int glyphBucket(float pixelsPerEm) {
  // Small text, the most of any screen, is baked at its exact size: one
  // texel per pixel.
  if (pixelsPerEm <= static_cast<float>(kExactUpTo)) return std::max(kBuckets.front(), static_cast<int>(std::ceil(pixelsPerEm)));
  for (int b : kBuckets) {
    if (static_cast<float>(b) >= pixelsPerEm) return b;
  }
  return kBuckets.back();
}

// Each shelf is a row filled from left to right. A shelf 40 high takes heights from 30 to 40, as
// 30 * 4 = 40 * 3. `x` and `y` are written only when a place was found.
bool GlyphCache::place(AtlasPage& page, int w, int h, int& x, int& y) {
  for (auto& shelf : page.shelves) {
    // Use a shelf no more than a third taller than the glyph, so large
    // shelves are not filled with small glyphs.
    if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.x + w <= page.width) {
      x = shelf.x;
      y = shelf.y;
      shelf.x += w;
      return true;
    }
  }
  if (page.nextShelfY + h > page.height || w > page.width) return false;
  page.shelves.push_back({page.nextShelfY, h, w});
  x = 0;
  y = page.nextShelfY;
  page.nextShelfY += h;
  return true;
}

void GlyphCache::ensureTexture(AtlasPage& page) {
  if (page.hasTexture || !sink_) return;
  // Uploads the whole page as it stands, so no rows are left dirty afterwards.
  page.texture = sink_->createTexture(page.width, page.height, TextureFormat::R8, page.pixels.data(), true);
  page.hasTexture = true;
  page.dirtyTop = page.dirtyBottom = 0;
}

// The reference stays valid while the cache lives: entries are not erased, and an unordered_map
// keeps its elements in place when it grows.
const BakedGlyph& GlyphCache::glyph(FontFace& face, int faceId, int glyph, int bucket) {
  // The glyph takes the low 32 bits, the bucket the next 16 and the face the top 16. Buckets up to
  // 512 fit easily.
  std::uint64_t key = (static_cast<std::uint64_t>(faceId) << 48) | (static_cast<std::uint64_t>(bucket) << 32) |
                      static_cast<std::uint32_t>(glyph);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  BakedGlyph baked;
  baked.bucket = bucket;
  baked.box = face.glyphBox(glyph, static_cast<float>(bucket));
  int w = baked.box.width(), h = baked.box.height();
  // A glyph without area, such as a space, keeps page -1 but is stored too, so it is not measured
  // again.
  if (w > 0 && h > 0) {
    // The spare pixels lie to the right and below: a 10 x 12 glyph reserves 12 x 14 and is drawn
    // in the upper left corner.
    int pw = w + kPadding, ph = h + kPadding;
    int x = 0, y = 0;
    int pageIndex = -1;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      if (place(pages_[i], pw, ph, x, y)) {
        pageIndex = static_cast<int>(i);
        break;
      }
    }
    if (pageIndex < 0) {
      AtlasPage page;
      // A glyph larger than the usual page gets a page grown to fit, so placing it on the fresh
      // page succeeds.
      page.width = page.height = std::max(pageSize_, std::max(pw, ph));
      page.pixels.assign(static_cast<std::size_t>(page.width) * page.height, 0);
      pages_.push_back(std::move(page));
      pageIndex = static_cast<int>(pages_.size() - 1);
      place(pages_.back(), pw, ph, x, y);
    }
    // Taken only now, since adding a page may move the others in memory.
    AtlasPage& page = pages_[pageIndex];
    face.rasterize(glyph, static_cast<float>(bucket), page.pixels.data() + static_cast<std::size_t>(y) * page.width + x, w,
                   h, page.width);
    // An empty range starts afresh and any other is widened: rows 10 to 20 and 40 to 50 become 10
    // to 50.
    if (page.dirtyBottom <= page.dirtyTop) {
      page.dirtyTop = y;
      page.dirtyBottom = y + h;
    } else {
      page.dirtyTop = std::min(page.dirtyTop, y);
      page.dirtyBottom = std::max(page.dirtyBottom, y + h);
    }
    baked.page = pageIndex;
    baked.x = x;
    baked.y = y;
    baked.width = w;
    baked.height = h;
  }
  return glyphs_.emplace(key, baked).first->second;
}

TextureId GlyphCache::pageTexture(int page) {
  // A page of -1 becomes a huge index and makes at() throw, so callers must skip glyphs that have
  // nothing to draw. Without a sink the result is the white texture.
  AtlasPage& p = pages_.at(static_cast<std::size_t>(page));
  ensureTexture(p);
  return p.texture;
}

// Without a sink the dirty ranges are kept. Pages that have no texture yet are uploaded whole.
void GlyphCache::flush() {
  if (!sink_) return;
  for (auto& page : pages_) {
    if (!page.hasTexture) {
      ensureTexture(page);
      continue;
    }
    if (page.dirtyBottom > page.dirtyTop) {
      // Sends full rows, starting at the first dirty one, so the page width serves as the stride.
      sink_->updateTexture(page.texture, 0, page.dirtyTop, page.width, page.dirtyBottom - page.dirtyTop,
                           page.pixels.data() + static_cast<std::size_t>(page.dirtyTop) * page.width, page.width);
    }
    page.dirtyTop = page.dirtyBottom = 0;
  }
}

}  // namespace bh::ui
