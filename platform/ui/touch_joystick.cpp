/*
 * Feeds pointer events to a StickModel and places the base and knob images from its answers.
 * Positions are divided by the unit size on the way in and multiplied by it on the way out.
 * Presses, drags and axis reads call newFrame first, so whichever comes first in a frame clears
 * the look pad's movement. Late update places the images again, which also picks up changed
 * settings.
 */
#include "platform/ui/touch_joystick.h"

#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"

namespace bh::ui {

// A model's kind is set only by its constructor, so a new model takes over the settings; a setting
// added to StickModel must be copied here too. The finger is not carried over: a drag in progress
// ends and the knob returns to rest.
void TouchJoystick::setKind(Kind kind) {
  StickModel next(kind);
  next.setSnapsToFinger(model_.snapsToFinger());
  next.setHidesWhenNotTouched(model_.hidesWhenNotTouched());
  next.setDragRadius(model_.dragRadius());
  next.setRestPosition(model_.restPosition());
  next.setUsable(model_.usable());
  model_ = next;
}

void TouchJoystick::newFrame() {
  std::uint64_t now = clock().frameCount;
  if (now != frame_) {
    frame_ = now;
    model_.beginFrame();
  }
}

float TouchJoystick::axis(std::string_view name) {
  newFrame();
  return model_.axis(name);
}

glm::vec2 TouchJoystick::axes() {
  newFrame();
  return model_.axes();
}

bool TouchJoystick::baseShown() const { return baseVisible_ && model_.visible() && baseScale_ > 0; }
bool TouchJoystick::knobShown() const { return knobVisible_ && model_.visible() && knobScale_ > 0; }

std::uint32_t TouchJoystick::handledEvents() const {
  return PointerEventType::Down | PointerEventType::InitializePotentialDrag | PointerEventType::Drag |
         PointerEventType::Up;
}

bool TouchJoystick::toStick(const PointerEventData& d, glm::vec2& out) const {
  auto local = rectOf(gameObject()).screenToLocal(d.position);
  if (!local) return false;
  out = *local / unit_;
  return true;
}

void TouchJoystick::onPointerDown(PointerEventData& d) {
  newFrame();
  glm::vec2 p;
  if (toStick(d, p)) model_.press(d.pointerId, p);
  updateVisuals();
}

void TouchJoystick::onInitializePotentialDrag(PointerEventData& d) { d.useDragThreshold = false; }

void TouchJoystick::onDrag(PointerEventData& d) {
  newFrame();
  glm::vec2 p;
  if (toStick(d, p)) model_.move(d.pointerId, p);
  updateVisuals();
}

void TouchJoystick::onPointerUp(PointerEventData& d) {
  // Needs no position, so the finger is let go even where the screen point cannot be mapped.
  model_.release(d.pointerId);
  updateVisuals();
}

void TouchJoystick::onDisable() {
  if (auto f = model_.finger()) model_.release(*f);
  updateVisuals();
}

void TouchJoystick::onLateUpdate() { updateVisuals(); }

void TouchJoystick::updateVisuals() {
  // Base and knob sit in the control's space: centred anchors, positions
  // from the control's pivot.
  RectTransform& own = rectOf(gameObject());
  Rect r = own.rect();
  glm::vec2 centre = (r.min + r.max) * 0.5f;
  auto place = [&](RectTransform* part, glm::vec2 stickPos, float scale, bool shown) {
    if (!part) return;
    part->gameObject().setActive(shown);
    part->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Stick positions count from the pivot, anchored ones from the rectangle's centre. With the
    // pivot at the lower left of a 200 by 100 rectangle and 72 units, (1, 1) becomes (72 - 100, 72
    // - 50) = (-28, 22).
    part->setAnchoredPosition(stickPos * unit_ - centre);
    part->transform().setLocalScale({scale, scale, scale});
  };
  place(base_.get(), model_.basePosition(), baseScale_, baseShown());
  place(knob_.get(), model_.knobPosition(), knobScale_, knobShown());
}

}  // namespace bh::ui
