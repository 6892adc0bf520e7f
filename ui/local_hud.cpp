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
#include "ui/hud_message.h"
#include "ui/point.h"
#include "core/local_object_pooler.h"
#include "weapons/weapon_ammunition.h"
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

float LocalHUD::overlayAlphaFor(float health, float maxHealth) const {
  if (maxHealth <= 0.f) return 0.f;  // no local player yet
  return overlayMaxAlpha * std::clamp(1.f - health / maxHealth, 0.f, 1.f);
}

void LocalHUD::onCreate() {
  build();
  wireMessages();
}

void LocalHUD::build() {
  engine::GameObject& root = context().createObject("HUD", &transform());
  root.setLayer(gameObject().layer());
  // Fills the screen as a root canvas, and its parent when the LocalUI
  // object is a canvas itself.
  root.addComponent<ui::RectTransform>().setPlacement(ui::fill());
  playerUI = &root.addComponent<ui::Canvas>();
  // No raycaster: the HUD is drawn but never hit.

  // Drawn first, so the counters stay readable over it.
  screenBlood = &deaf(ui::createImage(root, "ScreenBlood", ui::fill(), toColor(overlayColor)));
  screenBlood->setAlpha(0.f);

  crosshair = &ui::createElement(root, "Crosshair", ui::at({0, 0}, {crosshairSize, crosshairSize}));
  for (ui::Image*& bar : crosshairBars) bar = &deaf(ui::createImage(*crosshair, "Bar", ui::at({0, 0}, {0, 0})));
  layoutCrosshair(crosshairSize);

  ammoText = &deaf(ui::createText(root, "AmmoCounter", ui::at({-32, 24}, {520, 120}, ui::kBottomRight), "",
                                  messageFontSize, ui::TextAnchor::LowerRight));
  ammoText->setFontStyle(ui::FontStyle::Bold);

  healthBack = &deaf(ui::createImage(root, "HealthBar", ui::at({32, 28}, {260, 14}, ui::kBottomLeft),
                                     toColor(healthBackColor)));
  healthFill = &deaf(ui::createImage(healthBack->gameObject(), "Fill", ui::fill(2), toColor(healthColor)));
  healthFill->setType(ui::ImageType::Filled);
  healthFill->setFillMethod(ui::FillMethod::Horizontal);

  pointText = &deaf(ui::createText(root, "Points", ui::at({32, 50}, {400, 64}, ui::kBottomLeft), "0",
                                   pointsFontSize, ui::TextAnchor::LowerLeft));
  pointText->setFontStyle(ui::FontStyle::Bold);

  messageText = &deaf(ui::createText(root, "Message", ui::at({0, 120}, {1200, 100}), "", messageFontSize));
  messageText->setFontStyle(ui::FontStyle::Bold);
  messageGroup = &ui::addCanvasGroup(messageText->gameObject(), 0.f);
  messageGroup->setBlocksRaycasts(false);
  messageGroup->setInteractable(false);
}

void LocalHUD::wireMessages() {
  if (messagesWired_) return;
  HUDMessage* messages = getComponent<HUDMessage>();
  if (!messages) return;
  messagesWired_ = true;
  if (messages->messageText || messages->messageGroup) {
    // The template placed the announcements itself; its layout wins.
    messageText->gameObject().setActive(false);
    return;
  }
  messages->messageText = messageText;
  messages->messageGroup = messageGroup;
}

void LocalHUD::onStart() {
  // The queue may have been added after this component; without one the
  // HUD brings its own, so announcements always have a place.
  if (!getComponent<HUDMessage>()) gameObject().addComponent<HUDMessage>();
  wireMessages();
}

void LocalHUD::onEnable() {
  ApplySettings();
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplySettings(); });
  pointsSub_ = PlayerScore::shared(context()).onShowPoints.subscribe(
      [this](engine::Vec3 pos, std::int32_t points) { showPoints(pos, points); });
  refresh();
}

void LocalHUD::onDisable() {
  settingsSub_.reset();
  pointsSub_.reset();
}

void LocalHUD::onDestroy() {
  for (auto& p : ownPoints_)
    if (engine::GameObject* o = p.get()) context().destroy(*o);
  ownPoints_.clear();
}

