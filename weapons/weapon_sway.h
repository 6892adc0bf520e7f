#pragma once
// In the local rig: tilts the weapon camera node with the look input (and
// rolls it with the sideways stick), smoothly, and eases its position back
// to where it started.
#include "platform/engine/component.h"

namespace bh {

class WeaponSway : public engine::Component {
 public:
  engine::Transform* weaponCam = nullptr;
  float smoothRotation = 6.f;   // per second
  float tiltAngle = 2.f;        // degrees per unit of look input
  float smoothPosition = 0.1f;  // seconds
  float positionOffset = 0.f;
  float clampValue = 0.025f;
  float tiltClampValue = 4.f;   // degrees
  float tiltCameraAroundX = 0.f, tiltCameraAroundY = 0.f, tiltCameraAroundZ = 0.f;
  float cameraOriginalX = 0.f, cameraOriginalY = 0.f, cameraOriginalZ = 0.f;
  float cameraPositionOffsetX = 0.f, cameraPositionOffsetZ = 0.f;
  float currentXPos = 0.f, currentZPos = 0.f;
  float currentXPosV = 0.f, currentZPosV = 0.f;

  void onStart() override;
  void onUpdate() override;
};

}  // namespace bh
