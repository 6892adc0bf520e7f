/*
 * Builds short sounds sample by sample from noise, sines, filters and decays, then offers a common
 * finishing chain for them. Pitch and cutoff sweeps are exponential, following the elapsed time t,
 * and short linear attacks hide the jump at the onset. The noise voices take their randomness from
 * the caller's generator and advance it.
 */
#include "content/audio/synth/voices.h"

#include <algorithm>
#include <cmath>

#include "content/audio/synth/envelope.h"
#include "content/audio/synth/oscillator.h"

namespace bh::synth {

Mono silence(float seconds) { return Mono(samplesFor(seconds), 0.0f); }

Mono whiteNoise(float seconds, Rng& rng) {
  Mono out(samplesFor(seconds));
  for (float& v : out) v = rng.bipolar();
  return out;
}

Mono thump(float fromHz, float toHz, float glideSeconds, float decaySeconds, float length) {
  Mono out(samplesFor(length));
  Decay env(decaySeconds, kRate);
  // An exponential glide covers equal musical intervals in equal times: 130 to 45 Hz over 0.07 s
  // passes 76 Hz halfway. Both frequencies must be above zero for the logarithm; the floor of 1 ms
  // avoids dividing by a zero glide time.
  const float glideRate = std::log(toHz / fromHz) / std::max(glideSeconds, 1e-3f);
  double phase = 0.0;
  const std::size_t attack = samplesFor(0.001f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = t < glideSeconds ? fromHz * std::exp(glideRate * t) : toHz;
    // The phase is summed step by step because the pitch changes; computing hz × t would jump as
    // hz moves.
    phase += hz / kRate;
    const float a = i < attack ? static_cast<float>(i) / attack : 1.0f;
    out[i] = sinTurns(static_cast<float>(phase - std::floor(phase))) * env.next() * a;
  }
  return out;
}

Mono click(float hz, float ringSeconds, Rng& rng) {
  Mono out(samplesFor(0.006f + ringSeconds * 1.5f));
  Biquad bp;
  bp.set(Biquad::Type::Bandpass, hz, 3.0f, kRate);
  Decay burst(0.004f, kRate), ring(ringSeconds, kRate);
  const float ringHz = hz * 1.37f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    out[i] = bp.process(rng.bipolar()) * burst.next() * 2.0f + 0.35f * sinTurns(ringHz * t) * ring.next();
  }
  return out;
}

Mono partials(float baseHz, const std::vector<Partial>& parts, float length, Rng& rng) {
  Mono out(samplesFor(length), 0.0f);
  for (const Partial& p : parts) {
    const float hz = baseHz * p.ratio * (1.0f + 0.003f * rng.bipolar());
    // Partials from 19845 Hz up are dropped before they can fold back near half the sample rate. A
    // dropped one draws no phase, which shifts the random numbers the later ones get.
    if (hz >= kRate * 0.45f) continue;
    Decay env(p.decay, kRate);
    const float step = hz / kRate;
    float phase = rng.uniform();
    for (float& v : out) {
      v += sinTurns(phase) * p.level * env.next();
      phase += step;
      if (phase >= 1.0f) phase -= 1.0f;
    }
  }
  // The partials start at random phases, so their sum can begin away from zero; this 66-sample
  // ramp removes the step.
  const std::size_t attack = std::min(out.size(), samplesFor(0.0015f));
  for (std::size_t i = 0; i < attack; ++i) out[i] *= static_cast<float>(i) / attack;
  return out;
}

Mono noiseBlast(float fromHz, float toHz, float sweepSeconds, float decaySeconds, float length, Rng& rng) {
  Mono out(samplesFor(length));
  Biquad lp;
  Decay env(decaySeconds, kRate);
  const float sweepRate = std::log(toHz / fromHz) / std::max(sweepSeconds, 1e-3f);
  const std::size_t attack = samplesFor(0.0008f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (i % 16 == 0) lp.set(Biquad::Type::Lowpass, t < sweepSeconds ? fromHz * std::exp(sweepRate * t) : toHz, 0.8f, kRate);
    const float a = i < attack ? static_cast<float>(i) / attack : 1.0f;
    out[i] = lp.process(rng.bipolar()) * env.next() * a;
  }
  return out;
}

void finishEffect(Mono& s, float drive, float fadeOut, float peakLevel) {
  if (drive > 0) saturate(s, drive);
  // Fading after saturation keeps the ramp from being bent, and normalising last makes peakLevel
  // hold whatever the earlier steps did to the level.
  fadeEdges(s, 0.0f, fadeOut);
  normalize(s, peakLevel);
}

}  // namespace bh::synth
