/*
 * Eases the camera's field of view towards the stored setting divided by the current zoom.
 * ApplyFovSetting loads the setting on creation and after each settings save heard while enabled;
 * SwitchAiming picks the zoom, and onUpdate closes the gap.
 */
#include "player/player_camera_fov.h"

#include <algorithm>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/camera.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh {

void PlayerCameraFOV::onCreate() {
  weaponCam = getComponent<render::Camera>();
  ApplyFovSetting();
}

void PlayerCameraFOV::onEnable() {
  settingsSub_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplyFovSetting(); });
}

void PlayerCameraFOV::onDisable() { settingsSub_.reset(); }

void PlayerCameraFOV::ApplyFovSetting() {
  const auto stored = UPlayerPrefs::GetInt(context(), SettingsList::field_of_view_key);
  const bool inRange = stored >= SettingsList::field_of_view_min && stored <= SettingsList::field_of_view_max;
  FOV = static_cast<float>(inRange ? stored : SettingsList::field_of_view_default);
  FOVScaling = UPlayerPrefs::GetBool(context(), SettingsList::field_of_view_ads_scaling_key);
}

// Takes zoomLevel and FOVScaling as they are at the call; later changes to either wait for the
// next call.
void PlayerCameraFOV::SwitchAiming(bool aiming) { currentZoom = aiming && FOVScaling ? zoomLevel : 1.f; }

void PlayerCameraFOV::onUpdate() {
  if (!weaponCam) return;
  // A gun without a sight leaves a zoom of 0; it can never aim, but never divide by it.
  const float zoom = currentZoom > 0.f ? currentZoom : 1.f;
  float fov = weaponCam->fieldOfView;
  // With FOV 70 and zoom 2 the target is 35; at smooth 25 a 0.02 s frame covers half the gap, from
  // 70 to 52.5. The clamp keeps a long frame from overshooting.
  fov += (FOV / zoom - fov) * std::clamp(clock().deltaTime * smooth, 0.f, 1.f);
  weaponCam->fieldOfView = fov;
  if (worldUICam) worldUICam->fieldOfView = fov;
}

}  // namespace bh
