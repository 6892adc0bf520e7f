/*
 * Turns the weapon camera node toward a tilt computed afresh from the current input each frame, so
 * the tilt does not build up. The position is smoothed back to the start recorded in onStart, with
 * y held fixed.
 */
#include "weapons/weapon_sway.h"

#include "platform/engine/context.h"
#include "settings/inputs.h"

namespace bh {

void WeaponSway::onStart() {
  if (!weaponCam) return;
  const engine::Vec3 start = weaponCam->localPosition();
  cameraOriginalX = currentXPos = start.x;
  cameraOriginalY = start.y;
  cameraOriginalZ = currentZPos = start.z;
}

void WeaponSway::onUpdate() {
  if (!weaponCam) return;
  const Inputs::Shared& in = Inputs::shared(context());
  const float dt = clock().deltaTime;
  tiltCameraAroundX = in.mouseY * tiltAngle;
  tiltCameraAroundY = in.mouseX * tiltAngle;
  tiltCameraAroundZ = engine::clamp(in.horizontal * tiltAngle, -tiltClampValue, tiltClampValue);
  // Yaw runs against the look input: a mouseX of 1.5 at tiltAngle 2 gives -3 degrees. Only the
  // roll is clamped.
  const engine::Quat target = engine::euler(in.mouseY * tiltAngle, -in.mouseX * tiltAngle, tiltCameraAroundZ);
  // At 60 frames a second and a rate of 6, each frame closes about a tenth of the remaining angle.
  weaponCam->setLocalRotation(engine::slerp(weaponCam->localRotation(), target, dt * smoothRotation));

  // The offsets are kept at zero: the position only eases back to its start.
  cameraPositionOffsetX = engine::clamp(0.f, -clampValue, clampValue);
  cameraPositionOffsetZ = engine::clamp(0.f, -clampValue, clampValue);
  currentXPos = engine::smoothDamp(currentXPos, cameraOriginalX + cameraPositionOffsetX, currentXPosV, smoothPosition, dt);
  currentZPos = engine::smoothDamp(currentZPos, cameraOriginalZ + cameraPositionOffsetZ, currentZPosV, smoothPosition, dt);
  weaponCam->setLocalPosition({currentXPos, cameraOriginalY, currentZPos});
}

}  // namespace bh
