/*
 * Animates a set of points and stretches lines between them. One endless routine per anchor writes
 * that anchor's entry in `targetAnchorsPos`; the fixed update eases the anchors towards those
 * entries and then lays out the lines from the new positions.
 */
#include "ui/bg_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/context.h"
#include "platform/ui/rect_transform.h"

namespace bh {

void BgController::onStart() {
  // Sized before the routines start, because each writes its own entry.
  targetAnchorsPos.assign(anchors.size(), engine::Vec2{0.f, 0.f});
  for (size_t i = 0; i < anchors.size(); ++i) startRoutine(pickTargets(i));
}

engine::Routine BgController::pickTargets(size_t anchor) {
  for (;;) {
    if (anchor < targetAnchorsPos.size())
      targetAnchorsPos[anchor] = {random().range(-effectiveResolution.x, effectiveResolution.x),
                                  random().range(-effectiveResolution.y, effectiveResolution.y)};
    co_await engine::waitSeconds(random().range(newPosMinTime, newPosMaxTime));
  }
}

void BgController::onFixedUpdate() {
  // Half the screen, in the canvas units the anchors move in.
  if (auto* own = getComponent<ui::RectTransform>()) {
    const engine::Vec2 size = own->rect().size();
    // An empty rectangle keeps the last usable size.
    if (size.x > 0.f && size.y > 0.f) canvasResolution = size * 0.5f;
  }
  effectiveResolution = borderSize * canvasResolution;

  if (!anchors.empty() && !targetAnchorsPos.empty())
    for (engine::GameObject* robot : context().scenes().findGameObjectsWithTag("Robot"))
      if (auto* rect = robot->getComponent<ui::RectTransform>()) {
        // Overwrites the random pick on every fixed step while such an object exists.
        targetAnchorsPos[0] = rect->anchoredPosition();
        break;
      }

  // The share of the remaining distance covered per step: 3 x 0.02 s = 0.06. The clamp keeps a
  // long step from overshooting.
  const float t = std::clamp(clock().deltaTime * anchorSpeed, 0.f, 1.f);
  for (size_t i = 0; i < anchors.size() && i < targetAnchorsPos.size(); ++i)
    if (ui::RectTransform* a = anchors[i].get())
      a->setAnchoredPosition(a->anchoredPosition() + (targetAnchorsPos[i] - a->anchoredPosition()) * t);

  for (size_t i = 0; i < lines.size() && i + 1 < anchors.size(); ++i) {
    ui::RectTransform* line = lines[i].get();
    ui::RectTransform* from = anchors[i].get();
    ui::RectTransform* to = anchors[i + 1].get();
    if (!line || !from || !to) continue;
    const engine::Vec2 d = to->anchoredPosition() - from->anchoredPosition();
    line->setAnchors({0.f, 0.f}, {0.f, 0.f});
    // With the pivot at its left end, the line grows and turns about its first anchor.
    line->setPivot({0.f, 0.5f});
    // Adding half the screen moves the origin from the centre to the corner: (-640, -360) becomes
    // (0, 0).
    line->setAnchoredPosition(from->anchoredPosition() + canvasResolution);
    line->setSizeDelta({std::sqrt(d.x * d.x + d.y * d.y), lineWidth});
    line->transform().setLocalRotation(engine::euler(0.f, 0.f, glm::degrees(std::atan2(d.y, d.x))));
  }
}

}  // namespace bh
