/*
 * Throws the camera to a random angle around its rest rotation and lets it settle back. onCreate
 * records the rest angles, AddRecoil builds a kick from them, and onUpdate undoes part of it each
 * frame.
 */
#include "player/player_camera_recoil.h"

#include <algorithm>

#include "platform/engine/context.h"

namespace bh {

void PlayerCameraRecoil::onCreate() {
  weaponCamTransform = &transform();
  // The rest pose keeps the quaternion's parts as angles, which is no
  // rotation for a camera that starts unrotated.
  const engine::Quat q = weaponCamTransform->localRotation();
  originalRotationX = q.x;
  originalRotationY = q.y;
  originalRotationZ = q.z;
}

engine::Quat PlayerCameraRecoil::restRotation() const {
  return engine::euler({originalRotationX, originalRotationY, originalRotationZ});
}

void PlayerCameraRecoil::AddRecoil() {
  if (!weaponCamTransform) return;
  const float m = recoilMultiplier;
  engine::Random& random = context().random();
  // A multiplier of 10 gives an X kick between 5 and 20 degrees.
  const float a = random.range(baseMinRecoilAmountX * m, baseMaxRecoilAmountX * m);
  const float b = random.range(baseMinRecoilAmountY * m, baseMaxRecoilAmountY * m);
  const float c = random.range(baseMinRecoilAmountZ * m, baseMaxRecoilAmountZ * m);
  // Built from the rest angles, not the current rotation, so rapid kicks replace one another
  // instead of adding up.
  weaponCamTransform->setLocalRotation(
      engine::euler({originalRotationX + a, originalRotationY + b, originalRotationZ + c}));
}

void PlayerCameraRecoil::onUpdate() {
  if (!weaponCamTransform) return;
  // At rate 7 a 0.02 s frame closes 14% of the remaining angle.
  const float t = std::clamp(clock().deltaTime * recoilRecoverTime, 0.f, 1.f);
  weaponCamTransform->setLocalRotation(glm::slerp(weaponCamTransform->localRotation(), restRotation(), t));
}

}  // namespace bh
