/*
 * Turns a 64-bit seed into a repeatable stream of random values. Seeding fills the four state
 * words, next() advances them, and the floats, integers, points and rotations are built on next(),
 * directly or through value() and range(). The same seed and order of calls therefore repeat the
 * same results, while one extra draw shifts those after it.
 */
#include "platform/engine/random.h"

#include <cmath>

namespace bh::engine {
namespace {

uint64_t splitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie in 1..63, since shifting a 64-bit value by 64 is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(uint64_t seed) { setSeed(seed); }

void Random::setSeed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  // The mixer gives a non-zero state even for seed 0; with four zero words next() would return 0
  // forever.
  for (uint64_t& s : s_) s = splitMix64(x);
}

// xoshiro256**
uint64_t Random::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

float Random::value() {
  // 24 bits over 2^24 - 1 steps reach 0 and 1 exactly.
  constexpr uint32_t kSteps = (1u << 24) - 1;
  const uint32_t bits = static_cast<uint32_t>(next() >> 40);
  return static_cast<float>(static_cast<double>(bits) / kSteps);
}

float Random::range(float min, float max) {
  const float v = value();
  if (v >= 1.f) return max;  // exact end, free of rounding in min + (max - min)
  return min + (max - min) * v;
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do {
    r = next();
  } while (r >= limit);
  // For range(-2, 3) the span is 5, so r = 13 leaves 3 and yields 1.
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    const Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    const Vec3 p = insideUnitSphere();
    const float len = glm::length(p);
    if (len > 1e-4f) return p / len;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    const Vec2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Quat Random::rotationUniform() {
  // Shoemake's method.
  const double u1 = value(), u2 = value() * 2.0 * M_PI, u3 = value() * 2.0 * M_PI;
  const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
  // The squares sum to (1 - u1) + u1 = 1, so normalising only removes float rounding.
  return glm::normalize(Quat{static_cast<float>(b * std::cos(u3)), static_cast<float>(a * std::sin(u2)),
                             static_cast<float>(a * std::cos(u2)), static_cast<float>(b * std::sin(u3))});
}

}  // namespace bh::engine
