// Stored graphics, audio and colour settings reaching the renderer, the
// mixer groups and the arm material, through real stores and the settings
// controller's save event.
#include <gtest/gtest.h>

#include <memory>

#include "core/client_stores.h"
#include "core/uplayer_prefs.h"
#include "platform/audio/context_audio.h"
#include "platform/audio/mixer.h"
#include "platform/engine/captured_log.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_world.h"
#include "settings/player_color_applier.h"
#include "settings/quality_applier.h"
#include "settings/settings_applier.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_log.h"
#include "tests/settings/settings_fixture.h"

namespace bh {
namespace {

using render::ShadowProjection;
using render::ShadowQuality;

// Tests here write preferences, let a SettingsApplier act on them, and read the result back from a
// windowless renderer and the mixer groups. Values stored before the applier's first step are
// applied by that step; later ones need save().
class SettingsApplierTest : public testing::StoreFixture {
 protected:
  SettingsApplierTest() {
    renderer = render::createNullRenderer({1280, 720});
    render::RenderWorld::of(*ctx).setRenderer(renderer.get());
  }
  // This body runs before the renderer member is destroyed, and ctx belongs to the base class,
  // which goes later still. Without the reset the render world would hold a dangling pointer in
  // between.
  ~SettingsApplierTest() override { render::RenderWorld::of(*ctx).setRenderer(nullptr); }

  // The native size is written to the plain store directly, while setInt and setBool go through
  // UPlayerPrefs. A failed ASSERT here leaves just this helper, not the test that called it.
  void storeNativeSize(int width, int height) {
    store::PlainPrefs* plain = clientStores(*ctx).plainPrefs();
    ASSERT_NE(plain, nullptr);
    plain->setInt(SettingsController::screen_width_original_key, width);
    plain->setInt(SettingsController::screen_height_original_key, height);
  }
  void setInt(std::string_view key, int value) { UPlayerPrefs::SetInt(*ctx, key, value); }
  void setBool(std::string_view key, bool value) { UPlayerPrefs::SetBool(*ctx, key, value); }
  // A settings change somewhere in the game.
  void save() { SettingsController::shared(*ctx).onSaveSettings.raise(); }

  // Store the starting settings before calling this. Tests that change the applier's fields add
  // the component themselves, since the step here already applies them.
  SettingsApplier& addApplier() {
    SettingsApplier& a = ctx->createObject("Settings").addComponent<SettingsApplier>();
    ctx->step();  // first active: applies once
    return a;
  }
  // The group must exist, as the result of the lookup is dereferenced unchecked.
  float volume(std::string_view group) { return audio::mixerGroup(*ctx, group)->volumeDecibels(); }
  const render::QualitySettings& quality() { return renderer->quality(); }

