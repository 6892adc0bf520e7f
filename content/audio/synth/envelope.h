#pragma once
// Envelopes. Adsr runs sample by sample: a linear attack, exponential
// decay to the sustain level and exponential release, with per-sample
// coefficients so no exp() is taken in the loop.
#include <algorithm>
#include <cmath>

namespace bh::synth {

struct AdsrShape {
  float attack = 0.005f;   // seconds
  float decay = 0.1f;      // seconds to fall most of the way to sustain
  float sustain = 0.7f;    // level 0..1
  float release = 0.2f;    // seconds to fall most of the way to 0
};

class Adsr {
 public:
  Adsr(const AdsrShape& s, float rate)
      : shape_(s),
        attackStep_(1.0f / std::max(1.0f, s.attack * rate)),
        decayCoef_(coef(s.decay, rate)),
        releaseCoef_(coef(s.release, rate)) {}

  void noteOff() { stage_ = Stage::Release; }
  bool finished() const { return stage_ == Stage::Release && level_ < 1e-4f; }

  float next() {
    switch (stage_) {
      case Stage::Attack:
        level_ += attackStep_;
        if (level_ >= 1.0f) {
          level_ = 1.0f;
          stage_ = Stage::Decay;
        }
        break;
      case Stage::Decay: level_ = shape_.sustain + (level_ - shape_.sustain) * decayCoef_; break;
      case Stage::Release: level_ *= releaseCoef_; break;
    }
    return level_;
  }

 private:
  enum class Stage { Attack, Decay, Release };
  // Falls to about 1% over `seconds`.
  static float coef(float seconds, float rate) { return std::exp(-4.6f / std::max(1.0f, seconds * rate)); }

  AdsrShape shape_;
  float attackStep_, decayCoef_, releaseCoef_;
  float level_ = 0.0f;
  Stage stage_ = Stage::Attack;
};

// An exponential decay from 1 (no attack): percussive hits.
class Decay {
 public:
  Decay(float seconds, float rate) : coef_(std::exp(-4.6f / std::max(1.0f, seconds * rate))) {}
  float next() {
    const float v = level_;
    level_ *= coef_;
    return v;
  }

 private:
  float coef_;
  float level_ = 1.0f;
};

}  // namespace bh::synth
