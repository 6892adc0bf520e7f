#pragma once
// On the local player's camera: kicks the camera by a random rotation on
// shots, melee swings and damage (each caller sets the strength first) and
// eases it back to its rest rotation.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh {

class PlayerCameraRecoil : public engine::Component {
 public:
  float recoilMultiplier = 1.f;
  engine::Transform* weaponCamTransform = nullptr;
  float originalRotationX = 0.f, originalRotationY = 0.f, originalRotationZ = 0.f;
  // Degrees per unit of multiplier.
  float baseMinRecoilAmountX = 0.5f, baseMaxRecoilAmountX = 2.f;
  float baseMinRecoilAmountY = -0.5f, baseMaxRecoilAmountY = 0.5f;
  float baseMinRecoilAmountZ = 0.05f, baseMaxRecoilAmountZ = 0.05f;
  float recoilRecoverTime = 7.f;  // per second

  float RecoilMultiplier() const { return recoilMultiplier; }
  void RecoilMultiplier(float m) { recoilMultiplier = m; }

  // One kick with the current multiplier.
  void AddRecoil();
  engine::Quat restRotation() const;

  void onCreate() override;
  void onUpdate() override;
};

}  // namespace bh
