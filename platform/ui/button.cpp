/*
 * Turns pointer events into clicks, on/off flips and slider values. Each control adds the events
 * it needs to those of Selectable, and ignores input while not interactable. User input and code
 * share the same setters, which store the new state, update the visuals and then notify listeners;
 * the WithoutNotify variants leave out the last step.
 */
#include "platform/ui/button.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace bh::ui {

// ---- Button ------------------------------------------------------------------

std::uint32_t Button::handledEvents() const { return Selectable::handledEvents() | PointerEventType::Click; }

void Button::onPointerClick(PointerEventData&) { press(); }

void Button::press() {
  // Checked here and not in the click handler, so calls from code obey the same rule.
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
}

// ---- Toggle ------------------------------------------------------------------

void Toggle::setIsOn(bool on) {
  // Setting the current state again notifies nobody, so a listener that writes the same value back
  // causes no loop.
  if (on == on_) return;
  setIsOnWithoutNotify(on);
  onValueChanged.invoke(on_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  on_ = on;
  if (Graphic* g = graphic_.get()) g->setEnabled(on_);
}

void Toggle::setGraphic(Graphic* g) {
  graphic_ = engine::makeRef(g);
  if (g) g->setEnabled(on_);
}

std::uint32_t Toggle::handledEvents() const { return Selectable::handledEvents() | PointerEventType::Click; }

void Toggle::onPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && isInteractable()) setIsOn(!on_);
}

void Toggle::onUpdate() {
  Selectable::onUpdate();
  // Brings the graphic back in line if something else enabled or disabled it since the last
  // update.
  if (Graphic* g = graphic_.get(); g && g->enabled() != on_) g->setEnabled(on_);
}

// ---- Slider ------------------------------------------------------------------

float Slider::clampValue(float v) const {
  // Ordering the bounds first allows a reversed range, since std::clamp requires low <= high.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return whole_ ? std::round(v) : v;
}

void Slider::setValue(float v) {
  float next = clampValue(v);
  // Compared after clamping: at 1 in a range of 0 to 1, setting 5 changes nothing and sends no
  // event.
  if (next == value_) return;
  value_ = next;
  updateVisuals();
  onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setRange(float min, float max) {
  min_ = min;
  max_ = max;
  // Fits the value to the new range silently: 8 becomes 5 when the range shrinks to 0..5, without
  // onValueChanged.
  setValueWithoutNotify(value_);
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  setValueWithoutNotify(value_);
}

// An empty range reads as 0 to avoid dividing by zero. A reversed one works too: 2.5 between 10
// and 0 gives 0.75.
float Slider::normalizedValue() const { return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_); }

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::setFillRect(RectTransform* fill) {
  fill_ = engine::makeRef(fill);
  updateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
  handle_ = engine::makeRef(handle);
  updateVisuals();
}

void Slider::updateVisuals() {
  float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
  // The fill stretches from the left edge to t, while both side anchors of the handle sit at t, so
  // it moves without stretching.
  if (RectTransform* f = fill_.get()) f->setAnchors({0, 0}, {t, 1});
  if (RectTransform* h = handle_.get()) h->setAnchors({t, 0}, {t, 1});
}

std::uint32_t Slider::handledEvents() const {
  return Selectable::handledEvents() | PointerEventType::InitializePotentialDrag | PointerEventType::Drag;
}

void Slider::setFromPointer(const PointerEventData& d) {
  // Measured along the area the handle (or fill) moves in.
  RectTransform* area = handle_ ? handle_->parentRectTransform() : fill_ ? fill_->parentRectTransform() : nullptr;
  if (!area) area = &rectOf(gameObject());
  auto local = area->screenToLocal(d.position);
  if (!local) return;
  Rect r = area->rect();
  if (r.size().x <= 0) return;
  // The rectangle's left edge need not be at 0: with min.x -100 and width 200, a local x of 50
  // gives 0.75. Positions past either end are clamped.
  setNormalizedValue((local->x - r.min.x) / r.size().x);
}

void Slider::onPointerDown(PointerEventData& d) {
  Selectable::onPointerDown(d);
  if (isInteractable()) setFromPointer(d);
}

// Turns the threshold off so that the handle follows small movements too.
void Slider::onInitializePotentialDrag(PointerEventData& d) { d.useDragThreshold = false; }

void Slider::onDrag(PointerEventData& d) {
  if (isInteractable()) setFromPointer(d);
}

void Slider::onUpdate() { Selectable::onUpdate(); }

}  // namespace bh::ui