  std::unique_ptr<render::Renderer> renderer;
};

TEST_F(SettingsApplierTest, RenderResolutionIsAFractionOfTheStoredNativeSize) {
  storeNativeSize(2400, 1080);
  setInt(SettingsList::resolution_key, 4);
  addApplier();
  EXPECT_EQ(renderer->renderSize(), glm::ivec2(2400, 1080));

  // Settings 0 to 4 mean 1/8, 1/4, 1/2, 3/4 and the full size: 3 gives 2400 * 3/4 = 1800 by 1080 *
  // 3/4 = 810. The order jumps about so that scaling the previous size would show: 0 after 3 would
  // then give a width of 225, not 300.
  const struct {
    int setting;
    glm::ivec2 size;
  } cases[] = {{3, {1800, 810}}, {0, {300, 135}}, {1, {600, 270}}, {2, {1200, 540}}, {4, {2400, 1080}}};
  for (const auto& c : cases) {
    setInt(SettingsList::resolution_key, c.setting);
    save();
    EXPECT_EQ(renderer->renderSize(), c.size) << "render_resolution " << c.setting;
  }
  // Outside the table: the last resolution stays.
  for (int bad : {5, -1, 100}) {
    // The cases ended on setting 4, so the full size is what has to survive. 5 and -1 lie just
    // outside the table.
    setInt(SettingsList::resolution_key, bad);
    save();
    EXPECT_EQ(renderer->renderSize(), glm::ivec2(2400, 1080)) << "render_resolution " << bad;
  }
}

// Setting 2 halves 1280 x 720 to 640 x 360. If the current render size were the base, the two
// further saves would shrink it to 320 x 180 and then 160 x 90.
TEST_F(SettingsApplierTest, ResolutionComesFromTheNativeSizeNotFromTheReducedOne) {
  storeNativeSize(1280, 720);
  setInt(SettingsList::resolution_key, 2);
  addApplier();
  EXPECT_EQ(renderer->renderSize(), glm::ivec2(640, 360));
  save();  // an unrelated change applies the same fraction of the native size again
  save();
  EXPECT_EQ(renderer->renderSize(), glm::ivec2(640, 360));
}

TEST_F(SettingsApplierTest, ShadowSettingPicksTheRenderersShadowQualityAndProjection) {
  storeNativeSize(1280, 720);
  addApplier();
  // The projection depends on the same setting as the quality: it is CloseFit up to Medium and
  // StableFit from High on.
  const struct {
    int setting;
    ShadowQuality shadows;
    ShadowProjection projection;
  } cases[] = {{0, ShadowQuality::Off, ShadowProjection::CloseFit},
               {1, ShadowQuality::Low, ShadowProjection::CloseFit},
               {2, ShadowQuality::Medium, ShadowProjection::CloseFit},
               {3, ShadowQuality::High, ShadowProjection::StableFit},
               {4, ShadowQuality::Ultra, ShadowProjection::StableFit}};
  for (const auto& c : cases) {
    setInt(SettingsList::realtime_shadows_key, c.setting);
    save();
    EXPECT_EQ(quality().shadows, c.shadows) << "realtime_shadows " << c.setting;
    EXPECT_EQ(quality().shadowProjection, c.projection) << "realtime_shadows " << c.setting;
  }
  // 9 is past the table. The loop ended on 4, so Ultra with StableFit is the state it left behind.
  setInt(SettingsList::realtime_shadows_key, 9);
  save();
  EXPECT_EQ(quality().shadows, ShadowQuality::Ultra);
  EXPECT_EQ(quality().shadowProjection, ShadowProjection::StableFit);
}

TEST_F(SettingsApplierTest, TextureQualityAnisotropyAndMultisampling) {
  storeNativeSize(1280, 720);
  addApplier();
  // The mipmap limit is 4 minus the texture quality, so quality 1 gives 3. Anti-aliasing 0 means
  // no samples, and 1, 2 and 3 mean 2, 4 and 8.
  const struct {
    int textureQuality;
    int mipmapLimit;
    int antiAliasing;
    int samples;
  } cases[] = {{4, 0, 0, 0}, {3, 1, 1, 2}, {2, 2, 2, 4}, {1, 3, 3, 8}};
  for (const auto& c : cases) {
    setInt(SettingsList::tex_quality_key, c.textureQuality);
    setInt(SettingsList::aa_key, c.antiAliasing);
    // On for qualities 4 and 2, off for 3 and 1, so the flag is seen switching both ways.
    setBool(SettingsList::anisotropic_filtering_key, c.textureQuality % 2 == 0);
    save();
    EXPECT_EQ(quality().mipmapLimit, c.mipmapLimit) << "texture_quality " << c.textureQuality;
    EXPECT_EQ(quality().msaaSamples, c.samples) << "anti_aliasing " << c.antiAliasing;
    EXPECT_EQ(quality().anisotropic, c.textureQuality % 2 == 0);
  }
  // Out-of-range values leave the last state.
  setInt(SettingsList::tex_quality_key, 0);
  // Texture quality starts at 1 and anti-aliasing ends at 3. Continuing the formulas would give a
  // limit of 4 and 16 samples; instead the 3 and 8 of the last case remain.
  setInt(SettingsList::aa_key, 4);
  save();
  EXPECT_EQ(quality().mipmapLimit, 3);
  EXPECT_EQ(quality().msaaSamples, 8);
}

// No native size is stored here. Texture quality and anisotropy still get through, while
// resolution, multisampling, shadows and the master volume keep their starting values, so the
// order of steps inside the applier matters.
TEST_F(SettingsApplierTest, WithoutANativeSizeOnlyTheEarlySettingsApply) {
  setInt(SettingsList::tex_quality_key, 1);
  setBool(SettingsList::anisotropic_filtering_key, true);
  setInt(SettingsList::resolution_key, 0);
  setInt(SettingsList::aa_key, 2);
  setInt(SettingsList::realtime_shadows_key, 4);
  setInt(SettingsList::master_volume_key, -30);
  // A copy, so it keeps the values from before the applier ran.
  const render::QualitySettings before = quality();
  addApplier();
  EXPECT_EQ(quality().mipmapLimit, 3);
  EXPECT_TRUE(quality().anisotropic);
  // The size the fixture gave the renderer; setting 0 would have made it 160 x 90.
  EXPECT_EQ(renderer->renderSize(), glm::ivec2(1280, 720));
  EXPECT_EQ(quality().msaaSamples, before.msaaSamples);
  EXPECT_EQ(quality().shadows, before.shadows);
  EXPECT_EQ(volume("Master"), 0.0f);
}

TEST_F(SettingsApplierTest, VolumesReachTheMixerInDecibelsAndMuteSilencesAll) {
  storeNativeSize(1280, 720);
  setInt(SettingsList::master_volume_key, -20);
  setInt(SettingsList::music_volume_key, 6);
  setInt(SettingsList::effects_volume_key, -50);
  addApplier();
  EXPECT_EQ(volume("Master"), -20.0f);
  EXPECT_EQ(volume("Music"), 6.0f);
  EXPECT_EQ(volume("Effects"), -50.0f);
  // Decibels become gain as 10^(dB/20), so -20 gives 10^-1 = 0.1.
  EXPECT_NEAR(audio::mixerGroup(*ctx, "Master")->gain(), 0.1f, 1e-6f);

  // Mute through the controller, as the settings screen does it.
  SettingsController& controller = ctx->createObject("Controller").addComponent<SettingsController>();
  // No save() is needed, as the change reaches the applier through the controller. The argument is
  // 1 both times and the second call undoes the first, so the call toggles.
  controller.ChangeMute(1);
  for (auto group : {"Master", "Music", "Effects"}) {
    // By the formula -80 dB would still be a gain of 0.0001, but the effective gain has to be
    // exactly 0: this level counts as silence.
    EXPECT_EQ(volume(group), -80.0f) << group;
    EXPECT_EQ(audio::mixerGroup(*ctx, group)->effectiveGain(), 0.0f) << group;
  }
  // Muting must not lose the stored volumes, because -20, 6 and -50 have to come back.
  controller.ChangeMute(1);
  EXPECT_EQ(volume("Master"), -20.0f);
  EXPECT_EQ(volume("Music"), 6.0f);
  EXPECT_EQ(volume("Effects"), -50.0f);
}

TEST_F(SettingsApplierTest, MixerGroupsAreNamedByTheFieldsAndUnknownOnesAreReported) {
  storeNativeSize(1280, 720);
  setInt(SettingsList::master_volume_key, -12);
  setInt(SettingsList::effects_volume_key, -3);
  engine::CapturedLog captured(ctx->log());
  // Added by hand instead of with addApplier(), because the group names must be set before the
  // first step applies the volumes.
  SettingsApplier& a = ctx->createObject("Settings").addComponent<SettingsApplier>();
  a.main = "Effects";  // a scene wiring the master setting to another group
  a.music = "Radio";
  ctx->step();
  // Both settings write to this group and the later one wins; in the opposite order it would read
  // -12.
  EXPECT_EQ(volume("Effects"), -3.0f);  // master first, then effects over it
  // The unknown name costs a log message, and the effects volume is applied all the same.
  EXPECT_TRUE(captured.contains("SettingsApplier: no mixer group \"Radio\""));
}

TEST_F(SettingsApplierTest, LogsEveryApplicationAndStopsListeningWhenDisabled) {
  storeNativeSize(1280, 720);
  SettingsApplier& a = addApplier();
  // ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(SettingsLog::shared(*ctx).msgs.empty());
  EXPECT_EQ(SettingsLog::shared(*ctx).msgs.back(), "applying_quality_settings");
  const size_t logged = SettingsLog::shared(*ctx).msgs.size();

  // An eighth of 1280 x 720.
  EXPECT_EQ(renderer->renderSize(), glm::ivec2(160, 90));  // nothing stored: render_resolution 0

  // While disabled the applier must miss the save entirely: the size stays, and so does the number
  // of log entries.
  a.setEnabled(false);
  setInt(SettingsList::resolution_key, 2);
  save();
  EXPECT_EQ(renderer->renderSize(), glm::ivec2(160, 90));
  EXPECT_EQ(SettingsLog::shared(*ctx).msgs.size(), logged);
  // The 2 stored while it was off takes effect with the next save, halving the native size.
  a.setEnabled(true);
  save();
  EXPECT_EQ(renderer->renderSize(), glm::ivec2(640, 360));
}

class QualityApplierTest : public testing::StoreFixture {};

// Setting n keeps the light at index n - 1 on, so 2 leaves ShadowMedium. The references are filled
// in before the first step, which is when the stored setting is first applied.
TEST_F(QualityApplierTest, OnlyTheLightOfTheStoredShadowQualityStaysOn) {
  QualityApplier& q = ctx->createObject("Quality").addComponent<QualityApplier>();
  engine::GameObject* lights[4];
  const char* names[] = {"ShadowLow", "ShadowMedium", "ShadowHigh", "ShadowUltra"};
  for (int i = 0; i < 4; ++i) {
    lights[i] = &ctx->createObject(names[i]);
    lights[i]->addComponent<render::Light>();
  }
  q.realtimeShadowLight_LOW = engine::makeRef(lights[0]);
  q.realtimeShadowLight_MEDIUM = engine::makeRef(lights[1]);
  q.realtimeShadowLight_HIGH = engine::makeRef(lights[2]);
  q.realtimeShadowLight_ULTRA = engine::makeRef(lights[3]);
  UPlayerPrefs::SetInt(*ctx, SettingsList::realtime_shadows_key, 2);
  ctx->step();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lights[i]->activeSelf(), i == 1) << names[i];

