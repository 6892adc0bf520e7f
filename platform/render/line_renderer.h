#pragma once
// A polyline drawn as a ribbon that faces the camera (bullet tracers).
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/drawable_component.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"

namespace bh::render {

class LineRenderer final : public DrawableComponent {
 public:
  std::vector<engine::Vec3> positions;
  bool useWorldSpace = true;  // false: positions are in the object's local space
  float startWidth = 0.03f;
  float endWidth = 0.03f;
  engine::Vec4 startColor{1.0f, 0.9f, 0.5f, 1.0f};
  engine::Vec4 endColor{1.0f, 0.9f, 0.5f, 0.6f};
  MaterialPtr material;  // null: colour only, alpha blended

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(0, count)), engine::Vec3(0.0f)); }
  // Out-of-range indices are ignored.
  void setPosition(int index, engine::Vec3 position);
  engine::Vec3 getPosition(int index) const;

  void gather(RenderFrame& frame) override;
};

}  // namespace bh::render
