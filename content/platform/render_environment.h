#pragma once
// A map's lighting surroundings, as a scene object: the ambient light and
// the sky gradient, handed to the render world when the object is created.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh::content {

class RenderEnvironment : public engine::Component {
 public:
  engine::Vec3 ambientLight{0.35f, 0.37f, 0.42f};
  engine::Vec3 skyTop{0.36f, 0.55f, 0.82f};
  engine::Vec3 skyHorizon{0.78f, 0.84f, 0.90f};

  void onCreate() override;
};

}  // namespace bh::content
