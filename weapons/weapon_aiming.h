#pragma once
// On every gun: aiming down the sight, a toggle a gun with a sight allows.
// The gun model's outer node eases between its hip position and a sight
// position worked out from the gun's nodes (the reticle ends on the view's
// centre line), and the state is handed to the recoil, the crosshair, the
// camera's zoom, the head bob and the player's speed and sensitivity.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "weapons/weapon_parts.h"

namespace bh {

class Headbob;
class PlayerCameraFOV;
class PlayerMovement;
class WeaponBuilder;
class WeaponCrosshair;
class WeaponRecoil;

class WeaponAiming : public engine::Component, public WeaponAimingPart {
 public:
  engine::Transform* weaponSecondParent = nullptr;  // moved between hip and sight
  engine::Transform* aimingPosObject = nullptr;     // where the reticle goes when aimed
  engine::Transform* ammoUI = nullptr;              // the ammo counter, put beside the reticle
  WeaponRecoil* weaponRecoil = nullptr;             // siblings, on creation
  WeaponBuilder* weaponBuilder = nullptr;
  WeaponCrosshair* weaponCrosshair = nullptr;
  engine::Transform* reticlePos = nullptr;          // first descendant named "ReticlePos"
  PlayerCameraFOV* playerCamFOV = nullptr;          // on "PlayerCamera"
  Headbob* headbob = nullptr;                       // first one below the gun
  PlayerMovement* playerMovement = nullptr;         // on "LocalPlayer"
  engine::Vec3 hipfirePos{0.f}, aimingPos{0.f}, currentPos{0.f};
  float aimTime = 15.f;  // approach rate per second
  float ironSightAimingOffset = 0.f;
  float redDotSightAimingOffset = 0.f;
  float acogSightAimingOffset = -0.1f;
  float ironSightZoom = 1.5f;
  float redDotSightZoom = 2.f;
  float acogSightZoom = 3.f;
  float zoomLevel = 0.f;  // the attached sight's zoom factor
  bool currentlyAiming = false;
  float ironsightXOffset = 0.f;
  float rdsXOffset = -0.01f;
  float acogXOffset = -0.005f;

  bool CurrentlyAiming() const override { return currentlyAiming; }
  void SetCurrentlyAiming(bool aiming) override { currentlyAiming = aiming; }
  void UpdateAimingStatus() override;

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  void findPartners();
  // The hip and sight positions of weaponSecondParent.
  void placeSight(float depthOffset, float sideOffset);
};

}  // namespace bh
