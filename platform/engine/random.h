#pragma once
// Seeded random numbers, one generator per game context.

#include <cstdint>

#include "platform/engine/math.h"

namespace bh::engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1);

  void setSeed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform in [min, max], both ends included (either order).
  float range(float min, float max);
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive);
  // A uniform point inside the ball of radius 1.
  Vec3 insideUnitSphere();
  // A uniform point on the sphere of radius 1.
  Vec3 onUnitSphere();
  // A uniform point inside the disc of radius 1.
  Vec2 insideUnitCircle();
  // A uniformly distributed rotation.
  Quat rotationUniform();
  // Raw 64 random bits.
  uint64_t next();

 private:
  uint64_t seed_;
  uint64_t s_[4];
};

}  // namespace bh::engine
