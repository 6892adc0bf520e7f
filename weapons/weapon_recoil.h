#pragma once
// On every gun: each shot kicks the gun model's inner node back and turns
// it by random amounts within the hip-fire or the aiming ranges; every
// frame it eases back to its rest pose (position by critically damped
// smoothing, rotation by spherical interpolation).
#include "platform/engine/component.h"
#include "weapons/weapon_parts.h"

namespace bh {

class WeaponRecoil : public engine::Component, public WeaponRecoilPart {
 public:
  engine::Transform* weaponFirstParent = nullptr;  // the node that recoils

  // Kick ranges, position in units, rotation in degrees.
  float minRecoilAmountHipfireX = -0.0001f, maxRecoilAmountHipfireX = 0.0001f;
  float minRecoilAmountHipfireY = 0.f, maxRecoilAmountHipfireY = 0.0005f;
  float minRecoilAmountHipfireZ = 0.02f, maxRecoilAmountHipfireZ = 0.03f;
  float minRecoilRotationAmountHipfireX = -2.f, maxRecoilRotationAmountHipfireX = -1.f;
  float minRecoilRotationAmountHipfireY = -0.5f, maxRecoilRotationAmountHipfireY = 0.5f;
  float minRecoilRotationAmountHipfireZ = -1.f, maxRecoilRotationAmountHipfireZ = 1.f;
  float minRecoilAmountAimingX = -0.00001f, maxRecoilAmountAimingX = 0.00001f;
  float minRecoilAmountAimingY = 0.f, maxRecoilAmountAimingY = 0.0003f;
  float minRecoilAmountAimingZ = 0.01f, maxRecoilAmountAimingZ = 0.02f;
  float minRecoilRotationAmountAimingX = -0.1f, maxRecoilRotationAmountAimingX = -0.1f;
  float minRecoilRotationAmountAimingY = -0.05f, maxRecoilRotationAmountAimingY = 0.05f;
  float minRecoilRotationAmountAimingZ = -0.1f, maxRecoilRotationAmountAimingZ = 0.1f;

  // The ranges in force, copied from one of the two sets.
  float currentMinPositionRecoilX = 0.f, currentMaxPositionRecoilX = 0.f;
  float currentMinPositionRecoilY = 0.f, currentMaxPositionRecoilY = 0.f;
  float currentMinPositionRecoilZ = 0.f, currentMaxPositionRecoilZ = 0.f;
  float currentMinRotationRecoilX = 0.f, currentMaxRotationRecoilX = 0.f;
  float currentMinRotationRecoilY = 0.f, currentMaxRotationRecoilY = 0.f;
  float currentMinRotationRecoilZ = 0.f, currentMaxRotationRecoilZ = 0.f;

  float recoilRecoverTimeX = 0.03f, recoilRecoverTimeY = 0.03f, recoilRecoverTimeZ = 0.03f;  // smooth times
  float recoilRotationRecoverTime = 10.f;  // per second

  // Rest pose of weaponFirstParent, taken when first active (rotation as
  // Euler angles in degrees).
  float gunOriginalX = 0.f, gunOriginalY = 0.f, gunOriginalZ = 0.f;
  float gunOriginalRotationX = 0.f, gunOriginalRotationY = 0.f, gunOriginalRotationZ = 0.f;
  float currentRecoilXPos = 0.f, currentRecoilYPos = 0.f, currentRecoilZPos = 0.f;
  float currentRecoilXPosV = 0.f, currentRecoilYPosV = 0.f, currentRecoilZPosV = 0.f;

  void AddRecoil() override;
  void SwitchAiming(bool aiming);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  engine::Quat restRotation() const;
  bool started_ = false;
};

}  // namespace bh
