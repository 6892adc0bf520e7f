#pragma once
// The placement rules of rectangles inside their parent, free of objects.
// Canvas units, x right, y up; a rectangle's local origin is its pivot.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/ui/mesh_builder.h"

namespace bh::ui {

struct RectPlacement {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};
};

// The parent's rectangle in its own local space (origin at its pivot).
struct PlacedRect {
  Rect local;              // own rectangle relative to own pivot
  glm::vec2 localPosition; // own pivot relative to the parent's pivot
};

// The point inside the parent that the anchored position is measured from:
// between the two anchors, weighted by the pivot.
glm::vec2 anchorReference(const RectPlacement& p, const Rect& parent);

PlacedRect place(const RectPlacement& p, const Rect& parent);

// The anchored position that puts the pivot at `localPosition`.
glm::vec2 anchoredPositionFor(const RectPlacement& p, const Rect& parent, glm::vec2 localPosition);

// Size of a rectangle whose anchors are apart (a stretched element).
glm::vec2 placedSize(const RectPlacement& p, const Rect& parent);

// Axis-aligned bounds of a rectangle moved by a matrix (its z dropped).
Rect transformBounds(const glm::mat4& m, const Rect& r);

// Scale factor of a screen canvas drawn on `screen` pixels that was laid out
// for `reference`: match 0 follows the width, 1 the height, in between a
// blend on a logarithmic scale (so doubling one side and halving the other
// cancels out at 0.5).
float canvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);

}  // namespace bh::ui
