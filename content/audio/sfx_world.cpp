// Robots, explosions, doors, jump pads, footsteps and the player's hurt.
#include <cmath>

#include "content/audio/sfx.h"
#include "content/audio/synth/envelope.h"
#include "content/audio/synth/filter.h"
#include "content/audio/synth/oscillator.h"
#include "content/audio/synth/reverb.h"
#include "content/audio/synth/voices.h"

namespace bh::content::sfx {

using namespace synth;

namespace {

// Phase-exact saw for loops: computed from the sample index, so a
// frequency that fits the loop a whole number of times ends where it began.
float loopSaw(std::size_t i, double hz) {
  const double dt = hz / kRate;
  // The phase is worked out afresh from the index in double precision, so no rounding error builds
  // up along the loop. At 48 Hz a one-second loop ends after exactly 48 cycles, back at phase 0.
  const double p = std::fmod(static_cast<double>(i) * dt, 1.0);
  // polyBlep rounds off the jump where the phase wraps, which would otherwise alias; dt tells it
  // how much phase one sample covers.
  return static_cast<float>(2.0 * p - 1.0) - polyBlep(static_cast<float>(p), static_cast<float>(dt));
}
float loopSine(std::size_t i, double hz, double phaseOffset = 0.0) {
  return static_cast<float>(std::sin(2.0 * 3.14159265358979 * (static_cast<double>(i) * hz / kRate + phaseOffset)));
}

}  // namespace

Mono robotMotorLoop(Rng& rng) {
  // One second; every periodic part fits a whole number of times.
  const std::size_t n = samplesFor(1.0f);
  Mono hum(n), grind(n), whine(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // All three rates are whole numbers because the loop lasts one second. The 145 Hz saw sits 1
    // Hz above the third harmonic of 48 Hz, so the two beat once per loop, which still closes
    // cleanly.
    hum[i] = loopSaw(i, 48) + 0.45f * loopSaw(i, 96) + 0.2f * loopSaw(i, 145);
    // The drive whine wobbles five times a second.
    const double wobble = 6.0 / (2.0 * 3.14159265358979 * 5.0) * std::sin(2.0 * 3.14159265358979 * 5.0 * t);
    // The wobble is added to the phase, in cycles. Its slope is 6 cos(...), so the pitch moves
    // between 614 and 626 Hz, and it is back at zero when the loop ends.
    whine[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979 * (620.0 * t + wobble)));
    grind[i] = rng.bipolar();
  }
  OnePole a, b;
  a.setLowpass(420, kRate);
  b.setLowpass(420, kRate);
  processLooped(hum, [&](float x) { return b.lowpass(a.lowpass(x)); });
  Biquad bp;
  bp.set(Biquad::Type::Bandpass, 900, 1.5f, kRate);
  processLooped(grind, [&](float x) { return bp.process(x); }, samplesFor(0.5f));
  Mono out(n);
  // The sixth power turns a sine into narrow pulses: at the sine's midpoint it adds under 0.01 to
  // the clatter's floor of 0.5, at its peak 0.5.
  for (std::size_t i = 0; i < n; ++i) {
    // Tread clatter: twelve soft pulses a loop; the engine breathes six times.
    const float clatter = 0.5f + 0.5f * std::pow(0.5f + 0.5f * loopSine(i, 12), 6.0f);
    const float breathe = 1.0f + 0.2f * loopSine(i, 6);
    out[i] = hum[i] * 1.4f * breathe + grind[i] * 0.5f * clatter + whine[i] * 0.05f;
  }
  // The level is set without fading the edges, since a fade would be heard as a dip at each
  // repeat.
  normalize(out, 0.7f);
  return out;
}

