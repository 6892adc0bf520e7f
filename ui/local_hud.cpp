/*
 * Builds the crosshair and keeps it in step with the weapon in hand, and puts up a floating number
 * for each points event. Every late update looks up the local player's weapon controller and
 * decides who drives the crosshair: the gun's own crosshair part, or this HUD. That choice is
 * remembered, because a settings change must not recolour a crosshair the gun is driving. Numbers
 * are borrowed from the scene's pool, with a private list as the fallback.
 */
#include "ui/local_hud.h"

#include <algorithm>
#include <utility>

#include "core/list.h"
#include "core/player_score.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "settings/inputs.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "ui/point.h"
#include "core/local_object_pooler.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_crosshair.h"
#include "weapons/weapon_parts.h"

namespace bh {

namespace {

ui::Color toColor(engine::Vec4 c) { return {c.r, c.g, c.b, c.a}; }

// Nothing on the HUD takes pointers: the touch controls and world buttons
// behind it must get every press.
template <class G>
G& deaf(G& graphic) {
  graphic.setRaycastTarget(false);
  return graphic;
}

}  // namespace

// Must run before onEnable, whose ApplySettings uses the bars without a null check.
void LocalHUD::onCreate() { build(); }

void LocalHUD::build() {
  engine::GameObject& parent = gameObject();
  crosshair = &ui::createElement(parent, "Crosshair", ui::at({0, 0}, {crosshairSize, crosshairSize}));
  crosshair->setLayer(parent.layer());
  for (ui::Image*& bar : crosshairBars) {
    bar = &deaf(ui::createImage(*crosshair, "Bar", ui::at({0, 0}, {0, 0})));
    bar->gameObject().setLayer(parent.layer());
  }
  layoutCrosshair(crosshairSize);
  // Stays hidden until a late update finds an active gun.
  crosshair->setActive(false);
}

void LocalHUD::onEnable() {
  ApplySettings();
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplySettings(); });
  pointsSub_ = PlayerScore::shared(context()).onShowPoints.subscribe(
      [this](engine::Vec3 pos, std::int32_t points) { showPoints(pos, points); });
}

void LocalHUD::onDisable() {
  settingsSub_.reset();
  pointsSub_.reset();
}

void LocalHUD::onDestroy() {
  // These objects are made through the context rather than under the HUD, so they are destroyed
  // here by hand. References already empty are skipped.
  for (auto& p : ownPoints_)
    if (engine::GameObject* o = p.get()) context().destroy(*o);
  ownPoints_.clear();
}

void LocalHUD::ApplySettings() {
  const std::int32_t color = UPlayerPrefs::GetInt(context(), SettingsList::hud_color_key);
  hudColor_ = List::HudColor(color);
  if (!crosshairDriven_)
    for (ui::Image* bar : crosshairBars) bar->setColor(toColor(hudColor_));
}

void LocalHUD::onLateUpdate() {
  engine::GameObject* rig = Inputs::shared(context()).localPlayer.get();
  // Without a local player the controller is null, which hides the crosshair.
  refreshCrosshair(rig ? rig->getComponent<WeaponController>() : nullptr);
}

void LocalHUD::refreshCrosshair(WeaponController* controller) {
  engine::GameObject* gun = controller ? controller->ActiveWeapon() : nullptr;
  auto* driver = gun ? gun->getComponent<WeaponCrosshair>() : nullptr;
  crosshairDriven_ = driver != nullptr;
  if (driver) {
    // Handed over only when the part does not hold this element yet, not on every frame.
    if (driver->crosshair != crosshair) driver->SetCrosshair(crosshair);
    crosshair->setActive(gun->activeInHierarchy());
    // The part resizes the parent element; the bars follow by being laid out again from its width.
    if (auto* rect = crosshair->getComponent<ui::RectTransform>()) layoutCrosshair(rect->sizeDelta().x);
    return;
  }
  const bool aiming = controller && controller->activeWeaponAiming && controller->activeWeaponAiming->CurrentlyAiming();
  crosshair->setActive(gun && gun->activeInHierarchy() && !aiming);
}

void LocalHUD::layoutCrosshair(float size) {
  // Called every frame while a gun drives the crosshair, so an unchanged size costs nothing.
  if (size == crosshairLaidOut_) return;
  crosshairLaidOut_ = size;
  // Gap and thickness keep their share of the size as it shrinks.
  const float scale = crosshairSize > 0.f ? size / crosshairSize : 1.f;
  const float gap = crosshairGap * scale;
  const float thickness = std::max(1.f, crosshairThickness * scale);
  // With size 24 and gap 6 an arm is 9 long and its centre sits 7.5 out, so it covers 3 to 12 from
  // the middle. At size 12 the gap is 3, the arm 4.5 and the thickness 1.
  const float arm = std::max(0.f, (size - gap) * 0.5f);
  const float off = (gap + arm) * 0.5f;
  const std::array<std::pair<glm::vec2, glm::vec2>, 4> bars{{
      {{-off, 0}, {arm, thickness}},
      {{off, 0}, {arm, thickness}},
      {{0, -off}, {thickness, arm}},
      {{0, off}, {thickness, arm}},
  }};
  for (size_t i = 0; i < bars.size(); ++i) {
    auto* rect = crosshairBars[i]->gameObject().getComponent<ui::RectTransform>();
    rect->setAnchoredPosition(bars[i].first);
    rect->setSizeDelta(bars[i].second);
  }
}

void LocalHUD::showPoints(engine::Vec3 pos, std::int32_t points) {
  engine::GameObject* object = nullptr;
  if (LocalObjectPooler* pooler = LocalObjectPooler::singleton(context()))
    object = pooler->GetPooledObject(ObjectType::Point);
  // Covers both a scene without a pooler and a pooler that returns nothing.
  if (!object) object = ownPointObject();
  // Moved before it is activated, so it does not appear at its last place first.
  object->transform().setPosition(pos);
  object->setActive(true);
  if (Point* point = object->getComponent<Point>()) point->AssignValue(points);
}

engine::GameObject* LocalHUD::ownPointObject() {
  // Numbers go with their scene; forget those.
  std::erase_if(ownPoints_, [](const engine::Ref<engine::GameObject>& p) { return !p.get(); });
  for (auto& p : ownPoints_)
    if (engine::GameObject* o = p.get(); o && !o->activeSelf()) return o;
  engine::GameObject& o = context().createObject("Point");
  // Inactive while its parts are added; showPoints switches it on once it is in place.
  o.setActive(false);
  auto& text = o.addComponent<render::TextMesh>();
  text.characterSize = floatingPointSize;
  text.color = hudColor_;
  o.addComponent<Point>();
  ownPoints_.push_back(engine::makeRef(&o));
  return &o;
}

}  // namespace bh
