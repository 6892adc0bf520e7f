#pragma once
// Turns the stored graphics and audio settings into engine state: frame
// rate and vertical sync of the window, texture quality, anisotropic
// filtering, multisampling, shadow quality and projection of the renderer,
// the render resolution (a fraction of the native screen size kept at the
// first run) and the volumes of the three mixer groups. It applies
// everything once when first active and again on every settings change.
//
// Without a window (headless clients) the window steps are skipped; without
// a renderer the renderer steps are. Volumes always reach the mixer.
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/render/render_settings.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

class SettingsApplier : public engine::Component {
 public:
  // The mixer groups whose "Volume" (dB) the volume settings set: the master
  // mix, the music and ambience mix, the sound-effects mix.
  std::string main = "Master";
  std::string music = "Music";
  std::string effects = "Effects";

  struct Shared {
    // Desktop play in a window: the render resolution still follows the
    // setting, but the window is not switched to full screen.
    bool keepWindowed = false;
  };
  static Shared& shared(engine::GameContext& context);

  void onEnable() override;
  void onDisable() override;
  void onStart() override;

  void ApplyQualitySettings();

  // The setting tables; empty for values outside them (the engine state
  // is then left as it is).
  static std::optional<glm::ivec2> renderResolutionFor(int setting, glm::ivec2 native);
  static std::optional<int> msaaSamplesFor(int setting);
  static std::optional<render::ShadowProjection> shadowProjectionFor(int setting);
  static std::optional<render::ShadowQuality> shadowQualityFor(int setting);
  // Texture quality 1 (low) .. 4 (ultra) skips 3 .. 0 mip levels.
  static std::optional<int> mipmapLimitFor(int textureQuality);

  static constexpr float kMutedDecibels = -80.0f;

 private:
  void applyVolumes();
  engine::Subscription onSave_;
};

}  // namespace bh
