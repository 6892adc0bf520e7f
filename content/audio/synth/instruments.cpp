/*
 * Renders single notes and drum hits into mono buffers at kRate. The sustained voices keep their
 * oscillators and filters as locals and hand a per-sample lambda to a shared loop, which applies
 * the amplitude envelope and releases it when the held time ends. The plucked string runs its own
 * delay-line loop, the bell sums sine partials, and the drums shape noise or a gliding sine
 * directly. A passed-in Rng is advanced by rendering, so the order of calls affects the sound.
 */
#include "content/audio/synth/instruments.h"

#include <algorithm>
#include <cmath>

#include "content/audio/synth/envelope.h"
#include "content/audio/synth/filter.h"
#include "content/audio/synth/oscillator.h"
#include "content/audio/synth/voices.h"

namespace bh::synth {

namespace {

// Renders `seconds` of held note plus the release with `env`, calling
// `sample()` for each raw value.
template <class Sample>
Mono envelope(float seconds, float release, const AdsrShape& shape, Sample&& sample) {
  // Half a second held plus 0.08 s of release gives 25578 samples, with the note-off at sample
  // 22050.
  Mono out(samplesFor(seconds + release));
  Adsr env(shape, kRate);
  const std::size_t off = samplesFor(seconds);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Release has to start before next() is taken for this sample. sample() runs once per output
    // value, in order, which the lambdas rely on to advance their phases and filters.
    if (i == off) env.noteOff();
    out[i] = sample(i) * env.next();
  }
  return out;
}

}  // namespace

Mono pad(float hz, float seconds, float velocity, Rng& rng) {
  OnePole lp1, lp2;
  lp1.setLowpass(std::min(1400.0f, hz * 5), kRate);
  lp2.setLowpass(std::min(2200.0f, hz * 8), kRate);
  // Two saws about ±7 cents apart and a sine an octave down.
  const float dtA = hz * 1.0041f / kRate, dtB = hz * 0.9959f / kRate, dtSub = hz * 0.5f / kRate;
  // Random start phases let the beating between the two saws begin at a different point in each
  // note.
  float a = rng.uniform(), b = rng.uniform(), sub = 0.0f;
  const AdsrShape shape{0.35f, 1.2f, 0.75f, 0.9f};
  return envelope(seconds, 0.9f, shape, [&](std::size_t) {
    const float x = (2.0f * a - 1.0f - polyBlep(a, dtA)) + (2.0f * b - 1.0f - polyBlep(b, dtB)) + 0.6f * sinTurns(sub);
    a += dtA;
    b += dtB;
    sub += dtSub;
    // polyBlep finds the saw's jump only while the phase stays in 0..1.
    if (a >= 1.0f) a -= 1.0f;
    if (b >= 1.0f) b -= 1.0f;
    if (sub >= 1.0f) sub -= 1.0f;
    return lp2.lowpass(lp1.lowpass(x)) * 0.3f * velocity;
  });
}

Mono bass(float hz, float seconds, float velocity) {
  Oscillator saw(Wave::Saw), sq(Wave::Square);
  Biquad lp;
  Decay filterEnv(0.25f, kRate);
  const AdsrShape shape{0.004f, 0.3f, 0.65f, 0.08f};
  std::size_t n = 0;
  return envelope(seconds, 0.08f, shape, [&](std::size_t) {
    const float opening = filterEnv.next();
    // Coefficients are refreshed every 16 samples (0.36 ms) to save work; n starts at 0, so the
    // filter is set before its first use. filterEnv still advances on every sample to keep its
    // timing.
    if (n++ % 16 == 0) lp.set(Biquad::Type::Lowpass, hz * 1.5f + 1400 * opening, 0.9f, kRate);
    return lp.process(0.6f * saw.next(hz, kRate) + 0.5f * sq.next(hz, kRate)) * 0.5f * velocity;
  });
}

