#pragma once
// Oscillators with band-limited edges (polyBLEP) so saw and square stay
// clean at high pitches, and a triangle from a leaky-integrated square.
#include <cmath>
#include <numbers>

namespace bh::synth {

inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

enum class Wave { Sine, Saw, Square, Triangle };

// sin(2π·turns) by range reduction and an odd polynomial (error below 4e-6),
// several times faster than std::sin in the synthesis loops.
inline float sinTurns(float turns) {
  float x = turns - static_cast<float>(static_cast<int>(turns));  // -1 .. 1
  if (x > 0.5f) x -= 1.0f;
  if (x < -0.5f) x += 1.0f;
  if (x > 0.25f) x = 0.5f - x;
  if (x < -0.25f) x = -0.5f - x;
  const float y = kTwoPi * x, y2 = y * y;
  return y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880)))));
}

// Correction of a unit step at phase 0 for phase increment dt.
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

class Oscillator {
 public:
  explicit Oscillator(Wave wave = Wave::Sine, float phase = 0.0f) : wave_(wave), phase_(phase) {}

  // One sample at `hz` for a sample rate `rate`; values in about -1..1.
  float next(float hz, float rate) {
    const float dt = std::fabs(hz) / rate;
    float out = 0.0f;
    switch (wave_) {
      case Wave::Sine: out = sinTurns(phase_); break;
      case Wave::Saw: out = 2.0f * phase_ - 1.0f - polyBlep(phase_, dt); break;
      case Wave::Square: out = square(dt); break;
      case Wave::Triangle: {
        // Integrating a band-limited square gives a clean triangle.
        tri_ = dt * 4.0f * square(dt) + (1.0f - 0.0005f) * tri_;
        out = tri_;
        break;
      }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= std::floor(phase_);
    return out;
  }
  float phase() const { return phase_; }

 private:
  float square(float dt) const {
    float out = phase_ < 0.5f ? 1.0f : -1.0f;
    out += polyBlep(phase_, dt);
    float shifted = phase_ + 0.5f;
    if (shifted >= 1.0f) shifted -= 1.0f;
    out -= polyBlep(shifted, dt);
    return out;
  }

  Wave wave_;
  float phase_;
  float tri_ = 0.0f;
};

// Semitones from A4 (440 Hz) → Hz; midi 69 is A4.
inline float midiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

}  // namespace bh::synth
