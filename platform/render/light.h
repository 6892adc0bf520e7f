#pragma once
// The directional light (sun). It shines along its object's forward. Of
// several active lights the scene uses one (see RenderWorld::activeLight),
// e.g. the one shadow light the quality settings left active.
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/render_settings.h"

namespace bh::render {

enum class LightShadows : std::uint8_t { None, Hard, Soft };

class Light final : public engine::Component {
 public:
  engine::Vec3 color{1.0f, 0.96f, 0.9f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.85f;  // 0..1
  float shadowBias = 0.002f;
  float shadowNormalBias = 0.02f;
  // The shadow map quality of this light; empty follows the quality
  // settings. Scenes may hold one light per shadow quality and activate the
  // one the settings ask for. Quality settings with shadows off still turn
  // every shadow off.
  std::optional<ShadowQuality> shadowResolution;

  engine::Vec3 direction() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace bh::render
