#pragma once
// An axis-aligned box in world space.

#include "platform/engine/math.h"

namespace bh::physics {

struct Bounds {
  engine::Vec3 center{0.f};
  engine::Vec3 extents{0.f};  // half the size

  engine::Vec3 min() const { return center - extents; }
  engine::Vec3 max() const { return center + extents; }
  engine::Vec3 size() const { return extents * 2.f; }
  bool contains(engine::Vec3 p) const {
    const engine::Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
};

}  // namespace bh::physics
