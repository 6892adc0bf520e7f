#pragma once
// The main menu's moving background: points (`anchors`) that each drift
// towards a random target, picked anew every few seconds, joined by lines
// (line i from anchor i to anchor i + 1). The first anchor follows the menu
// robot (an object tagged "Robot" with a rectangle transform).
//
// Anchors sit in a centre-anchored frame (canvas units from the screen's
// middle); lines are placed from the bottom-left corner.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace bh::ui {
class RectTransform;
}

namespace bh {

class BgController : public engine::Component {
 public:
  std::vector<engine::Ref<ui::RectTransform>> anchors;
  std::vector<engine::Vec2> targetAnchorsPos;
  std::vector<engine::Ref<ui::RectTransform>> lines;
  float anchorSpeed = 3.f;
  float newPosMinTime = 0.3f;
  float newPosMaxTime = 3.f;
  float lineWidth = 2.f;
  engine::Vec2 canvasResolution{640.f, 360.f};
  engine::Vec2 effectiveResolution{576.f, 324.f};
  float borderSize = 0.9f;

  void onStart() override;
  void onFixedUpdate() override;

 private:
  engine::Routine pickTargets(size_t anchor);
};

}  // namespace bh
