#pragma once
// Something drawn on a canvas: a colour, whether pointers hit it, and the
// quads it makes in its own rectangle.
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/color.h"
#include "platform/ui/graphic_mesh.h"

namespace bh::ui {

class RectTransform;
class Canvas;
class UiSystem;

struct PopulateContext {
  UiSystem& ui;
  // Window pixels per canvas unit where the graphic is drawn (for glyph
  // sharpness): the canvas scale times the element's own scale, or a world
  // canvas's pixels per unit.
  float pixelsPerUnit = 1;
  // Screen canvases map canvas units to whole pixels exactly; on world
  // canvases the size on screen drifts with distance, so texts settle on
  // their glyph bucket and lay out again only when it changes.
  bool exactPixels = true;
};

class Graphic : public engine::Component {
 public:
  void onCreate() override;

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // Alpha only, keeping the colour (fades).
  void setAlpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  // Multiplied into the colour by a selectable's transition.
  Color tint() const { return tint_; }
  void setTint(Color c) { tint_ = c; }

  RectTransform& rectTransform() const;
  Canvas* canvas() const;

  // The quads to draw, colours included (tint and canvas groups are applied
  // by the draw pass).
  virtual void populate(std::vector<LocalQuad>& out, const Rect& rect, PopulateContext& ctx) = 0;
  // Whether a point of the own rectangle's space hits (inside by default).
  virtual bool hitTest(glm::vec2 local, const Rect& rect) const { return rect.contains(local); }

 private:
  Color color_ = kWhite;
  Color tint_ = kWhite;
  bool raycastTarget_ = true;
};

}  // namespace bh::ui
