// The player camera: kick ranges and recovery, field of view and aim zoom.
#include <gtest/gtest.h>

#include <cmath>

#include "core/uplayer_prefs.h"
#include "platform/render/camera.h"
#include "player/player_camera_fov.h"
#include "player/player_camera_recoil.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "tests/weapons/weapon_rig.h"

namespace bh {
namespace {

// Tests the camera's random kick with its recovery, and the field of view that follows from the
// saved setting and the sight's zoom. The fixture builds a bare camera with both components and no
// gun. Settings are written to the preferences and announced through the save event, after which
// frames are run for the view to ease to its target. This helper maps Euler angles from 0 to 360
// onto signed ones, so 350 becomes -10 and ranges around zero can be compared.
float signedDegrees(float a) { return a > 180.f ? a - 360.f : a; }

class PlayerCameraTest : public test::WeaponMatch {
 protected:
  void SetUp() override {
    startWeapons(1);
    engine::GameContext& ctx = client(0);
    // Holds activation back until the end of this method, so the recoil and field of view
    // components wake with the camera already beside them.
    auto deferred = ctx.deferActivation();
    camera = &ctx.createObject("PlayerCamera");
    cam = &camera->addComponent<render::Camera>();
    recoil = &camera->addComponent<PlayerCameraRecoil>();
    fov = &camera->addComponent<PlayerCameraFOV>();
  }
  engine::GameObject* camera = nullptr;
  render::Camera* cam = nullptr;
  PlayerCameraRecoil* recoil = nullptr;
  PlayerCameraFOV* fov = nullptr;
};

TEST_F(PlayerCameraTest, ADamageKickStaysInItsRangesAndRecoversAtSevenPerSecond) {
  step(1);
  recoil->recoilMultiplier = 10.f;  // a damage hit
  float minX = 1e9f, maxX = -1e9f, maxAbsY = 0.f;
  // No frame runs between kicks, yet the angles stay in range, so each kick sets the rotation
  // afresh and does not add to the last. With 400 random draws, coming within a degree of both
  // ends of the x range is practically certain.
  for (int i = 0; i < 400; ++i) {
    recoil->AddRecoil();
    const engine::Vec3 e = engine::eulerAngles(camera->transform().localRotation());
    const float x = signedDegrees(e.x), y = signedDegrees(e.y), z = signedDegrees(e.z);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    maxAbsY = std::max(maxAbsY, std::fabs(y));
    EXPECT_NEAR(z, 0.5f, 1e-3f);
  }
  EXPECT_GE(minX, 5.f - 1e-3f);
  EXPECT_LE(maxX, 20.f + 1e-3f);
  EXPECT_LT(minX, 6.f) << "the whole range is used";
  EXPECT_GT(maxX, 19.f);
  EXPECT_LE(maxAbsY, 5.f + 1e-3f);
  EXPECT_GT(maxAbsY, 4.f);

  const engine::Quat kicked = camera->transform().localRotation();
  const float before = engine::angle(kicked, engine::identityRotation());
  // One frame of 0.05 s at 7 per second recovers 0.05 * 7 = 0.35 of the angle, so 65 percent of
  // the kick is left.
  client(0).frame(0.05f);
  const float after = engine::angle(camera->transform().localRotation(), engine::identityRotation());
  EXPECT_NEAR(after, before * (1.f - 0.05f * 7.f), 0.05f);
  client(0).advance(2.f);
  EXPECT_LT(engine::angle(camera->transform().localRotation(), engine::identityRotation()), 0.01f);
}

TEST_F(PlayerCameraTest, TheFieldOfViewFollowsTheSettingAndTheSightZoom) {
  struct Case {
    int setting;
    bool scaling;
    float zoom;
    bool aiming;
    float expected;
  };
  // With scaling on, aiming divides the setting by the zoom: 90 / 1.5 = 60 and 75 / 3 = 25. With
  // scaling off or without aiming the setting stands. A zoom of 0 does no harm while not aiming,
  // and a stored setting of 0 falls back to 70.
  for (const Case c : {Case{90, true, 1.5f, true, 60.f}, Case{90, false, 1.5f, true, 90.f},
                       Case{75, true, 3.f, true, 25.f}, Case{75, true, 3.f, false, 75.f},
                       Case{70, true, 0.f, false, 70.f}, Case{0, true, 1.f, false, 70.f}}) {
    SCOPED_TRACE(testing::Message() << "setting " << c.setting << " scaling " << c.scaling << " zoom " << c.zoom
                                    << " aiming " << c.aiming);
    UPlayerPrefs::SetInt(client(0), SettingsList::field_of_view_key, c.setting);
    UPlayerPrefs::SetBool(client(0), SettingsList::field_of_view_ads_scaling_key, c.scaling);
    // Writing the preferences alone is not enough; this event tells the camera to read them again.
    SettingsController::shared(client(0)).onSaveSettings.raise();
    fov->zoomLevel = c.zoom;
    fov->SwitchAiming(c.aiming);
    client(0).advance(1.f);
    EXPECT_NEAR(cam->fieldOfView, c.expected, 0.01f);
  }
}

TEST_F(PlayerCameraTest, ASettingChangeWhileAimingTakesEffectWithinAFewFrames) {
  UPlayerPrefs::SetInt(client(0), SettingsList::field_of_view_key, 60);
  UPlayerPrefs::SetBool(client(0), SettingsList::field_of_view_ads_scaling_key, true);
  SettingsController::shared(client(0)).onSaveSettings.raise();
  fov->zoomLevel = 1.5f;
  fov->SwitchAiming(true);
  client(0).advance(1.f);
  ASSERT_NEAR(cam->fieldOfView, 40.f, 0.01f);
  UPlayerPrefs::SetInt(client(0), SettingsList::field_of_view_key, 90);
  SettingsController::shared(client(0)).onSaveSettings.raise();
  // The target moves from 60 / 1.5 = 40 to 90 / 1.5 = 60 while the aim is held. Ten frames leave a
  // small rest of the easing, hence the wider tolerance.
  client(0).step(10);
  EXPECT_NEAR(cam->fieldOfView, 60.f, 0.5f);
}

}  // namespace
}  // namespace bh
