/*
 * Filters a signal one sample at a time. Each object keeps coefficients and a memory of past
 * input, so it serves one signal, fed in order. Changing the coefficients leaves the memory alone,
 * which lets a cutoff sweep while sound is running.
 */
#pragma once
// Filters: one-pole low/high-pass for gentle tone shaping, and RBJ biquads
// (low-pass, high-pass, band-pass, peaking) for resonant shapes and sweeps.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace bh::synth {

class OnePole {
 public:
  void setLowpass(float hz, float rate) { a_ = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * hz / rate); }
  float lowpass(float x) { return z_ += a_ * (x - z_); }
  // This advances the same memory as lowpass(), so call just one of the two for each sample.
  float highpass(float x) { return x - lowpass(x); }

 private:
  float a_ = 1.0f;
  float z_ = 0.0f;
};

class Biquad {
 public:
  enum class Type { Lowpass, Highpass, Bandpass, Peak };

  void set(Type type, float hz, float q, float rate, float gainDb = 0.0f) {
    // The frequency is held below half the sample rate, where sin(w) would reach zero: at 48000, a
    // request for 30000 becomes 23520.
    const float w = 2.0f * std::numbers::pi_v<float> * std::clamp(hz, 10.0f, rate * 0.49f) / rate;
    const float cw = std::cos(w), sw = std::sin(w);
    const float alpha = sw / (2.0f * std::max(q, 0.05f));
    float b0, b1, b2, a0, a1, a2;
    switch (type) {
      case Type::Lowpass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
      case Type::Highpass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
      case Type::Bandpass:  // peak gain 1 at the centre
        b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
      default: {
        const float A = std::pow(10.0f, gainDb / 40.0f);
        b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A;
        a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
      }
    }
    // Dividing by a0 here saves a division for every sample in process().
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
  }

  float process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

}  // namespace bh::synth