Mono robotHit(Rng& rng) {
  Mono out = silence(0.6f);
  // The pitch is drawn once per clip. The ratios below are not whole numbers, so the ring sounds
  // like struck metal: at 400 Hz the second partial lies at 928 Hz.
  const float base = rng.range(380, 460);
  mixInto(out,
          partials(base, {{1.0f, 0.5f, 0.45f}, {2.32f, 0.4f, 0.3f}, {4.25f, 0.3f, 0.22f},
                          {6.63f, 0.22f, 0.15f}, {9.38f, 0.15f, 0.1f}, {12.1f, 0.1f, 0.06f}},
                   0.6f, rng),
          0);
  // The impact itself: a bright burst and a low knock.
  mixInto(out, noiseBlast(9000, 2000, 0.01f, 0.02f, 0.05f, rng), 0, 0.9f);
  mixInto(out, thump(160, 80, 0.02f, 0.05f, 0.15f), 0, 0.5f);
  finishEffect(out, 1.5f, 0.05f, 0.85f);
  return out;
}

Mono robotAttack(Rng& rng) {
  Mono out = silence(0.6f);
  // The arm's servo winds up…
  {
    // The whir lasts 0.22 s and the slam starts at 0.2 s, so they overlap by 20 ms and leave no
    // gap.
    Mono whir = silence(0.22f);
    Biquad bp;
    bp.set(Biquad::Type::Bandpass, 950, 1.2f, kRate);
    double phase = 0;
    for (std::size_t i = 0; i < whir.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float hz = 170 + 260 * t / 0.22f;
      // The phase is summed step by step because the pitch changes. Multiplying hz by t instead
      // would overshoot, ending the sweep near 690 Hz rather than 430.
      phase += hz / kRate;
      const float p = static_cast<float>(phase - std::floor(phase));
      // The half sine brings the whir in from silence and back to it, so neither end clicks.
      whir[i] = bp.process(2 * p - 1) * std::sin(3.14159f * t / 0.22f);
    }
    mixInto(out, whir, 0, 0.8f);
  }
  // …and slams.
  const std::size_t slam = samplesFor(0.2f);
  mixInto(out, thump(130, 50, 0.04f, 0.12f, 0.35f), slam, 1.0f);
  mixInto(out, partials(290, {{1.0f, 0.4f, 0.2f}, {2.7f, 0.3f, 0.12f}, {5.1f, 0.2f, 0.07f}}, 0.35f, rng), slam, 0.8f);
  mixInto(out, noiseBlast(6000, 800, 0.03f, 0.05f, 0.1f, rng), slam, 0.7f);
  saturate(out, 1.8f);
  fadeEdges(out, 0.003f, 0.05f);
  normalize(out, 0.85f);
  return out;
}

Mono sparksLoop(Rng& rng) {
  // Two seconds of sizzle with crackles scattered over it; crackles near the
  // end wrap to the start, so the loop has no seam.
  const std::size_t n = samplesFor(2.0f);
  Mono sizzle = whiteNoise(2.0f, rng);
  OnePole hp1, hp2;
  // setLowpass also sets the corner used by highpass(). Here hp1 removes what lies below about
  // 2800 Hz and hp2 what lies above about 9000 Hz.
  hp1.setLowpass(2800, kRate);
  hp2.setLowpass(9000, kRate);
  processLooped(sizzle, [&](float x) { return hp2.lowpass(hp1.highpass(x)); }, samplesFor(0.2f));
  for (std::size_t i = 0; i < n; ++i) {
    // Over two seconds 1.5 Hz makes 3 cycles and 3.5 Hz makes 7, so the surge joins up at the
    // seam. It stays between 0.2 and 1.
    const float surge = 0.6f + 0.25f * loopSine(i, 1.5, 0.1) + 0.15f * loopSine(i, 3.5, 0.7);
    sizzle[i] *= surge * 0.35f;
  }
  Mono out = sizzle;
  for (int k = 0; k < 46; ++k) {
    const float length = rng.range(0.002f, 0.012f);
    Mono crack = noiseBlast(12000, 3000, length, length, length * 3, rng);
    // A new filter for each crackle keeps the ringing of the last one out of it.
    Biquad hp;
    hp.set(Biquad::Type::Highpass, 1800, 0.7f, kRate);
    for (float& v : crack) v = hp.process(v);
    const std::size_t at = static_cast<std::size_t>(rng.uniform() * static_cast<float>(n));
    mixInto(out, crack, at, rng.range(0.3f, 1.2f), /*wrap*/ true);
  }
  normalize(out, 0.75f);
  return out;
}

