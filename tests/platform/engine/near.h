#pragma once
// Test helper: component-wise closeness of vectors.

#include <gtest/gtest.h>

#include "platform/engine/math.h"

namespace bh::engine::testing {

inline void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace bh::engine::testing
