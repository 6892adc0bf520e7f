#pragma once
// A small stereo room (parallel damped combs into series all-passes, the
// classic Schroeder/Moorer layout) and a feedback delay for echoes.
#include <array>
#include <cstddef>
#include <vector>

#include "content/audio/synth/signal.h"

namespace bh::synth {

class Reverb {
 public:
  // roomSize 0..1 sets the decay, damping 0..1 darkens the tail. At
  // `halfRate` the room runs at half the sample rate (its dark tail loses
  // nothing audible) for half the cost: for long music loops.
  Reverb(float roomSize = 0.8f, float damping = 0.3f, bool halfRate = false);
  // Adds `wet` × the room's response to a mono input into out.
  void process(float in, float& outL, float& outR, float wet);
  // Sends `send` × the signal into the room and adds the room into `s`;
  // with `looped`, the room's state wraps so a loop's tail feeds its start.
  void apply(Stereo& s, float send, bool looped);
  // Adds the room's response to the mono `send` bus into `out`.
  void addTo(Stereo& out, const Mono& send, bool looped);

 private:
  struct Comb {
    std::vector<float> buffer;
    std::size_t pos = 0;
    float store = 0;
    float process(float x, float feedback, float damp);
  };
  struct Allpass {
    std::vector<float> buffer;
    std::size_t pos = 0;
    float process(float x);
  };
  std::array<Comb, 6> combL_, combR_;
  std::array<Allpass, 3> allL_, allR_;
  float feedback_, damp_;
  bool halfRate_;
};

// y = x + feedback-delayed copies of x, `seconds` apart.
class Echo {
 public:
  Echo(float seconds, float feedback) : buffer_(samplesFor(seconds) + 1, 0.0f), feedback_(feedback) {}
  float process(float x) {
    const float delayed = buffer_[pos_];
    buffer_[pos_] = x + delayed * feedback_;
    if (++pos_ == buffer_.size()) pos_ = 0;
    return x + delayed;
  }

 private:
  std::vector<float> buffer_;
  std::size_t pos_ = 0;
  float feedback_;
};

}  // namespace bh::synth
