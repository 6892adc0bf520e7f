#include "content/audio/synth/reverb.h"

#include <algorithm>

namespace bh::synth {

namespace {
// Mutually prime delay lengths (samples at 44.1 kHz); the right channel is
// spread a little longer so the room is wide.
constexpr std::size_t kCombs[] = {1116, 1188, 1277, 1356, 1491, 1617};
constexpr std::size_t kAllpasses[] = {556, 441, 341};
constexpr std::size_t kSpread = 23;
}  // namespace

float Reverb::Comb::process(float x, float feedback, float damp) {
  const float out = buffer[pos];
  store = out * (1.0f - damp) + store * damp;
  buffer[pos] = x + store * feedback;
  if (++pos == buffer.size()) pos = 0;
  return out;
}

float Reverb::Allpass::process(float x) {
  const float b = buffer[pos];
  const float out = b - x;
  buffer[pos] = x + b * 0.5f;
  if (++pos == buffer.size()) pos = 0;
  return out;
}

Reverb::Reverb(float roomSize, float damping, bool halfRate)
    : feedback_(0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f)),
      damp_(0.4f * std::clamp(damping, 0.0f, 1.0f)),
      halfRate_(halfRate) {
  const std::size_t div = halfRate ? 2 : 1;
  for (std::size_t i = 0; i < combL_.size(); ++i) {
    combL_[i].buffer.assign(kCombs[i] / div, 0.0f);
    combR_[i].buffer.assign((kCombs[i] + kSpread) / div, 0.0f);
  }
  for (std::size_t i = 0; i < allL_.size(); ++i) {
    allL_[i].buffer.assign(kAllpasses[i] / div, 0.0f);
    allR_[i].buffer.assign((kAllpasses[i] + kSpread) / div, 0.0f);
  }
}

void Reverb::process(float input, float& outL, float& outR, float wet) {
  const float in = input * 0.1f;
  float l = 0, r = 0;
  for (std::size_t i = 0; i < combL_.size(); ++i) {
    l += combL_[i].process(in, feedback_, damp_);
    r += combR_[i].process(in, feedback_, damp_);
  }
  for (std::size_t i = 0; i < allL_.size(); ++i) {
    l = allL_[i].process(l);
    r = allR_[i].process(r);
  }
  outL += l * wet;
  outR += r * wet;
}

void Reverb::apply(Stereo& s, float send, bool looped) {
  Mono input(s.frames());
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = (s.left[i] + s.right[i]) * 0.5f * send;
  addTo(s, input, looped);
}

void Reverb::addTo(Stereo& out, const Mono& send, bool looped) {
  const std::size_t n = std::min(out.frames(), send.size());
  const std::size_t warm = looped ? std::min(n, samplesFor(4.0f)) : 0;
  if (!halfRate_) {
    // Warm the room on the loop's last seconds so its tail carries into the start.
    float ignoredL = 0, ignoredR = 0;
    for (std::size_t i = n - warm; i < n; ++i) process(send[i], ignoredL, ignoredR, 0.0f);
    for (std::size_t i = 0; i < n; ++i) process(send[i], out.left[i], out.right[i], 1.0f);
    return;
  }
  // Half rate: average pairs in, interpolate pairs out. When looped, the
  // warm-up's last output is the value just before the loop's start.
  float lastL = 0, lastR = 0;
  for (std::size_t i = (n - warm) & ~std::size_t{1}; i + 1 < n; i += 2) {
    lastL = lastR = 0;
    process(0.5f * (send[i] + send[i + 1]), lastL, lastR, 1.0f);
  }
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    float l = 0, r = 0;
    process(0.5f * (send[i] + send[i + 1]), l, r, 1.0f);
    out.left[i] += 0.5f * (lastL + l);
    out.right[i] += 0.5f * (lastR + r);
    out.left[i + 1] += l;
    out.right[i + 1] += r;
    lastL = l;
    lastR = r;
  }
}

}  // namespace bh::synth
