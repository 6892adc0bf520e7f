#pragma once
// Quality levels the settings screens choose from.
#include <cstdint>

namespace bh::render {

enum class ShadowQuality : std::uint8_t { Off, Low, Medium, High, Ultra };

// How the shadow map is fitted to the camera: close fit hugs the visible
// part of the view (sharper, but the edges crawl as the camera turns);
// stable fit covers a sphere around it and snaps to whole texels (steady).
enum class ShadowProjection : std::uint8_t { CloseFit, StableFit };

struct QualitySettings {
  int msaaSamples = 0;        // 0, 2, 4 or 8; other values round down to one of these
  bool anisotropic = false;   // anisotropic filtering on every mipmapped texture
  int mipmapLimit = 0;        // 0..3: top mip levels skipped (texture quality)
  ShadowQuality shadows = ShadowQuality::Medium;
  ShadowProjection shadowProjection = ShadowProjection::CloseFit;
};

// Shadow map edge length in texels for a quality; 0 for Off.
int shadowMapResolution(ShadowQuality quality);
// How far from the camera shadows are drawn, in world units.
float shadowDistance(ShadowQuality quality);
// Samples per shadow lookup side (1 = hard shadows, n = n x n filter).
int shadowFilterSize(ShadowQuality quality);
// Rounds a requested sample count down to 0, 2, 4 or 8.
int normalizedMsaaSamples(int samples);

}  // namespace bh::render
