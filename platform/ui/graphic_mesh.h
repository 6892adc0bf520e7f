#pragma once
// The quads of images and texts in their own rectangle's space (canvas units,
// x right, y up), before they are placed on the canvas.
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_layout.h"

namespace bh::ui {

struct LocalQuad {
  Rect rect;  // y up
  // Texture coordinates of the rectangle's top-left and bottom-right corners.
  glm::vec2 uvTopLeft{0, 0}, uvBottomRight{1, 1};
  Color color{1, 1, 1, 1};
  TextureId texture = render::kWhiteTexture;
  bool alphaTexture = false;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

struct ImageShape {
  const Sprite* sprite = nullptr;  // none: plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillFromEnd = false;  // fill from the right (horizontal) or the top (vertical)
  float fillAmount = 1;      // 0..1
  bool preserveAspect = false;
};

void imageQuads(const ImageShape& shape, const Rect& rect, Color color, std::vector<LocalQuad>& out);

// Glyph quads of a laid-out text whose box is `rect`; `pageTexture` gives the
// texture of an atlas page.
template <class PageTexture>
void textQuads(const TextLayout& layout, const Rect& rect, PageTexture&& pageTexture, std::vector<LocalQuad>& out) {
  for (const LaidGlyph& g : layout.glyphs) {
    LocalQuad q;
    q.rect.min = {rect.min.x + g.min.x, rect.max.y - g.max.y};
    q.rect.max = {rect.min.x + g.max.x, rect.max.y - g.min.y};
    q.uvTopLeft = g.uvMin;
    q.uvBottomRight = g.uvMax;
    q.color = g.color;
    q.texture = pageTexture(g.page);
    q.alphaTexture = true;
    out.push_back(q);
  }
}

}  // namespace bh::ui