Mono pluck(float hz, float seconds, float velocity, Rng& rng, float brightness) {
  // The line's length sets the pitch: 440 Hz gives 44100 / 440 = 100.2, cut to 100 samples.
  const auto period = static_cast<std::size_t>(std::max(2.0f, kRate / hz));
  std::vector<float> line(period);
  // Excite with band-limited noise so the attack is not harsh.
  OnePole soft;
  soft.setLowpass(1500 + 6000 * brightness, kRate);
  for (float& v : line) v = soft.lowpass(rng.bipolar());
  // Gain per trip round the line: brightness 0.5 gives 0.994, brightness 1 gives 0.996 and rings
  // longer.
  const float damping = 0.996f - 0.004f * (1.0f - brightness);
  Mono out(samplesFor(seconds + 0.4f));
  const std::size_t off = samplesFor(seconds);
  std::size_t pos = 0;
  float last = 0.0f, gate = 1.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float cur = line[pos];
    // Averaging neighbouring samples is a gentle low-pass, so each trip dulls the upper harmonics
    // faster than the fundamental. last holds the value read, not the one written back.
    const float next = 0.5f * (cur + last) * damping;
    last = cur;
    line[pos] = next;
    if (++pos == period) pos = 0;
    if (i >= off) gate *= 0.9993f;  // let go: the string is damped
    out[i] = cur * gate * velocity * 0.6f;
  }
  fadeEdges(out, 0.002f, 0.01f);
  return out;
}

Mono keys(float hz, float seconds, float velocity) {
  const float rate = kRate;
  Decay index(1.0f, rate), tineEnv(0.15f, rate);
  float pc = 0, pm = 0, pt = 0;
  std::size_t tineLeft = samplesFor(0.2f);  // the tine has died away by then
  const AdsrShape shape{0.003f, 2.2f, 0.0f, 0.35f};
  return envelope(seconds, 0.35f, shape, [&](std::size_t) {
    // Velocity deepens the modulation as well as the final level, so harder notes are brighter.
    // Carrier and modulator share one frequency, which keeps the sidebands on multiples of hz.
    const float mod = sinTurns(pm) * (0.25f + 1.2f * index.next()) * velocity;
    const float tine = tineLeft > 0 ? (--tineLeft, 0.12f * sinTurns(pt) * tineEnv.next()) : 0.0f;
    const float out = sinTurns(pc + mod / kTwoPi) + tine;
    pc += hz / rate;
    pm += hz / rate;
    pt += hz * 14.0f / rate;
    if (pc >= 1.0f) pc -= 1.0f;
    if (pm >= 1.0f) pm -= 1.0f;
    if (pt >= 1.0f) pt -= 1.0f;
    return out * 0.35f * velocity;
  });
}

Mono brass(float hz, float seconds, float velocity) {
  Oscillator a(Wave::Saw), b(Wave::Saw, 0.3f), c(Wave::Saw, 0.6f);
  Biquad lp;
  Adsr filterEnv({0.06f, 0.3f, 0.55f, 0.2f}, kRate);
  const AdsrShape shape{0.03f, 0.25f, 0.8f, 0.22f};
  std::size_t n = 0;
  const std::size_t off = samplesFor(seconds);
  float cutoff = 0;
  return envelope(seconds, 0.25f, shape, [&](std::size_t i) {
    const float t = static_cast<float>(i) / kRate;
    // No vibrato for the first 0.25 s; it then grows to its full 0.4% by about 0.58 s.
    const float vibrato = 1.0f + 0.004f * std::min(1.0f, std::max(0.0f, t - 0.25f) * 3.0f) * sinTurns(5.5f * t);
    // This second envelope needs its own release, at the same index where the shared loop releases
    // the amplitude.
    if (i == off) filterEnv.noteOff();
    const float f = filterEnv.next();
    if (n++ % 16 == 0) {
      // At 220 Hz and full velocity the cutoff is 330 Hz with f at 0 and 1430 Hz with f at 1;
      // softer notes open less.
      cutoff = hz * (1.5f + 5.0f * f * velocity);
      lp.set(Biquad::Type::Lowpass, cutoff, 1.1f, kRate);
    }
    const float h = hz * vibrato;
    return lp.process(a.next(h, kRate) + b.next(h * 1.003f, kRate) + c.next(h * 0.997f, kRate)) * 0.22f * velocity;
  });
}

