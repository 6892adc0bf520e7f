/*
 * Eases a screen element towards a target size and colour. The repeating sight check picks the
 * target's red, green and blue, while enabling, aiming and lowering the gun pick its opacity. Each
 * frame onUpdate moves the shown values a step closer and writes them to the element. onStart
 * derives the sizes and the check interval, so the check begins only there or on a later enable.
 */
#include "weapons/weapon_crosshair.h"

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/physics/physics.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "weapons/weapon_aiming.h"
#include "weapons/weapon_animations.h"

namespace bh {

void WeaponCrosshair::onStart() {
  weaponAnimations = getComponent<WeaponAnimations>();
  weaponAiming = getComponent<WeaponAiming>();
  if (crosshairUpdatesPerSecond <= 0.f) {
    log().error("crosshairUpdatesPerSecond of {} must be positive; checking 10 times a second", name());
    crosshairUpdatesPerSecond = 10.f;
  }
  crosshairUpdateRate = 1.f / crosshairUpdatesPerSecond;
  originalSize = {crosshairSize, crosshairSize};
  currentSize = originalSize;
  lerpToColor = customColor;
  smallSize = originalSize / 3.f;
  currentColor.a = clearValue;  // it fades in
  applyToCrosshair(originalSize);
  const float unequip = weaponAnimations ? weaponAnimations->UnequipAnimationLength() : 0.f;
  // With fadeSpeed 1, a lowering clip of 0.5 seconds gives a fade speed of 2, so shorter clips
  // fade faster. A length of 0 cannot be divided by and leaves fadeSpeed as it is.
  dynamicFadeSpeed = unequip > 0.f ? fadeSpeed / unequip : fadeSpeed;
  started_ = true;
  if (!isRunning(check_)) check_ = startRoutine(sightCheck());
}

void WeaponCrosshair::onEnable() {
  ApplySettings();
  currentSize = originalSize;
  lerpToColor.a = fullValue;
  // Before onStart has run the check is left for it to start; the isRunning test keeps a second
  // check from running beside the first.
  if (started_ && !isRunning(check_)) check_ = startRoutine(sightCheck());
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplySettings(); });
}

void WeaponCrosshair::onDisable() { settingsSub_.reset(); }

void WeaponCrosshair::SetCrosshair(engine::GameObject* element) {
  crosshair = element;
  currentColor.a = clearValue;
  // Before onStart currentSize is still zero, which would collapse the element, so the configured
  // size is used.
  applyToCrosshair(started_ ? currentSize : engine::Vec2{crosshairSize, crosshairSize});
}

void WeaponCrosshair::ApplySettings() {
  const std::int32_t color = UPlayerPrefs::GetInt(context(), SettingsList::hud_color_key);
  customColor = List::HudColor(color);
}

void WeaponCrosshair::ConfigureForAiming(bool aiming) {
  currentSize = aiming ? smallSize : originalSize;
  lerpToColor.a = aiming ? clearValue : fullValue;
  dynamicFadeSpeed = fadeSpeed * 1.3f;
}

engine::Routine WeaponCrosshair::sightCheck() {
  while (true) {
    engine::Transform* eye = weaponCam;
    if (!eye)
      if (engine::GameObject* camera = context().scenes().findWithTag("PlayerCamera")) eye = &camera->transform();
    if (eye) {
      if (physics::Physics::of(context()).raycast(eye->position(), eye->forward(), raycastDistance, crosshairMask)) {
        lerpToColor.r = redValue;
        lerpToColor.g = clearValue;
        lerpToColor.b = clearValue;
      } else {
        lerpToColor.r = customColor.r;
        lerpToColor.g = customColor.g;
        lerpToColor.b = customColor.b;
      }
    }
    co_await engine::waitSeconds(crosshairUpdateRate);
  }
}

engine::Vec2 WeaponCrosshair::shownSize() const {
  auto* rect = crosshair ? crosshair->getComponent<ui::RectTransform>() : nullptr;
  return rect ? rect->sizeDelta() : currentSize;
}

void WeaponCrosshair::onUpdate() {
  const float dt = clock().deltaTime;
  // Starts from the element's present size. A frame of 0.02 seconds at shrinkSpeed 1 closes 2
  // percent of the remaining gap; the clamp stops a long frame from overshooting.
  const engine::Vec2 size = glm::mix(shownSize(), currentSize, engine::clamp(dt * shrinkSpeed, 0.f, 1.f));
  currentColor = glm::mix(currentColor, lerpToColor, engine::clamp(dt * dynamicFadeSpeed, 0.f, 1.f));
  applyToCrosshair(size);
}

void WeaponCrosshair::applyToCrosshair(engine::Vec2 size) {
  if (!crosshair) return;
  if (auto* rect = crosshair->getComponent<ui::RectTransform>()) rect->setSizeDelta(size);
  for (ui::Graphic* g : crosshair->getComponentsInChildren<ui::Graphic>(true)) g->setColor(currentColor);
}

}  // namespace bh