  // 0, 7 and -1 match no index, so the four lights go off. Out-of-range values do not keep the
  // previous light here, unlike the last state that SettingsApplier keeps.
  for (int setting : {0, 1, 2, 3, 4, 7, -1}) {
    UPlayerPrefs::SetInt(*ctx, SettingsList::realtime_shadows_key, setting);
    SettingsController::shared(*ctx).onSaveSettings.raise();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(lights[i]->activeSelf(), i == setting - 1) << names[i] << " with realtime_shadows " << setting;
  }
  // The light the quality chose is the one the renderer lights the scene with.
  UPlayerPrefs::SetInt(*ctx, SettingsList::realtime_shadows_key, 3);
  SettingsController::shared(*ctx).onSaveSettings.raise();
  // Setting 3 leaves the light at index 2, ShadowHigh, as the one the render world picks.
  EXPECT_EQ(render::RenderWorld::of(*ctx).activeLight(), lights[2]->getComponent<render::Light>());
}

class PlayerColorApplierTest : public testing::StoreFixture {
 protected:
  // A separate material is registered under each colour's path, so comparing pointers is enough to
  // tell the colours apart.
  PlayerColorApplierTest() {
    for (auto path : SettingsList::player_colors)
      render::RenderWorld::of(*ctx).materials().addMaterial(std::string(path), std::make_shared<render::Material>());
  }
  // The index is used unwrapped and must be 0 to 7.
  render::MaterialPtr material(int index) {
    return render::RenderWorld::of(*ctx).materials().material(SettingsList::player_colors[static_cast<size_t>(index)]);
  }
};

TEST_F(PlayerColorApplierTest, ArmsWearTheStoredColourAndFollowChangesUntilDestroyed) {
  engine::GameObject& arms = ctx->createObject("Arms");
  render::MeshRenderer& renderer = arms.addComponent<render::MeshRenderer>();
  PlayerColorApplier& applier = arms.addComponent<PlayerColorApplier>();
  applier.playerRenderer = engine::makeRef(renderer);
  // Stored before the step, so the applier finds colour 5 when it first becomes active.
  UPlayerPrefs::SetInt(*ctx, SettingsList::player_color_key, 5);
  ctx->step();
  EXPECT_EQ(SettingsList::player_colors[5], "ArmMaterials/Cyan");
  EXPECT_EQ(renderer.sharedMaterial(), material(5));

  // An installation past its first run: the controller changes nothing when it starts.
  UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_key, true);
  UPlayerPrefs::SetBool(*ctx, SettingsController::not_first_time_two_key, true);
  SettingsController& controller = ctx->createObject("Controller").addComponent<SettingsController>();
  // The new colour arrives without a step or a raised event in the test; the controller passes it
  // on.
  controller.SetPlayerColor(2);
  EXPECT_EQ(renderer.sharedMaterial(), material(2));

  // The step lets the destruction take effect before the next change. Colour 3 must then go
  // unnoticed, and the arms keep the material they last wore.
  engine::destroy(applier);
  ctx->step();
  controller.SetPlayerColor(3);
  EXPECT_EQ(renderer.sharedMaterial(), material(2));
}

// The table has eight colours, so 8 wraps to 0 and 13 to 13 - 8 = 5.
TEST_F(PlayerColorApplierTest, AStoredIndexOutsideTheTableWrapsInsteadOfReadingPastIt) {
  EXPECT_EQ(PlayerColorApplier::materialPathFor(8), SettingsList::player_colors[0]);
  EXPECT_EQ(PlayerColorApplier::materialPathFor(13), SettingsList::player_colors[5]);
  // In C++ -1 % 8 is -1, so a plain remainder would not do; a negative index has to count back
  // from the end, to 7.
  EXPECT_EQ(PlayerColorApplier::materialPathFor(-1), SettingsList::player_colors[7]);
}

}  // namespace
}  // namespace bh
