#pragma once
// A scrolling view: its content (a child rectangle, usually taller than
// the view) is dragged or wheeled inside a viewport that cuts it off (give
// the viewport a RectMask). The content stays within the viewport's edges;
// a released drag glides on and slows down.
#include "platform/engine/ref.h"
#include "platform/ui/mesh_builder.h"
#include "platform/ui/ui_behaviour.h"

namespace bh::ui {

class RectTransform;

class ScrollRect : public UiBehaviour {
 public:
  UiAction<glm::vec2> onValueChanged;  // the normalised position

  void onLateUpdate() override;

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* content) { content_ = engine::makeRef(content); }
  // The visible area (the own rectangle when none is set).
  RectTransform* viewport() const;
  void setViewport(RectTransform* viewport) { viewport_ = engine::makeRef(viewport); }
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  // Speed kept per second of gliding (0.135: most of it is gone in a second).
  void setDecelerationRate(float r) { deceleration_ = r; }
  // Canvas units per wheel notch.
  void setScrollSensitivity(float s) { sensitivity_ = s; }

  // 0 at the left/bottom end, 1 at the right/top end, per axis.
  glm::vec2 normalizedPosition() const;
  void setNormalizedPosition(glm::vec2 p);
  glm::vec2 velocity() const { return velocity_; }
  void stopMovement() { velocity_ = {0, 0}; }

  std::uint32_t handledEvents() const override;
  void onInitializePotentialDrag(PointerEventData&) override;
  void onBeginDrag(PointerEventData&) override;
  void onDrag(PointerEventData&) override;
  void onEndDrag(PointerEventData&) override;
  void onScroll(PointerEventData&) override;

 private:
  struct Bounds {
    Rect view, content;  // in the viewport's space
  };
  bool bounds(Bounds& out) const;
  // How far the content must move to sit within the view again.
  glm::vec2 overshoot(const Bounds& b, glm::vec2 move) const;
  void moveContent(glm::vec2 delta);
  bool localPointer(const PointerEventData& d, glm::vec2& out) const;

  engine::Ref<RectTransform> content_, viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  float sensitivity_ = 30;
  bool dragging_ = false;
  glm::vec2 dragStartPointer_{0, 0};
  glm::vec2 dragStartContent_{0, 0};
  glm::vec2 velocity_{0, 0};
  glm::vec2 lastPosition_{0, 0};
  bool hasLast_ = false;
};

}  // namespace bh::ui
