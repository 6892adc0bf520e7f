#pragma once
// A map's physics set-up, as a scene object: gravity and the pairs of layers
// that do not collide. It is applied when the object is created, before the
// map's first physics step; the collision matrix belongs to the context, so
// it is reset first and a map never inherits the last one's pairs.
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh::content {

class PhysicsSettings : public engine::Component {
 public:
  engine::Vec3 gravity{0.f, -9.81f, 0.f};
  std::vector<std::pair<int, int>> ignoredLayerPairs;

  void apply();
  void onCreate() override;
};

}  // namespace bh::content