Mono lead(float hz, float seconds, float velocity) {
  Oscillator saw(Wave::Saw), sq(Wave::Square);
  OnePole lp1, lp2;
  lp1.setLowpass(std::min(3500.0f, hz * 6), kRate);
  lp2.setLowpass(std::min(5000.0f, hz * 9), kRate);
  const AdsrShape shape{0.01f, 0.2f, 0.7f, 0.15f};
  return envelope(seconds, 0.15f, shape, [&](std::size_t i) {
    const float t = static_cast<float>(i) / kRate;
    const float h = hz * (1.0f + 0.005f * std::min(1.0f, t * 2) * sinTurns(5.0f * t));
    return lp2.lowpass(lp1.lowpass(saw.next(h, kRate) + 0.4f * sq.next(h * 0.5f, kRate))) * 0.3f * velocity;
  });
}

Mono bell(float hz, float decaySeconds, float velocity) {
  // Seeding from the pitch makes a repeated note identical: 440 Hz gives seed 440000.
  Rng fixed(static_cast<std::uint64_t>(hz * 1000));
  Mono out = partials(hz,
                      {{1.0f, 0.6f, decaySeconds}, {2.0f, 0.25f, decaySeconds * 0.6f},
                       {3.0f, 0.12f, decaySeconds * 0.4f}, {4.2f, 0.06f, decaySeconds * 0.25f},
                       {5.4f, 0.03f, decaySeconds * 0.15f}},
                      decaySeconds * 1.1f, fixed);
  for (float& v : out) v *= velocity;
  return out;
}

Mono kick(float velocity) {
  Mono out = thump(130, 45, 0.07f, 0.32f, 0.4f);
  // A short click so the kick cuts through on small speakers (rising over
  // a few samples: an instant step would be a click of its own).
  const std::size_t rise = samplesFor(0.0003f), n = samplesFor(0.003f);
  // The smaller of the two ramps wins: up over 13 samples, then down to zero at 132, peaking near
  // 0.27.
  for (std::size_t i = 0; i < n; ++i)
    out[i] += 0.3f * std::min(static_cast<float>(i) / rise, 1.0f - static_cast<float>(i) / n);
  // tanh bounds the sum, so no sample passes 0.8 × velocity.
  for (float& v : out) v = std::tanh(v * 1.5f) * 0.8f * velocity;
  return out;
}

Mono snare(float velocity, Rng& rng) {
  Mono out = silence(0.25f);
  Biquad bp;
  bp.set(Biquad::Type::Bandpass, 1900, 0.6f, kRate);
  Decay noiseEnv(0.17f, kRate);
  for (float& v : out) v = bp.process(rng.bipolar()) * noiseEnv.next() * 1.4f;
  // Has to follow the noise loop, which overwrites out instead of adding to it.
  mixInto(out, thump(210, 180, 0.02f, 0.08f, 0.15f), 0, 0.5f);
  for (float& v : out) v *= velocity * 0.8f;
  return out;
}

Mono hat(float velocity, bool open, Rng& rng) {
  const float decay = open ? 0.28f : 0.045f;
  Mono out = silence(decay * 1.3f);
  Biquad hp;
  hp.set(Biquad::Type::Highpass, 7000, 0.7f, kRate);
  Decay env(decay, kRate);
  for (float& v : out) v = hp.process(rng.bipolar()) * env.next() * velocity * 0.45f;
  return out;
}

Mono shaker(float velocity, Rng& rng) {
  Mono out = silence(0.08f);
  Biquad bp;
  bp.set(Biquad::Type::Bandpass, 5500, 1.0f, kRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The 12 ms rise works against the decay, so the envelope tops out at about 0.58.
    const float env = std::min(1.0f, t / 0.012f) * std::exp(-t * 45.0f);
    out[i] = bp.process(rng.bipolar()) * env * velocity * 0.6f;
  }
  return out;
}

}  // namespace bh::synth
