/*
 * Translates quality levels into the numbers for shadow maps, shadow distance and filtering, and
 * rounds sample counts to supported steps.
 */
#include "platform/render/render_settings.h"

namespace bh::render {

int shadowMapResolution(ShadowQuality quality) {
  switch (quality) {
    case ShadowQuality::Off: return 0;
    case ShadowQuality::Low: return 512;
    case ShadowQuality::Medium: return 1024;
    case ShadowQuality::High: return 2048;
    case ShadowQuality::Ultra: return 4096;
  }
  // A value outside the enumeration is treated like Off, as in the two functions below.
  return 0;
}

float shadowDistance(ShadowQuality quality) {
  switch (quality) {
    case ShadowQuality::Off: return 0.0f;
    case ShadowQuality::Low: return 20.0f;
    case ShadowQuality::Medium: return 40.0f;
    case ShadowQuality::High: return 70.0f;
    case ShadowQuality::Ultra: return 100.0f;
  }
  return 0.0f;
}

int shadowFilterSize(ShadowQuality quality) {
  switch (quality) {
    case ShadowQuality::Off:
    case ShadowQuality::Low: return 1;
    case ShadowQuality::Medium: return 2;
    case ShadowQuality::High:
    case ShadowQuality::Ultra: return 3;
  }
  return 1;
}

// Tested from the top down, so the first match is the largest step that fits: 6 gives 4, while 1
// and negative values give 0.
int normalizedMsaaSamples(int samples) {
  if (samples >= 8) return 8;
  if (samples >= 4) return 4;
  if (samples >= 2) return 2;
  return 0;
}

}  // namespace bh::render
