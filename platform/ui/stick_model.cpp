/*
 * Follows one finger from press to release and turns its position into a knob offset or a movement
 * per frame. press claims the model; until it is released, other pointer ids are ignored. The base
 * stays put during a drag and the knob is held within the drag radius around it.
 */
#include "platform/ui/stick_model.h"

#include <glm/geometric.hpp>

namespace bh::ui {

void StickModel::setRestPosition(glm::vec2 p) {
  rest_ = p;
  if (!touched()) base_ = knob_ = p;
}

void StickModel::setUsable(bool usable) {
  usable_ = usable;
  if (!usable && finger_) release(*finger_);
}

bool StickModel::press(std::int64_t pointerId, glm::vec2 position) {
  if (!usable_ || finger_) return false;
  finger_ = pointerId;
  last_ = position;
  if (snapsToFinger_) base_ = position;
  placeKnob(position);
  return true;
}

void StickModel::move(std::int64_t pointerId, glm::vec2 position) {
  if (!finger_ || *finger_ != pointerId) return;
  // Adds up all moves since beginFrame, which must run once per frame or the look pad reports old
  // movement again.
  delta_ += position - last_;
  last_ = position;
  placeKnob(position);
}

void StickModel::release(std::int64_t pointerId) {
  if (!finger_ || *finger_ != pointerId) return;
  finger_.reset();
  base_ = knob_ = rest_;
  delta_ = {0, 0};
}

void StickModel::placeKnob(glm::vec2 finger) {
  glm::vec2 offset = finger - base_;
  float length = glm::length(offset);
  // Keeps the direction and shortens the length: radius 1.5 and offset (3, 0) give (1.5, 0).
  if (length > radius_ && length > 0) offset *= radius_ / length;
  knob_ = base_ + offset;
}

glm::vec2 StickModel::axes() const {
  if (!finger_) return {0, 0};
  if (kind_ == Kind::LookPad) return delta_;
  glm::vec2 offset = knob_ - base_;
  if (radius_ <= 0) {
    float length = glm::length(offset);
    return length > 0 ? offset / length : glm::vec2(0, 0);
  }
  return glm::clamp(offset / radius_, glm::vec2(-1), glm::vec2(1));
}

float StickModel::axis(std::string_view name) const {
  if (name == "Horizontal") return axes().x;
  if (name == "Vertical") return axes().y;
  return 0;
}

}  // namespace bh::ui
