/*
 * Checks the random generator by drawing many values from fixed seeds and looking at which values
 * turn up, how far they reach and how they spread. With a fixed seed each run draws the same
 * sequence, so the statistical limits don't pass or fail by chance from run to run. Each test
 * builds its own generators, so no draw depends on another test.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/random.h"

namespace bh::engine {
namespace {

TEST(Random, IntRangeExcludesTheMaximumAndReachesEveryOtherValue) {
  Random r(7);
  struct Case {
    int min, max;
  } cases[] = {{0, 2}, {-3, 4}, {10, 11}, {0, 100}};
  for (const Case& c : cases) {
    std::set<int> seen;
    // The widest case has 100 values, so 5000 draws hit each about 50 times on average, and a
    // missing one means a range error rather than bad luck.
    for (int i = 0; i < 5000; ++i) {
      const int v = r.range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
  }
  // An empty or reversed integer range yields its minimum, while the float overload accepts
  // reversed ends and draws between them.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
  Random r(3);
  struct Case {
    float min, max;
  } cases[] = {{0.f, 1.f}, {-2.5f, 2.5f}, {3.f, 3.f}, {4.f, 1.f}};
  for (const Case& c : cases) {
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = r.range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // The 1e-6 term leaves some tolerance for the case 3 to 3, whose width is zero.
    EXPECT_NEAR(seenLo, lo, (hi - lo) * 0.001f + 1e-6f);
    EXPECT_NEAR(seenHi, hi, (hi - lo) * 0.001f + 1e-6f);
  }
}

TEST(Random, ValueReachesExactlyZeroAndOne) {
  // 24 random bits map onto 0 .. 2^24-1 steps; both ends occur.
  Random r(11);
  bool zero = false, one = false;
  // 2^26 draws give each of the 2^24 steps about four chances; the loop stops once both ends were
  // seen.
  for (int i = 0; i < (1 << 26) && !(zero && one); ++i) {
    const float v = r.value();
    zero |= v == 0.f;
    one |= v == 1.f;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
}

TEST(Random, SeedsGiveRepeatableIndependentSequences) {
  Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float x = a.value();
    EXPECT_EQ(x, b.value());
    differs |= x != c.value();
  }
  EXPECT_TRUE(differs);
  a.setSeed(99);
  Random fresh(99);
  EXPECT_EQ(a.next(), fresh.next());
}

TEST(Random, InsideUnitSphereFillsTheBall) {
  Random r(5);
  Vec3 sum{0.f};
  int outer = 0;
  for (int i = 0; i < 20000; ++i) {
    const Vec3 p = r.insideUnitSphere();
    ASSERT_LE(glm::length(p), 1.f + 1e-6f);
    sum += p;
    outer += glm::length(p) > 0.9f;
  }
  EXPECT_LT(glm::length(sum / 20000.f), 0.02f);
  // Uniform in volume: 1 - 0.9^3 = 27 % of the points lie beyond radius 0.9.
  EXPECT_NEAR(outer / 20000.0, 0.271, 0.02);
  EXPECT_NEAR(glm::length(r.onUnitSphere()), 1.f, 1e-5f);
  EXPECT_LE(glm::length(r.insideUnitCircle()), 1.f);
}

}  // namespace
}  // namespace bh::engine
