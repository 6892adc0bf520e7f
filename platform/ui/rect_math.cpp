/*
 * Computes where a rectangle lies inside its parent from anchors, pivot, offset and size delta, on
 * plain values with no stored state. The anchor reference point and the placed size are the
 * building blocks: place() combines them, and anchoredPositionFor() inverts its position half.
 */
#include "platform/ui/rect_math.h"

#include <algorithm>
#include <cmath>

namespace bh::ui {

// For a parent spanning x 0 to 200 with anchors 0.25 and 0.75 and pivot 0.5, lo is 50, hi is 150
// and the result is 100.
glm::vec2 anchorReference(const RectPlacement& p, const Rect& parent) {
  glm::vec2 size = parent.size();
  glm::vec2 lo = parent.min + p.anchorMin * size;
  glm::vec2 hi = parent.min + p.anchorMax * size;
  return lo + (hi - lo) * p.pivot;
}

glm::vec2 placedSize(const RectPlacement& p, const Rect& parent) {
  return (p.anchorMax - p.anchorMin) * parent.size() + p.sizeDelta;
}

PlacedRect place(const RectPlacement& p, const Rect& parent) {
  PlacedRect out;
  glm::vec2 size = placedSize(p, parent);
  out.local.min = -p.pivot * size;
  out.local.max = (glm::vec2(1) - p.pivot) * size;
  out.localPosition = anchorReference(p, parent) + p.anchoredPosition;
  return out;
}

glm::vec2 anchoredPositionFor(const RectPlacement& p, const Rect& parent, glm::vec2 localPosition) {
  return localPosition - anchorReference(p, parent);
}

Rect transformBounds(const glm::mat4& m, const Rect& r) {
  const glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
  // Seeding with a real corner keeps the origin out of the bounds.
  glm::vec2 first = glm::vec2(m * glm::vec4(corners[0], 0, 1));
  Rect b{first, first};
  for (const auto& c : corners) {
    glm::vec2 p = glm::vec2(m * glm::vec4(c, 0, 1));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

float canvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
  // The divisions and logarithms need positive sides, so a window without area yields 1.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  match = std::clamp(match, 0.0f, 1.0f);
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace bh::ui
