/*
 * Mixes mono buffers into others and shapes their level by saturation, limiting, peak or RMS
 * normalising and edge fades. Both mixers leave the bounds and wrap arithmetic to one run
 * splitter, so their inner loops see only valid contiguous ranges. The mixing and level functions
 * work in place and never change a buffer's length.
 */
#include "content/audio/synth/signal.h"

#include <algorithm>
#include <cmath>

namespace bh::synth {

std::vector<float> Stereo::interleaved() const {
  std::vector<float> out(left.size() * 2);
  for (std::size_t i = 0; i < left.size(); ++i) {
    out[2 * i] = left[i];
    out[2 * i + 1] = right[i];
  }
  return out;
}

namespace {

// Calls f(dstIndex, srcIndex, count) for the contiguous runs of src placed
// at `offset` in a buffer of `n` samples (dropped or wrapped past the end).
template <class F>
void forRuns(std::size_t n, std::size_t srcSize, std::size_t offset, bool wrap, F&& f) {
  // Guards the modulo below against a zero-length buffer.
  if (n == 0) return;
  if (!wrap) {
    if (offset < n) f(offset, std::size_t{0}, std::min(srcSize, n - offset));
    return;
  }
  // With n 10, a 25-sample src and offset 7, the runs are 3, 10, 10 and 2 samples, the later ones
  // starting at 0.
  std::size_t at = offset % n, done = 0;
  while (done < srcSize) {
    const std::size_t count = std::min(srcSize - done, n - at);
    f(at, done, count);
    done += count;
    at = 0;
  }
}

}  // namespace

void mixInto(Mono& dst, const Mono& src, std::size_t offset, float gain, bool wrap) {
  forRuns(dst.size(), src.size(), offset, wrap, [&](std::size_t d, std::size_t s, std::size_t count) {
    float* out = dst.data() + d;
    const float* in = src.data() + s;
    for (std::size_t i = 0; i < count; ++i) out[i] += in[i] * gain;
  });
}

void mixInto(Stereo& dst, const Mono& src, std::size_t offset, float gain, float pan, bool wrap) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  // The √2 factor brings the centre to unity: pan 0 gives both sides the plain gain, pan 1 gives 0
  // left and 1.41 × gain right.
  const float gl = gain * std::cos(angle) * 1.41421356f, gr = gain * std::sin(angle) * 1.41421356f;
  forRuns(dst.frames(), src.size(), offset, wrap, [&](std::size_t d, std::size_t s, std::size_t count) {
    float* l = dst.left.data() + d;
    float* r = dst.right.data() + d;
    const float* in = src.data() + s;
    for (std::size_t i = 0; i < count; ++i) {
      l[i] += in[i] * gl;
      r[i] += in[i] * gr;
    }
  });
}

float peak(const Mono& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

void normalize(Mono& s, float target) {
  const float p = peak(s);
  if (p < 1e-9f) return;
  const float g = target / p;
  for (float& v : s) v *= g;
}

void normalize(Stereo& s, float target) {
  // One gain for both channels keeps the stereo balance.
  const float p = std::max(peak(s.left), peak(s.right));
  if (p < 1e-9f) return;
  const float g = target / p;
  for (float& v : s.left) v *= g;
  for (float& v : s.right) v *= g;
}

void saturate(Mono& s, float drive) {
  // Keeps an input of ±1 at ±1: at drive 2, 0.5 becomes 0.778 × 1.016 = 0.79. drive must not be 0,
  // as softTanh(0) is 0.
  const float norm = 1.0f / softTanh(drive);
  for (float& v : s) v = softTanh(v * drive) * norm;
}

void saturate(Stereo& s, float drive) {
  saturate(s.left, drive);
  saturate(s.right, drive);
}

void softLimit(Stereo& s, float knee, float ceiling) {
  const float range = ceiling - knee;
  auto limit = [&](float& v) {
    const float a = std::fabs(v);
    if (a <= knee) return;
    // With knee 0.8 and ceiling 1, an input of 1 becomes 0.8 + 0.2 × 0.778 × 0.999 = 0.955. knee
    // must lie below ceiling.
    v = std::copysign(knee + range * softTanh((a - knee) / range) * 0.999f, v);
  };
  for (float& v : s.left) limit(v);
  for (float& v : s.right) limit(v);
}

void normalizeRms(Stereo& s, float rms) {
  double sum = 0;
  for (float v : s.left) sum += double(v) * v;
  for (float v : s.right) sum += double(v) * v;
  // The max avoids 0 / 0 on an empty buffer, which then returns as silence.
  const double current = std::sqrt(sum / std::max<std::size_t>(1, 2 * s.frames()));
  if (current < 1e-9) return;
  const auto g = static_cast<float>(rms / current);
  for (float& v : s.left) v *= g;
  for (float& v : s.right) v *= g;
}

void fadeEdges(Mono& s, float fadeInSeconds, float fadeOutSeconds) {
  const std::size_t in = std::min(s.size(), samplesFor(fadeInSeconds));
  const std::size_t out = std::min(s.size(), samplesFor(fadeOutSeconds));
  // The first sample becomes exactly 0, and the next loop mirrors this from the end. Where the
  // fades overlap in a short buffer, both gains apply.
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace bh::synth
