#pragma once
// Measuring rendered stereo buffers (interleaved L, R) in the audio tests.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/clip.h"

namespace bh::audio::test {

inline constexpr int kRate = 44100;

inline double rms(const std::vector<float>& stereo, int channel) {
  const std::size_t n = stereo.size() / 2;
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
  return n ? std::sqrt(sum / double(n)) : 0.0;
}

inline float peak(const std::vector<float>& samples) {
  float p = 0;
  for (float v : samples) p = std::max(p, std::fabs(v));
  return p;
}

// A stereo sine of `amplitude` on both channels; 441 Hz fits a whole number
// of periods into every 100-frame block, so RMS over whole blocks is exact.
inline ClipPtr stereoTone(float amplitude, float seconds, float hz = 441.0f) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> s(frames * 2);
  for (std::size_t i = 0; i < frames; ++i)
    s[2 * i] = s[2 * i + 1] = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / kRate));
  return makeClip("tone", std::move(s), 2, kRate);
}

inline ClipPtr monoTone(float amplitude, float seconds, float hz = 441.0f) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> s(frames);
  for (std::size_t i = 0; i < frames; ++i)
    s[i] = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / kRate));
  return makeClip("mono tone", std::move(s), 1, kRate);
}

// A constant level on both channels: overlapping copies add up exactly.
inline ClipPtr stereoLevel(float level, float seconds) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  return makeClip("level", std::vector<float>(frames * 2, level), 2, kRate);
}

}  // namespace bh::audio::test