Mono explosion(Rng& rng) {
  const float length = 3.0f;
  Mono out = silence(length);
  // The blast: bright noise closing fast.
  mixInto(out, noiseBlast(7000, 250, 0.45f, 0.7f, length, rng), 0, 1.0f);
  // The rumble: deep noise with a slow decay.
  {
    Mono rumble = whiteNoise(length, rng);
    Biquad lp1, lp2;
    lp1.set(Biquad::Type::Lowpass, 140, 0.9f, kRate);
    lp2.set(Biquad::Type::Lowpass, 140, 0.9f, kRate);
    // With a sustain of 0 the decay alone ends the rumble: it is down to about 1% after 2.44 s,
    // inside the three-second clip, so noteOff() is not needed.
    Adsr env({0.04f, 2.4f, 0.0f, 0.1f}, kRate);
    for (float& v : rumble) v = lp2.process(lp1.process(v)) * env.next() * 6.0f;
    mixInto(out, rumble, 0, 1.0f);
  }
  // The pressure wave.
  mixInto(out, thump(75, 28, 0.25f, 0.6f, 1.0f), 0, 1.0f);
  // Debris: clicks thinning out over the first second and a half.
  for (int k = 0; k < 40; ++k) {
    // Multiplying two draws crowds the clicks towards the start: the average is 0.15 + 1.4 / 4 =
    // 0.5 s. The latest is about 1.55 s, which keeps the gain factor 1.6 - t above zero.
    const float t = 0.15f + 1.4f * rng.uniform() * rng.uniform();
    Mono bit = click(rng.range(1500, 5000), rng.range(0.005f, 0.02f), rng);
    mixInto(out, bit, samplesFor(t), rng.range(0.05f, 0.2f) * (1.6f - t));
  }
  finishEffect(out, 2.2f, 0.3f, 0.92f);
  return out;
}

Mono footstep(Rng& rng) {
  Mono out = silence(0.22f);
  mixInto(out, thump(95, 60, 0.03f, 0.05f, 0.12f), 0, 0.8f);
  // The sole on the floor: a short soft scuff with a gritty edge.
  Mono scuff = filteredNoise(0.09f, 0.9f, rng, [](float t) { return 700 - 3000 * t; },
                             [](float t) { return std::exp(-t * 45.0f); });
  // The scuff slides from 700 down to 430 Hz over its 90 ms and has faded to about 2% by then.
  mixInto(out, scuff, samplesFor(0.002f), 0.9f);
  mixInto(out, filteredNoise(0.03f, 2.0f, rng, [](float) { return 3200.0f; },
                             [](float t) { return std::exp(-t * 120.0f) * 0.3f; }),
          samplesFor(0.004f));
  fadeEdges(out, 0.001f, 0.03f);
  normalize(out, 0.75f);
  return out;
}