void LocalHUD::ApplySettings() {
  const std::int32_t color = UPlayerPrefs::GetInt(context(), SettingsList::hud_color_key);
  // A stored index outside the palette (a damaged store) shows the first colour.
  hudColor_ = List::hudColors[color >= 0 && static_cast<size_t>(color) < List::hudColors.size()
                                  ? static_cast<size_t>(color)
                                  : 0];
  ammoCountSize_ = std::max(0, UPlayerPrefs::GetInt(context(), SettingsList::ammo_count_size_key));
  if (!crosshairDriven_)
    for (ui::Image* bar : crosshairBars) bar->setColor(toColor(hudColor_));
  ammoText->setColor(toColor(hudColor_));
  pointText->setColor(toColor(hudColor_));
  if (ammoCountSize_ > 0) ammoText->setFontSize(static_cast<float>(ammoCountSize_) * ammoCounterScale);
  refresh();
}

void LocalHUD::onLateUpdate() { refresh(); }

void LocalHUD::setText(ui::Text& text, std::string value) {
  if (text.text() != value) text.setText(std::move(value));
}

void LocalHUD::refresh() {
  const Inputs::Shared& in = Inputs::shared(context());
  screenBlood->setAlpha(overlayAlphaFor(in.localPlayerHealth, in.localPlayerMaxHealth));

  const bool hasHealth = in.localPlayerMaxHealth > 0.f;
  healthBack->gameObject().setActive(hasHealth);
  if (hasHealth) healthFill->setFillAmount(std::clamp(in.localPlayerHealth / in.localPlayerMaxHealth, 0.f, 1.f));

  setText(*pointText, std::to_string(in.localPlayerPoints));

  engine::GameObject* rig = in.localPlayer.get();
  WeaponController* controller = rig ? rig->getComponent<WeaponController>() : nullptr;
  refreshAmmo(controller);

  refreshCrosshair(controller);
}

void LocalHUD::refreshCrosshair(WeaponController* controller) {
  engine::GameObject* gun = controller ? controller->ActiveWeapon() : nullptr;
  auto* driver = gun ? gun->getComponent<WeaponCrosshair>() : nullptr;
  crosshairDriven_ = driver != nullptr;
  if (driver) {
    if (driver->crosshair != crosshair) driver->SetCrosshair(crosshair);
    crosshair->setActive(gun->activeInHierarchy());
    if (auto* rect = crosshair->getComponent<ui::RectTransform>()) layoutCrosshair(rect->sizeDelta().x);
    return;
  }
  const bool aiming = controller && controller->activeWeaponAiming && controller->activeWeaponAiming->CurrentlyAiming();
  crosshair->setActive(gun && gun->activeInHierarchy() && !aiming);
}

void LocalHUD::layoutCrosshair(float size) {
  if (size == crosshairLaidOut_) return;
  crosshairLaidOut_ = size;
  // Gap and thickness keep their share of the size as it shrinks.
  const float scale = crosshairSize > 0.f ? size / crosshairSize : 1.f;
  const float gap = crosshairGap * scale;
  const float thickness = std::max(1.f, crosshairThickness * scale);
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

void LocalHUD::refreshAmmo(WeaponController* controller) {
  const WeaponAmmunition* ammo = controller ? controller->activeWeaponAmmunition : nullptr;
  const bool show = ammo && ammoCountSize_ > 0 && ammo->gameObject().activeInHierarchy();
  ammoText->gameObject().setActive(show);
  if (show) setText(*ammoText, std::to_string(ammo->bulletsInClip) + " / " + std::to_string(ammo->ammoLeft));
}

void LocalHUD::showPoints(engine::Vec3 pos, std::int32_t points) {
  engine::GameObject* object = nullptr;
  if (LocalObjectPooler* pooler = LocalObjectPooler::singleton(context()))
    object = pooler->GetPooledObject(ObjectType::Point);
  if (!object) object = ownPointObject();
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
  o.setActive(false);
  auto& text = o.addComponent<render::TextMesh>();
  text.characterSize = floatingPointSize;
  text.color = hudColor_;
  o.addComponent<Point>();
  ownPoints_.push_back(engine::makeRef(&o));
  return &o;
}

}  // namespace bh
