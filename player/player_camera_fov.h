#pragma once
// On the local player's camera (tagged "PlayerCamera"): the field of view
// from the settings, narrowed by the sight's zoom while aiming when the
// player chose to scale it, eased towards its target every frame on the
// camera and on the world-interface camera.
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace bh::render {
class Camera;
}

namespace bh {

class PlayerCameraFOV : public engine::Component {
 public:
  render::Camera* weaponCam = nullptr;   // on this object, when first active
  render::Camera* worldUICam = nullptr;  // scene
  float FOV = 70.f;                      // replaced by the setting
  float smooth = 25.f;                   // per second
  bool FOVScaling = false;
  float zoomLevel = 1.f;                 // written by the gun in hand
  float currentZoom = 1.f;

  float ZoomLevel() const { return zoomLevel; }
  void ZoomLevel(float zoom) { zoomLevel = zoom; }

  // Re-reads the field of view and its aim scaling. A stored field of view
  // outside the settings' range (absent or damaged) counts as the default.
  void ApplyFovSetting();
  void SwitchAiming(bool aiming);

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  engine::Subscription settingsSub_;
};

}  // namespace bh
