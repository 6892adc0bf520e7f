/*
 * Moves the icon round a rectangle, choosing the side from its position alone, and turns it
 * smoothly to face along that side. Taps change only moveSpeed, which the next update uses.
 */
#include "ui/menu_robot.h"

#include <algorithm>

#include "core/global.h"
#include "platform/engine/context.h"
#include "platform/ui/rect_transform.h"

namespace bh {

void MenuRobot::onStart() {
  if (!robot) robot = engine::makeRef(getComponent<ui::RectTransform>());
  moveSpeed = standardSpeed;
  if (robot) robot->setAnchoredPosition({0.f, -halfHeight});
}

void MenuRobot::onUpdate() {
  ui::RectTransform* r = robot.get();
  if (!r) return;
  engine::Vec2 p = r->anchoredPosition();
  const float step = moveSpeed * clock().deltaTime;
  float facing = 0.f;
  bool moving = true;
  // The order of these tests makes the corners work: a step past one bound fails the current test
  // and starts the next side. At the bottom right both the first and last tests hold, and the
  // first wins.
  if (p.y <= -halfHeight && p.x >= -halfWidth) {
    p.x -= step;  // along the bottom, leftwards
    facing = 0.f;
  } else if (p.x <= -halfWidth && p.y <= halfHeight) {
    p.y += step;  // up the left side
    facing = -90.f;
  } else if (p.y >= halfHeight && p.x <= halfWidth) {
    p.x += step;  // along the top, rightwards
    facing = 180.f;
  } else if (p.x >= halfWidth) {
    p.y -= step;  // down the right side
    facing = 90.f;
  } else {
    moving = false;
  }
  if (!moving) return;
  r->setAnchoredPosition(p);
  // Clamped so a long frame cannot turn past the target.
  const float t = std::clamp(clock().deltaTime * rotationSpeed, 0.f, 1.f);
  r->transform().setLocalRotation(engine::slerp(r->transform().localRotation(), engine::euler(0.f, 0.f, facing), t));
}

void MenuRobot::IncreaseSpeed() {
  // From 50, 73 taps reach 1510; the next one resets and pays.
  if (moveSpeed > maxSpeed) {
    moveSpeed = standardSpeed;
    Global::GiveCoins(context(), kTapReward);
  } else {
    moveSpeed += addedSpeed;
  }
}

}  // namespace bh
