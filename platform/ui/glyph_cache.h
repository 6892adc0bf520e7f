#pragma once
// Glyph atlases: glyphs are rasterised on first use into single-channel
// pages, at their exact pixel size up to 32 pixels per em and above that at
// one of a fixed set of sizes (buckets about 19 % apart), so text drawn at
// any size samples a bitmap at most one bucket larger than needed and stays
// crisp from 8 to 512 pixels per em.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/texture_sink.h"

namespace bh::ui {

// The size a glyph of `pixelsPerEm` is baked at: the exact size rounded up
// to whole pixels up to 32 (8 at least), else the smallest bucket not below
// it, the largest bucket for anything above.
int glyphBucket(float pixelsPerEm);
inline constexpr int kMaxGlyphBucket = 512;

struct AtlasPage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  TextureId texture = render::kWhiteTexture;
  bool hasTexture = false;
  // Rows touched since the last flush, [dirtyTop, dirtyBottom).
  int dirtyTop = 0, dirtyBottom = 0;
  // Shelf packing state.
  struct Shelf { int y, height, x; };
  std::vector<Shelf> shelves;
  int nextShelfY = 0;
};

struct BakedGlyph {
  int page = -1;  // -1: nothing to draw (space)
  int x = 0, y = 0, width = 0, height = 0;  // in the page, pixels
  GlyphBox box;  // at the bucket size
  int bucket = 0;
};

class GlyphCache {
 public:
  explicit GlyphCache(int pageSize = 1024) : pageSize_(pageSize) {}

  // Sets where pages become textures; pages made before get theirs at the
  // next flush.
  void setSink(TextureSink* sink) { sink_ = sink; }

  // The glyph of `face` (identified by `faceId`) at `bucket`, baked on first use.
  const BakedGlyph& glyph(FontFace& face, int faceId, int glyph, int bucket);

  // Texture of a page, created on first need when a sink is set.
  TextureId pageTexture(int page);

  // Uploads every page region drawn since the last flush.
  void flush();

  const std::vector<AtlasPage>& pages() const { return pages_; }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  bool place(AtlasPage& page, int w, int h, int& x, int& y);
  void ensureTexture(AtlasPage& page);

  int pageSize_;
  TextureSink* sink_ = nullptr;
  std::vector<AtlasPage> pages_;
  std::unordered_map<std::uint64_t, BakedGlyph> glyphs_;
};

}  // namespace bh::ui
