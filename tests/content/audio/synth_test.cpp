// The synthesizer's building blocks do what their names promise.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "content/audio/synth/envelope.h"
#include "content/audio/synth/filter.h"
#include "content/audio/synth/oscillator.h"
#include "content/audio/synth/reverb.h"
#include "content/audio/synth/signal.h"

namespace bh::synth {
namespace {

// Steady-state gain of a process for a sine at `hz` (after a settling second).
template <class Process>
double gainAt(float hz, Process&& process) {
  double in = 0, out = 0;
  for (int i = 0; i < 2 * kRate; ++i) {
    const float x = std::sin(2 * std::numbers::pi_v<float> * hz * float(i) / kRate);
    const float y = process(x);
    if (i >= kRate) {
      in += double(x) * x;
      out += double(y) * y;
    }
  }
  return std::sqrt(out / in);
}

TEST(Filters, PassWhatTheyShouldAndCutTheRest) {
  struct Case {
    Biquad::Type type;
    float cutoff, q, probe;
    double lo, hi;  // expected gain range at the probe frequency
  };
  const Case cases[] = {
      {Biquad::Type::Lowpass, 1000, 0.707f, 100, 0.97, 1.03},  {Biquad::Type::Lowpass, 1000, 0.707f, 8000, 0.0, 0.03},
      {Biquad::Type::Highpass, 1000, 0.707f, 8000, 0.97, 1.03}, {Biquad::Type::Highpass, 1000, 0.707f, 100, 0.0, 0.03},
      {Biquad::Type::Bandpass, 1000, 2.0f, 1000, 0.97, 1.03},   {Biquad::Type::Bandpass, 1000, 2.0f, 8000, 0.0, 0.08},
      {Biquad::Type::Bandpass, 1000, 2.0f, 125, 0.0, 0.08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    Biquad f;
    f.set(c.type, c.cutoff, c.q, kRate);
    const double g = gainAt(c.probe, [&](float x) { return f.process(x); });
    EXPECT_GE(g, c.lo);
    EXPECT_LE(g, c.hi);
  }
  OnePole p;
  p.setLowpass(500, kRate);
  EXPECT_NEAR(gainAt(500, [&](float x) { return p.lowpass(x); }), 0.707, 0.03);  // -3 dB at the corner
}

TEST(Oscillators, SawIsBandLimited) {
  // A 5 kHz saw: every true harmonic is a multiple of 5 kHz, so energy at
  // 1 kHz can only be aliasing. The corrected saw has far less than a naive one.
  const float hz = 5000;
  Oscillator saw(Wave::Saw);
  float naivePhase = 0;
  auto energyAt = [](const std::vector<float>& s, float f) {
    double re = 0, im = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      re += s[i] * std::cos(2 * std::numbers::pi * f * double(i) / kRate);
      im += s[i] * std::sin(2 * std::numbers::pi * f * double(i) / kRate);
    }
    return std::sqrt(re * re + im * im);
  };
  std::vector<float> blep(kRate / 10), naive(kRate / 10);
  for (std::size_t i = 0; i < blep.size(); ++i) {
    blep[i] = saw.next(hz, kRate);
    naive[i] = 2 * naivePhase - 1;
    naivePhase += hz / kRate;
    if (naivePhase >= 1) naivePhase -= 1;
  }
  double aliasBlep = 0, aliasNaive = 0;
  for (float f : {1000.0f, 2000.0f, 3000.0f, 4000.0f}) {
    aliasBlep += energyAt(blep, f);
    aliasNaive += energyAt(naive, f);
  }
  EXPECT_LT(aliasBlep, aliasNaive / 4);
  EXPECT_GT(energyAt(blep, hz), 10 * aliasBlep);  // the fundamental is all there
}

TEST(Oscillators, FastSineMatchesTheLibrary) {
  for (float t : {-3.7f, -1.0f, -0.25f, -0.01f, 0.0f, 0.1f, 0.25f, 0.4999f, 0.5f, 0.75f, 0.9f, 12.3f})
    EXPECT_NEAR(sinTurns(t), std::sin(2 * std::numbers::pi * double(t)), 1e-5) << t;
}

TEST(Envelopes, AdsrRisesSettlesAndReleases) {
  Adsr env({0.01f, 0.1f, 0.5f, 0.2f}, kRate);
  float level = 0;
  for (std::size_t i = 0; i < samplesFor(0.01f); ++i) level = env.next();
  EXPECT_NEAR(level, 1.0f, 0.01f);
  for (std::size_t i = 0; i < samplesFor(0.3f); ++i) level = env.next();
  EXPECT_NEAR(level, 0.5f, 0.01f);  // held at the sustain level
  env.noteOff();
  for (std::size_t i = 0; i < samplesFor(0.2f); ++i) level = env.next();
  EXPECT_LT(level, 0.5f * 0.011f);  // about 1% of where it was after the release time
}

TEST(Reverb, TailFollowsAnImpulseAndDiesAway) {
  Stereo s(samplesFor(6.0f));
  s.left[0] = s.right[0] = 1.0f;
  Reverb room(0.7f, 0.4f);
  room.apply(s, 1.0f, /*looped*/ false);
  auto energy = [&](float from, float to) {
    double e = 0;
    for (std::size_t i = samplesFor(from); i < samplesFor(to); ++i) e += double(s.left[i]) * s.left[i];
    return e;
  };
  EXPECT_GT(energy(0.05f, 0.5f), 1e-4);            // there is a room
  EXPECT_GT(energy(0.05f, 0.5f), 100 * energy(4.0f, 6.0f));  // and it decays
  EXPECT_NE(s.left[5000], s.right[5000]);          // wide: the channels differ
}

}  // namespace
}  // namespace bh::synth
