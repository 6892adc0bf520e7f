/*
 * Checks the math helpers against worked values and against properties that must hold over many
 * steps. Angles are in degrees, and rotations follow a left-handed system with y up. Rotations are
 * mostly judged by what they do to a vector or by the angle between them, because different Euler
 * angles can describe the same turn. Damped motion is run step by step, so that a single overshoot
 * fails the test.
 */
#include <gtest/gtest.h>

#include "platform/engine/math.h"
#include "near.h"

namespace bh::engine {
namespace {

using testing::expectNear;

TEST(Math, SingleAxisRotationsFollowTheLeftHandedConventions) {
  struct Case {
    Vec3 angles, input, expected;
  } cases[] = {
      {{0, 90, 0}, kForward, kRight},   // positive yaw turns right
      {{90, 0, 0}, kForward, kDown},    // positive pitch looks down
      {{0, 0, 90}, kRight, kUp},        // positive roll lifts the right side... towards +y
      {{0, -90, 0}, kForward, kLeft},
      {{0, 180, 0}, kRight, kLeft},
  };
  for (const Case& c : cases) expectNear(euler(c.angles) * c.input, c.expected);
}

TEST(Math, EulerAppliesZThenXThenY) {
  const Vec3 angles{30.f, 45.f, 60.f};
  // Quaternion products act from right to left, so the z turn is applied first. The probe lies on
  // no axis, which makes a wrong order visible.
  const Quat composed = angleAxis(45.f, kUp) * angleAxis(30.f, kRight) * angleAxis(60.f, kForward);
  const Vec3 probe{0.3f, -0.5f, 0.8f};
  expectNear(euler(angles) * probe, composed * probe);
}

TEST(Math, EulerAnglesRoundTripIntoZeroTo360) {
  const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 270, 359}, {0, 0, 0}, {45, 180, 90}, {300, 10, 200}};
  for (Vec3 c : cases) {
    const Vec3 back = eulerAngles(euler(c));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      // The upper end is excluded: a full turn must come back as 0.
      EXPECT_LT(back[i], 360.f);
    }
    // Same rotation, whichever equivalent angles came back.
    EXPECT_LT(angle(euler(back), euler(c)), 0.01f) << c.x << "," << c.y << "," << c.z;
  }
  expectNear(eulerAngles(euler(-10.f, 20.f, 0.f)), {350.f, 20.f, 0.f}, 1e-3f);
  // Straight down: yaw and roll share an axis, the rotation still survives.
  EXPECT_LT(angle(euler(eulerAngles(euler(90.f, 30.f, 0.f))), euler(90.f, 30.f, 0.f)), 0.01f);
}

TEST(Math, LookRotation) {
  EXPECT_NEAR(eulerAngles(lookRotation(kRight)).y, 90.f, 1e-3f);
  EXPECT_NEAR(eulerAngles(lookRotation(kLeft)).y, 270.f, 1e-3f);
  const Quat q = lookRotation({1.f, -1.f, 1.f});
  expectNear(q * kForward, glm::normalize(Vec3{1.f, -1.f, 1.f}));
  // The right vector stays level while looking down at a slant.
  EXPECT_NEAR(glm::dot(q * kRight, kUp), 0.f, 1e-5f) << "no roll";
  expectNear(lookRotation(kUp) * kForward, kUp);  // up parallel to forward
  // A zero vector has no direction, and the result leaves forward as it is.
  expectNear(lookRotation(kZero) * kForward, kForward);
  expectNear(lookRotation(kForward, kRight) * kUp, kRight);
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    float from, to, smoothTime, dt, maxSpeed;
  } cases[] = {
      {0.f, 10.f, 0.3f, 1.f / 60, kInfinity}, {5.f, -5.f, 0.1f, 0.05f, kInfinity}, {0.f, 1.f, 1.f, 0.1f, kInfinity},
      {0.f, 100.f, 0.2f, 0.02f, 20.f},        {0.f, 1.f, 0.01f, 0.5f, kInfinity},
  };
  for (const Case& c : cases) {
    float x = c.from, v = 0.f;
    // Folds both directions into one test: a positive (x - to) * sign means past the target,
    // whether x rises or falls.
    const float sign = c.to > c.from ? 1.f : -1.f;
    float previous = x;
    for (int i = 0; i < 2000; ++i) {
      // v carries the speed from one call to the next, so each movement needs its own variable,
      // starting at 0.
      x = smoothDamp(x, c.to, v, c.smoothTime, c.dt, c.maxSpeed);
      ASSERT_LE((x - c.to) * sign, 1e-5f) << "overshoot at step " << i;
      ASSERT_GE((x - previous) * sign, -1e-6f) << "moves back at step " << i;
      if (c.maxSpeed < kInfinity) {
        // For the capped case this is 20 * 0.02 = 0.4 per step, with a little room for rounding.
        ASSERT_LE(std::fabs(x - previous), c.maxSpeed * c.dt * 1.001f);
      }
      previous = x;
    }
    EXPECT_NEAR(x, c.to, 1e-3f);
  }
  // After about smoothTime most of the way is done.
  float x = 0.f, v = 0.f;
  // Thirty steps of 1/60 s make 0.5 s, exactly one smoothTime.
  for (int i = 0; i < 30; ++i) x = smoothDamp(x, 1.f, v, 0.5f, 1.f / 60);
  EXPECT_GT(x, 0.5f);
  EXPECT_LT(x, 0.95f);

  Vec3 p{0.f}, vel{0.f};
  for (int i = 0; i < 600; ++i) {
    p = smoothDamp(p, Vec3{3.f, 0.f, 4.f}, vel, 0.2f, 1.f / 60);
    // The target is 5 away from the start (3, 0, 4), so a greater length would be an overshoot.
    ASSERT_LE(glm::length(p), 5.f + 1e-4f);
  }
  expectNear(p, {3.f, 0.f, 4.f}, 1e-3f);
}

