#pragma once
// Placement of an interface element inside its parent's rectangle: anchors,
// pivot, anchored position and size delta (canvas units, x right, y up).
// Rotation and scale are the object's own transform's; the layout pass
// writes the pivot's place into the transform's local position, and a
// local position set on the transform directly is taken over as the new
// anchored position, so both ways of moving an element work.
#include <array>
#include <optional>

#include <glm/mat4x4.hpp>

#include "platform/engine/component.h"
#include "platform/ui/rect_math.h"

namespace bh::ui {

class Canvas;

class RectTransform : public engine::Component {
 public:
  void onCreate() override;

  glm::vec2 anchorMin() const { return p_.anchorMin; }
  glm::vec2 anchorMax() const { return p_.anchorMax; }
  glm::vec2 pivot() const { return p_.pivot; }
  glm::vec2 anchoredPosition() const { return p_.anchoredPosition; }
  glm::vec2 sizeDelta() const { return p_.sizeDelta; }
  const RectPlacement& placement() const { return p_; }

  void setAnchorMin(glm::vec2 v);
  void setAnchorMax(glm::vec2 v);
  void setAnchors(glm::vec2 min, glm::vec2 max);
  void setPivot(glm::vec2 v);
  void setAnchoredPosition(glm::vec2 v);
  void setSizeDelta(glm::vec2 v);
  void setPlacement(const RectPlacement& p);
  // Sets the size delta so the rectangle is `size` with its present anchors.
  void setSize(glm::vec2 size);
  // Fills the parent: anchors 0..1, no margins, centred pivot.
  void stretch(float margin = 0);

  // The own rectangle around the pivot, from the parent as it is now.
  Rect rect() const;
  glm::vec2 size() const { return rect().size(); }
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;
  Canvas* canvas() const;      // the nearest canvas at or above
  Canvas* rootCanvas() const;  // the outermost one

  // Own local space to the root canvas's space.
  glm::mat4 localToCanvas() const;
  // Screen canvases (world canvases go through their camera): window pixels,
  // top-left origin.
  std::optional<glm::vec2> localToScreen(glm::vec2 local) const;
  std::optional<glm::vec2> screenToLocal(glm::vec2 windowPixels) const;
  std::optional<glm::vec2> screenPosition() const { return localToScreen({0, 0}); }
  // Moves the pivot under a window pixel (a button following a finger).
  void setScreenPosition(glm::vec2 windowPixels);
  // Corners in window pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> screenCorners() const;
  bool containsScreenPoint(glm::vec2 windowPixels) const;

  // The layout pass: places the element in `parent` and writes the
  // transform (a root canvas is placed by its canvas instead). Returns the
  // own rectangle.
  Rect applyLayout(const Rect& parent, bool rootCanvas);

 private:
  void writeLocalPosition(const Rect& parent);
  void writeLocalPositionNow(const Rect& parent);
  RectPlacement p_;
  glm::vec3 written_{0, 0, 0};
};

// The element's RectTransform, added (filling its parent) when missing.
RectTransform& rectOf(engine::GameObject& object);

}  // namespace bh::ui
