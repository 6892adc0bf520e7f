/*
 * Moves a content rectangle inside a viewport by drag, wheel, glide or a normalised position.
 * These routes end in moveContent(), which measures both rectangles in viewport space, corrects
 * the move with overshoot() and reports a changed position. A drag records its start in
 * onBeginDrag(), follows the pointer in onDrag() and leaves velocity_ behind for the glide.
 * onLateUpdate() measures that velocity while dragging, spends it afterwards, and otherwise pulls
 * content back within the edges.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"

namespace bh::ui {

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  // rectOf() adds a rectangle if the object has none, so the result is not null.
  return &rectOf(gameObject());
}

bool ScrollRect::bounds(Bounds& out) const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return false;
  out.view = v->rect();
  // The content's corners in the viewport's space.
  glm::mat4 toView = glm::inverse(v->localToCanvas()) * c->localToCanvas();
  Rect r = c->rect();
  // All four corners are needed, because a rotated content can have its extremes at any of them.
  const glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
  out.content.min = out.content.max = glm::vec2(toView * glm::vec4(corners[0], 0, 1));
  for (const auto& k : corners) {
    glm::vec2 p = glm::vec2(toView * glm::vec4(k, 0, 1));
    out.content.min = glm::min(out.content.min, p);
    out.content.max = glm::max(out.content.max, p);
  }
  return true;
}

// Returns the correction to add to move. With a view of 0 to 100 and content at -200 to 100, a
// move of -30 puts the top at 70, so the fix is +30 and the content stays put.
glm::vec2 ScrollRect::overshoot(const Bounds& b, glm::vec2 move) const {
  glm::vec2 fix{0, 0};
  Rect c{b.content.min + move, b.content.max + move};
  for (int axis = 0; axis < 2; ++axis) {
    float viewSize = b.view.max[axis] - b.view.min[axis];
    float contentSize = c.max[axis] - c.min[axis];
    if (contentSize <= viewSize) {
      // Smaller than the view: held at the top (y) or the left (x).
      fix[axis] = axis == 1 ? b.view.max[axis] - c.max[axis] : b.view.min[axis] - c.min[axis];
    } else if (c.min[axis] > b.view.min[axis]) {
      fix[axis] = b.view.min[axis] - c.min[axis];
    } else if (c.max[axis] < b.view.max[axis]) {
      fix[axis] = b.view.max[axis] - c.max[axis];
    }
  }
  return fix;
}

void ScrollRect::moveContent(glm::vec2 delta) {
  RectTransform* c = content_.get();
  Bounds b;
  if (!c || !bounds(b)) return;
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  glm::vec2 fix = overshoot(b, delta);
  // The correction is masked as well, or a locked axis would still be aligned to the view.
  if (!horizontal_) fix.x = 0;
  if (!vertical_) fix.y = 0;
  glm::vec2 total = delta + fix;
  if (total == glm::vec2(0, 0)) return;
  glm::vec2 before = normalizedPosition();
  c->setAnchoredPosition(c->anchoredPosition() + total);
  // Compares clamped positions, so moving content that fits the view raises no event.
  if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
}

glm::vec2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!bounds(b)) return {0, 0};
  glm::vec2 out{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    float range = (b.content.max[axis] - b.content.min[axis]) - (b.view.max[axis] - b.view.min[axis]);
    if (range <= 0) {
      // Content that fits is held at the left and top, which are 0 and 1 on this scale.
      out[axis] = axis == 1 ? 1 : 0;
      continue;
    }
    out[axis] = std::clamp((b.view.min[axis] - b.content.min[axis]) / range, 0.0f, 1.0f);
  }
  return out;
}

void ScrollRect::setNormalizedPosition(glm::vec2 p) {
  Bounds b;
  if (!bounds(b)) return;
  glm::vec2 move{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    float range = (b.content.max[axis] - b.content.min[axis]) - (b.view.max[axis] - b.view.min[axis]);
    if (range <= 0) continue;
    // With a view starting at 0 and a range of 200, p = 1 wants the content's lower edge at -200,
    // which brings its top level with the view's.
    float wantMin = b.view.min[axis] - std::clamp(p[axis], 0.0f, 1.0f) * range;
    move[axis] = wantMin - b.content.min[axis];
  }
  // A glide still running would carry the content away from the requested place.
  velocity_ = {0, 0};
  moveContent(move);
}

bool ScrollRect::localPointer(const PointerEventData& d, glm::vec2& out) const {
  // Viewport space stays still while the content moves, so drag distances are not distorted by the
  // drag itself.
  auto p = viewport()->screenToLocal(d.position);
  if (!p) return false;
  out = *p;
  return true;
}

std::uint32_t ScrollRect::handledEvents() const {
  return PointerEventType::InitializePotentialDrag | PointerEventType::BeginDrag | PointerEventType::Drag |
         PointerEventType::EndDrag | PointerEventType::Scroll;
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::onBeginDrag(PointerEventData& d) {
  // Measured from where the finger went down, so the content keeps under
  // the finger through the drag threshold.
  RectTransform* c = content_.get();
  PointerEventData start = d;
  start.position = d.pressPosition;
  if (!c || !localPointer(start, dragStartPointer_)) return;
  dragStartContent_ = c->anchoredPosition();
  dragging_ = true;
  // Skips one velocity sample, so movement from before the drag does not count.
  hasLast_ = false;
}

void ScrollRect::onDrag(PointerEventData& d) {
  RectTransform* c = content_.get();
  glm::vec2 p;
  if (!dragging_ || !c || !localPointer(d, p)) return;
  // Measured from the start and not from the last event: a finger that went 50 units past an edge
  // must come back those 50 before the content follows.
  glm::vec2 want = dragStartContent_ + (p - dragStartPointer_);
  moveContent(want - c->anchoredPosition());
}

void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::onScroll(PointerEventData& d) {
  // Wheel away from the user shows what is above.
  velocity_ = {0, 0};
  glm::vec2 delta{d.scrollDelta.x, -d.scrollDelta.y};
  // A horizontal-only view also answers to an ordinary wheel, using the already negated y.
  if (!vertical_ && horizontal_ && delta.x == 0) delta.x = delta.y;
  moveContent(delta * sensitivity_);
}

void ScrollRect::onLateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  float dt = clock().unscaledDeltaTime;
  glm::vec2 now = c->anchoredPosition();
  if (dragging_) {
    // Speed of the finger, smoothed, for the glide after release.
    if (hasLast_ && dt > 0) velocity_ = glm::mix(velocity_, (now - lastPosition_) / dt, 0.5f);
  } else if (inertia_ && glm::length(velocity_) > 1) {
    // The power makes slowing independent of frame rate: at 0.135, two steps of half a second each
    // keep about 0.367, together the same 0.135 as one full second.
    velocity_ *= std::pow(deceleration_, dt);
    glm::vec2 before = c->anchoredPosition();
    moveContent(velocity_ * dt);
    // Stop at an edge.
    glm::vec2 moved = c->anchoredPosition() - before;
    for (int axis = 0; axis < 2; ++axis) {
      // Less than half the requested distance means the edge stopped it: at speed 600 and dt 0.02
      // the step is 12, so a move of 4 ends the glide on that axis.
      if (std::abs(moved[axis]) < std::abs(velocity_[axis] * dt) * 0.5f) velocity_[axis] = 0;
    }
  } else {
    velocity_ = {0, 0};
    moveContent({0, 0});  // content that shrank or grew is brought back within the view
  }
  // Read after the moves above, so the next sample starts from the corrected position.
  lastPosition_ = c->anchoredPosition();
  hasLast_ = true;
}

}  // namespace bh::ui
