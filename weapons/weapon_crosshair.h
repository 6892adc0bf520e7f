#pragma once
// On every gun: drives the screen's crosshair while the gun is in hand. It
// fades in when the gun is raised and out when it is lowered, shrinks to a
// third and fades while aimed, and turns red while a target lies under it
// (a ray from the weapon camera, checked a few times a second). Colours
// follow the HUD colour setting. The crosshair is a screen element whose
// size and graphics' colour this part sets; the HUD hands it over.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/physics/collision_matrix.h"
#include "weapons/weapon_parts.h"

namespace bh {

class WeaponAiming;
class WeaponAnimations;

class WeaponCrosshair : public engine::Component, public WeaponCrosshairPart {
 public:
  WeaponAnimations* weaponAnimations = nullptr;  // siblings, when first active
  WeaponAiming* weaponAiming = nullptr;
  engine::GameObject* crosshair = nullptr;       // the screen element (SetCrosshair)
  float crosshairSize = 100.f;                   // pixels
  float redValue = 0.7f;
  float clearValue = 0.f;                        // transparent opacity
  float fullValue = 1.f;                         // opaque
  engine::Transform* weaponCam = nullptr;        // the ray's origin; the "PlayerCamera" when not set
  float raycastDistance = 100.f;
  physics::LayerMask crosshairMask = physics::kAllLayers;
  float crosshairUpdatesPerSecond = 10.f;
  float crosshairUpdateRate = 0.1f;              // = 1 / crosshairUpdatesPerSecond
  float shrinkSpeed = 1.f;
  float fadeSpeed = 1.f;
  engine::Vec2 originalSize{0.f}, smallSize{0.f}, currentSize{0.f};
  engine::Vec4 lerpToColor{1.f}, customColor{1.f};
  engine::Vec4 currentColor{1.f, 1.f, 1.f, 0.f};  // what the crosshair shows now
  float dynamicFadeSpeed = 1.f;

  // Takes over the crosshair element: its size and (faded-out) colour.
  void SetCrosshair(engine::GameObject* element);
  void ConfigureForAiming(bool aiming);
  void ChangeWeapon() override { lerpToColor.a = clearValue; }
  void ApplySettings();

  void onStart() override;
  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  engine::Routine sightCheck();
  void applyToCrosshair(engine::Vec2 size);
  engine::Vec2 shownSize() const;
  bool started_ = false;
  engine::RoutineHandle check_{};
  engine::Subscription settingsSub_;
};

}  // namespace bh