Mono door(Rng& rng) {
  const float length = 2.1f;
  const float slideStart = 0.12f, slideEnd = 1.65f;
  Mono out = silence(length);
  // Unlatching.
  mixInto(out, thump(120, 70, 0.03f, 0.1f, 0.3f), 0, 0.7f);
  mixInto(out, click(1600, 0.05f, rng), 0, 0.6f);
  // The heavy slide: low rumble, grinding and the motor's hum.
  const float slide = slideEnd - slideStart;
  // One loudness curve drives all three slide layers, so they move as one. It rises over the first
  // sixth (about 0.26 s), falls over the last fifth (about 0.31 s) and trembles by up to 30%
  // between.
  auto level = [&](float t) {
    const float x = t / slide;
    return std::min(1.0f, x * 6.0f) * std::min(1.0f, (1.0f - x) * 5.0f) * (0.85f + 0.15f * std::sin(t * 37.0f));
  };
  mixInto(out, filteredNoise(slide, 2.0f, rng, [](float) { return 170.0f; }, [&](float t) { return level(t) * 2.2f; }),
          samplesFor(slideStart));
  mixInto(out, filteredNoise(slide, 5.0f, rng, [](float t) { return 520 + 60 * std::sin(t * 9.0f); },
                             [&](float t) { return level(t) * 0.6f; }),
          samplesFor(slideStart));
  {
    Mono hum = silence(slide);
    OnePole lp;
    lp.setLowpass(300, kRate);
    Oscillator saw(Wave::Saw);
    for (std::size_t i = 0; i < hum.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      hum[i] = lp.lowpass(saw.next(55 + 8 * t / slide, kRate)) * level(t);
    }
    mixInto(out, hum, samplesFor(slideStart), 0.5f);
  }
  // Hitting the stop.
  const std::size_t stop = samplesFor(slideEnd);
  // The slam starts at 1.65 s and lasts 0.45 s, which just fills the 2.1 s clip; a later slideEnd
  // needs a longer clip.
  mixInto(out, thump(90, 40, 0.05f, 0.2f, 0.45f), stop, 1.2f);
  mixInto(out, partials(180, {{1.0f, 0.4f, 0.35f}, {2.4f, 0.3f, 0.25f}, {4.9f, 0.15f, 0.12f}}, 0.45f, rng), stop, 0.6f);
  // Saturation depends on the level going in, so it comes before normalize, which then fixes the
  // final peak.
  saturate(out, 1.6f);
  fadeEdges(out, 0.002f, 0.1f);
  normalize(out, 0.9f);
  return out;
}

Mono jumpPad(Rng& rng) {
  const float length = 0.85f, sweep = 0.55f;
  Mono tone = silence(length);
  Oscillator sine(Wave::Sine), square(Wave::Square);
  Biquad lp;
  Adsr env({0.01f, 0.3f, 0.7f, 0.25f}, kRate);
  const std::size_t off = samplesFor(sweep);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The pitch rises by equal ratios, which the ear hears as even: halfway, at 0.275 s, it is
    // about 458 Hz. After the sweep it holds at 1400 Hz.
    const float hz = 150.0f * std::pow(1400.0f / 150.0f, std::min(t / sweep, 1.0f));
    // Refreshing the filter every 16 samples spares a sine and cosine per sample. Index 0 is
    // included, so it is set before first use.
    if (i % 16 == 0) lp.set(Biquad::Type::Lowpass, hz * 3, 0.9f, kRate);
    // The release starts as the pitch peaks at 0.55 s and takes 0.25 s, so the tone has nearly
    // gone by 0.8 s.
    if (i == off) env.noteOff();
    tone[i] = lp.process(sine.next(hz, kRate) + 0.35f * square.next(hz * 0.5f, kRate)) * env.next();
  }
  // Air rushing past, rising with the tone.
  Mono air = filteredNoise(length, 1.0f, rng, [&](float t) { return 400 + 3000 * std::min(t / sweep, 1.0f); },
                           [&](float t) { return std::sin(3.14159f * std::min(t / length, 1.0f)) * 0.5f; });
  mixInto(tone, air, 0);
  Echo echo(0.07f, 0.35f);
  for (float& v : tone) v = echo.process(v);
  // The click is added after the echo pass so that it sounds once, while the tone and air repeat.
  mixInto(tone, click(5000, 0.01f, rng), 0, 0.5f);
  fadeEdges(tone, 0.002f, 0.08f);
  normalize(tone, 0.8f);
  return tone;
}

Mono playerHurt(Rng& rng) {
  Mono out = silence(0.35f);
  mixInto(out, thump(120, 55, 0.06f, 0.12f, 0.3f), 0, 1.0f);
  mixInto(out, noiseBlast(2500, 400, 0.1f, 0.14f, 0.3f, rng), 0, 0.8f);
  // Both layers are mixed before saturating so that they distort together as one blow.
  saturate(out, 2.5f);
  fadeEdges(out, 0.001f, 0.06f);
  normalize(out, 0.85f);
  return out;
}

}  // namespace bh::content::sfx