TEST(Math, ScalarHelpers) {
  EXPECT_EQ(clamp01(-1.f), 0.f);
  EXPECT_EQ(clamp01(2.f), 1.f);
  EXPECT_EQ(moveTowards(0.f, 1.f, 0.3f), 0.3f);
  EXPECT_EQ(moveTowards(0.f, 1.f, 5.f), 1.f);
  EXPECT_EQ(moveTowards(1.f, -1.f, 0.5f), 0.5f);
  expectNear(moveTowards(Vec3{0.f}, Vec3{0.f, 0.f, 10.f}, 2.f), {0.f, 0.f, 2.f});
  expectNear(moveTowards(Vec3{0.f}, Vec3{0.f, 0.f, 1.f}, 2.f), {0.f, 0.f, 1.f});
  // The plain difference is -340; going the short way through 0 it is 20.
  EXPECT_FLOAT_EQ(deltaAngle(350.f, 10.f), 20.f);
  EXPECT_FLOAT_EQ(deltaAngle(10.f, 350.f), -20.f);
  EXPECT_FLOAT_EQ(moveTowardsAngle(350.f, 10.f, 5.f), 355.f);
  // Halfway along those 20 degrees; the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(lerpAngle(350.f, 10.f, 0.5f), 360.f);
  // The factor 1.5 is clamped to 1.
  EXPECT_FLOAT_EQ(lerp(2.f, 4.f, 1.5f), 4.f);
  EXPECT_FLOAT_EQ(inverseLerp(2.f, 4.f, 3.f), 0.5f);
  // Runs up to 2 and then back by the remaining 1.
  EXPECT_FLOAT_EQ(pingPong(3.f, 2.f), 1.f);
}

TEST(Math, AnglesAndSlerp) {
  EXPECT_NEAR(angle(kForward, kRight), 90.f, 1e-4f);
  EXPECT_NEAR(angle(kForward, kBack), 180.f, 1e-3f);
  // A zero vector gives 0 rather than NaN.
  EXPECT_NEAR(angle(kForward, Vec3{0.f}), 0.f, 1e-6f);
  EXPECT_NEAR(signedAngle(kForward, kRight, kUp), 90.f, 1e-4f);
  EXPECT_NEAR(signedAngle(kForward, kLeft, kUp), -90.f, 1e-4f);
  // Vector slerp turns the direction and blends the length.
  const Vec3 mid = slerp(kForward, kRight * 3.f, 0.5f);
  // Lengths 1 and 3 blend to 2.
  EXPECT_NEAR(glm::length(mid), 2.f, 1e-4f);
  EXPECT_NEAR(angle(mid, kForward), 45.f, 1e-3f);
  // No single plane joins opposite vectors, so only the angle is checked, not the side taken.
  EXPECT_NEAR(angle(slerp(kForward, kBack, 0.5f), kForward), 90.f, 1e-3f) << "opposite directions";
  const Quat half = slerp(identityRotation(), euler(0.f, 90.f, 0.f), 0.5f);
  EXPECT_NEAR(eulerAngles(half).y, 45.f, 1e-3f);
  EXPECT_NEAR(angle(rotateTowards(identityRotation(), euler(0.f, 90.f, 0.f), 30.f), identityRotation()), 30.f,
              1e-2f);
  expectNear(fromToRotation(kForward, kUp) * kForward, kUp);
  // The cross product of opposite vectors is zero and gives no axis, so the half turn needs
  // another one.
  expectNear(fromToRotation(kForward, kBack) * kForward, kBack);
}

}  // namespace
}  // namespace bh::engine
