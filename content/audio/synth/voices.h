#pragma once
// Small sound-making pieces the game's effects are built from: noise
// bursts, clicks, pitch-swept thumps, metallic partials, filtered sweeps.
// Each returns a mono buffer at kRate starting at its onset.
#include <vector>

#include "content/audio/synth/filter.h"
#include "content/audio/synth/rng.h"
#include "content/audio/synth/signal.h"

namespace bh::synth {

Mono silence(float seconds);
Mono whiteNoise(float seconds, Rng& rng);

// A sine gliding exponentially from `fromHz` to `toHz` over `glideSeconds`
// with an exponential amplitude decay: kicks, thumps, zaps.
Mono thump(float fromHz, float toHz, float glideSeconds, float decaySeconds, float length);

// A few milliseconds of band-passed noise with a short ringing partial: the
// mechanical click of triggers, latches and buttons.
Mono click(float hz, float ringSeconds, Rng& rng);

struct Partial {
  float ratio;     // × the base frequency
  float level;
  float decay;     // seconds to fall to about 1%
};
// Inharmonic decaying sines over a base frequency: struck metal, bells.
Mono partials(float baseHz, const std::vector<Partial>& parts, float length, Rng& rng);

// Noise through a band-pass whose centre follows `centreHz(t)` (t in
// seconds), shaped by `level(t)`: whooshes, slides, grinding.
template <class Centre, class Level>
Mono filteredNoise(float seconds, float q, Rng& rng, Centre&& centreHz, Level&& level) {
  Mono out(samplesFor(seconds));
  Biquad bp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (i % 16 == 0) bp.set(Biquad::Type::Bandpass, centreHz(t), q, kRate);
    out[i] = bp.process(rng.bipolar()) * level(t);
  }
  return out;
}

// The last steps of an effect: saturation (drive 0 skips it), a fade-out
// over the last `fadeOut` seconds so it ends in silence, and the peak level.
void finishEffect(Mono& s, float drive, float fadeOut, float peakLevel);

// Noise through a low-pass whose cutoff falls exponentially from `fromHz`
// to `toHz` over `sweepSeconds`, with an exponential decay: blasts.
Mono noiseBlast(float fromHz, float toHz, float sweepSeconds, float decaySeconds, float length, Rng& rng);

}  // namespace bh::synth
