/*
 * Keeps a kicked pose for one model node and eases it back to the rest pose recorded in onStart.
 * AddRecoil draws random offsets from the ranges in force, storing the position for onUpdate to
 * write but turning the node at once. SwitchAiming chooses which set of ranges later kicks use,
 * and onUpdate runs the recovery once the rest pose is known.
 */
#include "weapons/weapon_recoil.h"

#include "platform/engine/context.h"

namespace bh {

// Hip fire until the aiming says otherwise (the ranges may come from data).
void WeaponRecoil::onCreate() { SwitchAiming(false); }

void WeaponRecoil::onStart() {
  if (!weaponFirstParent) return;
  const engine::Vec3 rest = weaponFirstParent->localPosition();
  gunOriginalX = currentRecoilXPos = rest.x;
  gunOriginalY = currentRecoilYPos = rest.y;
  gunOriginalZ = currentRecoilZPos = rest.z;
  // The rest rotation is the node's own; kept as Euler angles so that the
  // kicks add to it.
  const engine::Vec3 angles = engine::eulerAngles(weaponFirstParent->localRotation());
  gunOriginalRotationX = angles.x;
  gunOriginalRotationY = angles.y;
  gunOriginalRotationZ = angles.z;
  // Stays false when there is no node, and onUpdate then does nothing. Easing without a recorded
  // rest pose would pull the node toward zero.
  started_ = true;
}

engine::Quat WeaponRecoil::restRotation() const {
  return engine::euler(gunOriginalRotationX, gunOriginalRotationY, gunOriginalRotationZ);
}

// Copies the values, so a later edit to the hip-fire or aiming ranges counts only after another
// call. A kick already under way keeps its offsets.
void WeaponRecoil::SwitchAiming(bool aiming) {
  if (aiming) {
    currentMinPositionRecoilX = minRecoilAmountAimingX, currentMaxPositionRecoilX = maxRecoilAmountAimingX;
    currentMinPositionRecoilY = minRecoilAmountAimingY, currentMaxPositionRecoilY = maxRecoilAmountAimingY;
    currentMinPositionRecoilZ = minRecoilAmountAimingZ, currentMaxPositionRecoilZ = maxRecoilAmountAimingZ;
    currentMinRotationRecoilX = minRecoilRotationAmountAimingX, currentMaxRotationRecoilX = maxRecoilRotationAmountAimingX;
    currentMinRotationRecoilY = minRecoilRotationAmountAimingY, currentMaxRotationRecoilY = maxRecoilRotationAmountAimingY;
    currentMinRotationRecoilZ = minRecoilRotationAmountAimingZ, currentMaxRotationRecoilZ = maxRecoilRotationAmountAimingZ;
  } else {
    currentMinPositionRecoilX = minRecoilAmountHipfireX, currentMaxPositionRecoilX = maxRecoilAmountHipfireX;
    currentMinPositionRecoilY = minRecoilAmountHipfireY, currentMaxPositionRecoilY = maxRecoilAmountHipfireY;
    currentMinPositionRecoilZ = minRecoilAmountHipfireZ, currentMaxPositionRecoilZ = maxRecoilAmountHipfireZ;
    currentMinRotationRecoilX = minRecoilRotationAmountHipfireX, currentMaxRotationRecoilX = maxRecoilRotationAmountHipfireX;
    currentMinRotationRecoilY = minRecoilRotationAmountHipfireY, currentMaxRotationRecoilY = maxRecoilRotationAmountHipfireY;
    currentMinRotationRecoilZ = minRecoilRotationAmountHipfireZ, currentMaxRotationRecoilZ = maxRecoilRotationAmountHipfireZ;
  }
}

void WeaponRecoil::AddRecoil() {
  engine::Random& r = random();
  const float x = r.range(currentMinPositionRecoilX, currentMaxPositionRecoilX);
  const float y = r.range(currentMinPositionRecoilY, currentMaxPositionRecoilY);
  const float z = r.range(currentMinPositionRecoilZ, currentMaxPositionRecoilZ);
  const float rx = r.range(currentMinRotationRecoilX, currentMaxRotationRecoilX);
  const float ry = r.range(currentMinRotationRecoilY, currentMaxRotationRecoilY);
  const float rz = r.range(currentMinRotationRecoilZ, currentMaxRotationRecoilZ);
  // Kicks are measured from the rest pose, not from the current one, so rapid fire cannot push the
  // gun further and further away. A z draw of 0.025 puts the node 0.025 below its rest z, however
  // far it had recovered. The smoothing velocities are not reset.
  currentRecoilXPos = gunOriginalX - x;
  currentRecoilYPos = gunOriginalY - y;
  currentRecoilZPos = gunOriginalZ - z;
  if (weaponFirstParent)
    weaponFirstParent->setLocalRotation(
        engine::euler(gunOriginalRotationX + rx, gunOriginalRotationY + ry, gunOriginalRotationZ + rz));
}

void WeaponRecoil::onUpdate() {
  if (!weaponFirstParent || !started_) return;
  const float dt = clock().deltaTime;
  // smoothDamp keeps its speed between frames in the matching V field, so each axis needs its own.
  currentRecoilXPos = engine::smoothDamp(currentRecoilXPos, gunOriginalX, currentRecoilXPosV, recoilRecoverTimeX, dt);
  currentRecoilYPos = engine::smoothDamp(currentRecoilYPos, gunOriginalY, currentRecoilYPosV, recoilRecoverTimeY, dt);
  currentRecoilZPos = engine::smoothDamp(currentRecoilZPos, gunOriginalZ, currentRecoilZPosV, recoilRecoverTimeZ, dt);
  weaponFirstParent->setLocalPosition({currentRecoilXPos, currentRecoilYPos, currentRecoilZPos});
  // The slerp covers a fraction of the remaining angle: at dt 0.02 and a rate of 10 that is 0.2,
  // so a 2 degree kick has about 1.6 degrees left after one frame.
  weaponFirstParent->setLocalRotation(
      engine::slerp(weaponFirstParent->localRotation(), restRotation(), dt * recoilRotationRecoverTime));
}

}  // namespace bh
