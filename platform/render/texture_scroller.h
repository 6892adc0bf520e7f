#pragma once
// Scrolls the texture of its object's mesh renderer (conveyor belts, the
// tracks of the robots in the test scene). Works on the renderer's own copy
// of the material.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace bh::render {

class TextureScroller final : public engine::Component {
 public:
  engine::Vec2 speed{0.0f, 1.0f};  // texture units per second
  void onUpdate() override;
};

}  // namespace bh::render
