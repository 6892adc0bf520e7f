#pragma once
// A robot icon that drives round the main menu's edge, anticlockwise from
// the bottom middle: left along the bottom, up the left side, right along
// the top, down the right side. Each tap (IncreaseSpeed) makes it faster;
// a tap once it is past `maxSpeed` sets it back and pays 10 coins.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class RectTransform;
}

namespace bh {

class MenuRobot : public engine::Component {
 public:
  static constexpr int kTapReward = 10;

  engine::Ref<ui::RectTransform> robot;  // its own when unset
  float standardSpeed = 50.f;
  float moveSpeed = 0.f;
  float addedSpeed = 20.f;
  float maxSpeed = 1500.f;
  float rotationSpeed = 5.f;
  float halfHeight = 360.f;
  float halfWidth = 640.f;

  void IncreaseSpeed();

  void onStart() override;
  void onUpdate() override;
};

}  // namespace bh
