/*
 * The setters only store values, in any order, and once a frame the names and ratings held at that
 * moment are written to the widgets; a widget pointer left null is skipped.
 */
#include "progression/weapon_stats_controller.h"

#include <algorithm>

#include "platform/engine/context.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bh {

namespace {

void easeBar(ui::RectTransform* bar, float value, float t) {
  if (!bar) return;
  engine::Transform& tr = bar->transform();
  const engine::Vec3 target{std::clamp(value, 0.f, 1.f), 1.f, 1.f};
  tr.setLocalScale(tr.localScale() + (target - tr.localScale()) * t);
}

void show(ui::Text* text, const std::string& value) {
  if (text && text->text() != value) text->setText(value);
}

}  // namespace

void WeaponStatsController::onUpdate() {
  show(weaponName, wName);
  show(sightName, sName);
  show(camoName, cName);
  // At barSpeed 8 a 0.025 s frame closes 0.2 of the remaining gap; the cap at 1 stops frames
  // longer than 0.125 s from overshooting the rating.
  const float t = std::clamp(clock().deltaTime * barSpeed, 0.f, 1.f);
  easeBar(dmgBar, damage, t);
  easeBar(rpmBar, rpm, t);
  easeBar(capBar, capacity, t);
  easeBar(spreadBar, spread, t);
  easeBar(zoomBar, zoom, t);
}

}  // namespace bh
