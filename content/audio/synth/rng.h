#pragma once
// A small, portable, seeded generator (SplitMix64): the same seed gives the
// same sounds on every machine and standard library.
#include <cstdint>
#include <string_view>

namespace bh::synth {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  float uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
  // [-1, 1)
  float bipolar() { return uniform() * 2.0f - 1.0f; }
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint64_t state_;
};

// A seed for one named sound, so each sound is the same whatever else is
// generated and in whatever order (FNV-1a over the name, mixed with the seed).
inline std::uint64_t seedFor(std::uint64_t seed, std::string_view name) {
  std::uint64_t h = 0xCBF29CE484222325ull ^ seed;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return h;
}

}  // namespace bh::synth
