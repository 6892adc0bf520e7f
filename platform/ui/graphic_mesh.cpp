/*
 * Turns a sprite and a rectangle into the single quad, or up to nine, that draw an image.
 * imageQuads fits the aspect ratio first, then either hands over to the nine-part split or trims
 * one quad to its fill amount, cutting the texture by the same share so the picture is not
 * squeezed. Rectangles have y up while v grows downwards, so top edges pair with the smallest v.
 */
#include "platform/ui/graphic_mesh.h"

#include <algorithm>

namespace bh::ui {
namespace {

LocalQuad quad(Rect r, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, Color color, const Sprite* s) {
  LocalQuad q;
  q.rect = r;
  q.uvTopLeft = uvTopLeft;
  q.uvBottomRight = uvBottomRight;
  q.color = color;
  if (s) {
    q.texture = s->texture;
    q.alphaTexture = s->alphaTexture;
  }
  return q;
}

Rect aspectFit(const Rect& r, glm::vec2 spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0) return r;
  glm::vec2 size = r.size();
  float spriteRatio = spriteSize.x / spriteSize.y;
  // A 200 x 100 rectangle is wider in proportion than a square sprite (2 > 1), so the height stays
  // and the width becomes 100, centred.
  glm::vec2 fitted = size.x / size.y > spriteRatio ? glm::vec2(size.y * spriteRatio, size.y)
                                                   : glm::vec2(size.x, size.x / spriteRatio);
  glm::vec2 c = r.center();
  return {c - fitted * 0.5f, c + fitted * 0.5f};
}

void sliced(const Sprite& s, const Rect& r, Color color, std::vector<LocalQuad>& out) {
  // Border widths in canvas units, shrunk together when the rectangle is
  // smaller than both borders.
  float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1;
  glm::vec4 b = s.border / ppu;  // left, bottom, right, top
  glm::vec2 size = r.size();
  if (b.x + b.z > size.x && b.x + b.z > 0) {
    // With borders of 20 + 20 in a width of 30, k is 0.75 and each side gets 15, leaving an empty
    // middle column.
    float k = size.x / (b.x + b.z);
    b.x *= k, b.z *= k;
  }
  if (b.y + b.w > size.y && b.y + b.w > 0) {
    float k = size.y / (b.y + b.w);
    b.y *= k, b.w *= k;
  }
  const float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
  const float ys[4] = {r.max.y, r.max.y - b.w, r.min.y + b.y, r.min.y};  // top to bottom
  glm::vec2 uvSize = s.uv.size();
  // Texture cuts use the border as given, not the shrunk one, so a shrunk corner still shows its
  // whole piece of the sprite.
  const float us[4] = {s.uv.min.x, s.uv.min.x + uvSize.x * s.border.x / s.size.x,
                       s.uv.max.x - uvSize.x * s.border.z / s.size.x, s.uv.max.x};
  const float vs[4] = {s.uv.min.y, s.uv.min.y + uvSize.y * s.border.w / s.size.y,
                       s.uv.max.y - uvSize.y * s.border.y / s.size.y, s.uv.max.y};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Rect cell{{xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}};
      if (cell.empty()) continue;
      out.push_back(quad(cell, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, color, &s));
    }
  }
}

}  // namespace

void imageQuads(const ImageShape& shape, const Rect& rectIn, Color color, std::vector<LocalQuad>& out) {
  if (rectIn.empty()) return;
  const Sprite* s = shape.sprite;
  Rect uv = s ? s->uv : Rect{{0, 0}, {1, 1}};
  Rect r = rectIn;
  if (s && shape.preserveAspect && shape.type != ImageType::Sliced) r = aspectFit(r, s->size);

  // A sliced image without a sprite, a size or a border falls through to a single stretched quad.
  if (shape.type == ImageType::Sliced && s && s->size.x > 0 && s->size.y > 0 &&
      (s->border.x + s->border.y + s->border.z + s->border.w) > 0) {
    sliced(*s, r, color, out);
    return;
  }
  if (shape.type == ImageType::Filled) {
    float amount = std::clamp(shape.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (shape.fillMethod == FillMethod::Horizontal) {
      float w = r.size().x * amount;
      float du = uv.size().x * amount;
      if (shape.fillFromEnd) {
        r.min.x = r.max.x - w;
        uv.min.x = uv.max.x - du;
      } else {
        r.max.x = r.min.x + w;
        uv.max.x = uv.min.x + du;
      }
    } else {
      // At half full, v 0..1 becomes 0..0.5 when filling from the top and 0.5..1 from the bottom.
      float h = r.size().y * amount;
      float dv = uv.size().y * amount;
      if (shape.fillFromEnd) {  // from the top: keep the top rows of the texture
        r.min.y = r.max.y - h;
        uv.max.y = uv.min.y + dv;
      } else {
        r.max.y = r.min.y + h;
        uv.min.y = uv.max.y - dv;
      }
    }
  }
  out.push_back(quad(r, uv.min, uv.max, color, s));
}

}  // namespace bh::ui
