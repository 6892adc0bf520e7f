#pragma once
// Sample buffers and the operations the sound designs share: mixing at an
// offset (optionally wrapping around, for loops), level shaping and the
// final normalising.
#include <cstddef>
#include <algorithm>
#include <vector>

namespace bh::synth {

inline constexpr int kRate = 44100;

using Mono = std::vector<float>;

struct Stereo {
  Mono left, right;
  explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t frames() const { return left.size(); }
  std::vector<float> interleaved() const;
};

inline std::size_t samplesFor(float seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5f); }

// Adds `src` × gain into `dst` from `offset`; past the end it is dropped,
// or, with `wrap`, continues at the start (so tails of loops join up).
void mixInto(Mono& dst, const Mono& src, std::size_t offset, float gain = 1.0f, bool wrap = false);
// Mono into stereo with a constant-power pan (-1 left … 1 right).
void mixInto(Stereo& dst, const Mono& src, std::size_t offset, float gain, float pan, bool wrap = false);
// Adds `src` into `dst` from `offset`, wrapping past the end (helper of the
// above; a src longer than dst wraps several times).

float peak(const Mono& s);
// Scales so the peak is `target` (nothing for silence).
void normalize(Mono& s, float target);
void normalize(Stereo& s, float target);
// Gentle tanh-like saturation: loud parts thicken, nothing exceeds ±1.
void saturate(Mono& s, float drive);
void saturate(Stereo& s, float drive);
// Leaves |x| ≤ knee alone and bends everything above smoothly towards
// `ceiling`, which it never reaches: a limiter for full mixes.
void softLimit(Stereo& s, float knee, float ceiling);
// Scales so the mean power of both channels gives this RMS.
void normalizeRms(Stereo& s, float rms);

// A rational tanh (exact at 0, within 2% everywhere, exactly ±1 beyond ±3).
inline float softTanh(float x) {
  if (x >= 3.0f) return 1.0f;
  if (x <= -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
// Linear fades at the ends (removes clicks at the start and the end).
void fadeEdges(Mono& s, float fadeInSeconds, float fadeOutSeconds);

// Runs a stateful per-sample process over a loop, first warming it up on
// the loop's last `warmup` samples (all of it by default) and keeping only
// the real pass: the state at the start then matches the state at the end,
// so the loop's end joins its start without a jump.
template <class Process>
void processLooped(Mono& s, Process&& process, std::size_t warmup = static_cast<std::size_t>(-1)) {
  const std::size_t n = s.size();
  for (std::size_t i = n - std::min(warmup, n); i < n; ++i) (void)process(s[i]);
  for (float& v : s) v = process(v);
}

}  // namespace bh::synth
