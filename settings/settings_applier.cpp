/*
 * Turns the stored settings into window, renderer and mixer state, at start and after each
 * settings save while enabled. The static ...For functions map a stored number to an engine value
 * and return nothing when it is out of range, in which case the current value is kept.
 * ApplyQualitySettings works in two stages: frame pacing and texture settings first, then, once
 * the native screen size is known, resolution, anti-aliasing, shadows and volumes.
 */
#include "settings/settings_applier.h"

#include <array>

#include "core/client_stores.h"
#include "core/uplayer_prefs.h"
#include "platform/audio/context_audio.h"
#include "platform/audio/mixer.h"
#include "platform/engine/context.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"
#include "settings/settings_log.h"

namespace bh {

namespace {

// Fractions of the native size by "render_resolution", as num/den so the
// truncation to whole pixels is exact (2400 * 3 / 4 = 1800, not 1799).
constexpr std::array<std::array<int, 2>, 5> kResolutionFractions{{{1, 8}, {1, 4}, {1, 2}, {3, 4}, {1, 1}}};
// Indexed by the stored setting: 2 gives 4 samples.
constexpr std::array<int, 4> kMsaaSamples{0, 2, 4, 8};

}  // namespace

SettingsApplier::Shared& SettingsApplier::shared(engine::GameContext& context) { return context.state<Shared>(); }

// Setting 0 on a 2340 x 1080 screen gives 292 x 135, as 292.5 is cut down. A small side can come
// out as 0, which the caller raises to 1.
std::optional<glm::ivec2> SettingsApplier::renderResolutionFor(int setting, glm::ivec2 native) {
  if (setting < 0 || setting >= static_cast<int>(kResolutionFractions.size())) return std::nullopt;
  const auto [num, den] = kResolutionFractions[static_cast<size_t>(setting)];
  // 64-bit so that no stored size can overflow the product.
  const auto scale = [&](int v) { return static_cast<int>(static_cast<long long>(v) * num / den); };
  return glm::ivec2{scale(native.x), scale(native.y)};
}

std::optional<int> SettingsApplier::msaaSamplesFor(int setting) {
  if (setting < 0 || setting >= static_cast<int>(kMsaaSamples.size())) return std::nullopt;
  return kMsaaSamples[static_cast<size_t>(setting)];
}

std::optional<render::ShadowProjection> SettingsApplier::shadowProjectionFor(int setting) {
  if (setting < 0 || setting > 4) return std::nullopt;
  return setting <= 2 ? render::ShadowProjection::CloseFit : render::ShadowProjection::StableFit;
}

// The cast needs the enum's values to stay in the order named below. The range matches
// shadowProjectionFor, so a setting accepted there always has a quality here too.
std::optional<render::ShadowQuality> SettingsApplier::shadowQualityFor(int setting) {
  if (setting < 0 || setting > 4) return std::nullopt;
  return static_cast<render::ShadowQuality>(setting);  // Off, Low, Medium, High, Ultra
}

// Counts the other way round from the setting: quality 4 gives limit 0 and quality 1 gives limit
// 3. A 0 is out of range and changes nothing.
std::optional<int> SettingsApplier::mipmapLimitFor(int textureQuality) {
  if (textureQuality < 1 || textureQuality > 4) return std::nullopt;
  return 4 - textureQuality;
}

void SettingsApplier::onEnable() {
  onSave_ = SettingsController::shared(context()).onSaveSettings.subscribe([this] { ApplyQualitySettings(); });
}

// The callback captures `this`, so it must not stay subscribed after the component is gone.
void SettingsApplier::onDisable() { onSave_.reset(); }

void SettingsApplier::onStart() { ApplyQualitySettings(); }

void SettingsApplier::ApplyQualitySettings() {
  engine::GameContext& ctx = context();
  SettingsLog::AddLogMsg(ctx, "applying_quality_settings");

  const int targetFps = UPlayerPrefs::GetInt(ctx, SettingsList::target_fps_key);
  const int textureQuality = UPlayerPrefs::GetInt(ctx, SettingsList::tex_quality_key);
  const bool anisotropic = UPlayerPrefs::GetBool(ctx, SettingsList::anisotropic_filtering_key);
  const int resolution = UPlayerPrefs::GetInt(ctx, SettingsList::resolution_key);
  const int antiAliasing = UPlayerPrefs::GetInt(ctx, SettingsList::aa_key);
  const int shadows = UPlayerPrefs::GetInt(ctx, SettingsList::realtime_shadows_key);

  render::RenderWorld& world = render::RenderWorld::of(ctx);
  render::Window* window = world.window();
  render::Renderer* renderer = world.renderer();

  if (window) {
    // A target of 30 turns vsync off and paces at 30; 60 or more keeps vsync on and sets the
    // target as well.
    window->setVSync(targetFps >= 60);
    // Nothing stored (0) or a nonsense value: no pacing beyond vsync.
    window->setTargetFrameRate(targetFps > 0 ? targetFps : -1);
  }
  // Starting from the renderer's current settings preserves whatever the stored values do not
  // cover.
  render::QualitySettings quality = renderer ? renderer->quality() : render::QualitySettings{};
  if (auto limit = mipmapLimitFor(textureQuality)) quality.mipmapLimit = *limit;
  quality.anisotropic = anisotropic;
  // Set already here because the return below would otherwise drop the texture settings.
  if (renderer) renderer->setQuality(quality);

  store::PlainPrefs* plain = clientStores(ctx).plainPrefs();
  const int nativeWidth = plain ? plain->getInt(SettingsController::screen_width_original_key).value_or(0) : 0;
  const int nativeHeight = plain ? plain->getInt(SettingsController::screen_height_original_key).value_or(0) : 0;
  // Missing stores and missing keys both read as 0 and end here, leaving resolution,
  // anti-aliasing, shadows and volumes as they were.
  if (nativeWidth <= 0 || nativeHeight <= 0) return;

  // The fraction is taken from the stored native size, not the current one, so applying it
  // repeatedly does not shrink the picture further.
  if (auto size = renderResolutionFor(resolution, {nativeWidth, nativeHeight})) {
    if (renderer) renderer->setRenderResolution(glm::max(*size, glm::ivec2(1)));
    if (window && !shared(ctx).keepWindowed) window->setFullscreen(true);
  }
  if (auto samples = msaaSamplesFor(antiAliasing)) quality.msaaSamples = *samples;
  if (auto projection = shadowProjectionFor(shadows)) {
    quality.shadowProjection = *projection;
    // Dereferenced without a test because both mappings accept exactly 0 to 4.
    quality.shadows = *shadowQualityFor(shadows);
  }
  if (renderer) renderer->setQuality(quality);
  applyVolumes();
}

void SettingsApplier::applyVolumes() {
  engine::GameContext& ctx = context();
  const bool mute = UPlayerPrefs::GetBool(ctx, SettingsList::mute_key);
  // `group` is a reference to the component's own string, so the table must not outlive this call.
  const struct {
    const std::string& group;
    SettingsList::Key key;
  } volumes[] = {{main, SettingsList::master_volume_key},
                 {music, SettingsList::music_volume_key},
                 {effects, SettingsList::effects_volume_key}};
  for (const auto& v : volumes) {
    audio::MixerGroup* group = audio::mixerGroup(ctx, v.group);
    if (!group) {
      log().warning("SettingsApplier: no mixer group \"" + v.group + "\"");
      continue;
    }
    // The stored volume is used directly as decibels, with no conversion from a percentage. Muting
    // overrides it without changing what is stored, so unmuting brings the old level back.
    const float db = mute ? kMutedDecibels : static_cast<float>(UPlayerPrefs::GetInt(ctx, v.key));
    group->setFloat(audio::kVolumeParameter, db);
  }
}

}  // namespace bh
