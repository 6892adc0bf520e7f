/*
 * Stores a polyline's points and hands the frame a self-contained LineDraw. Index checks make a
 * bad write do nothing and a bad read return zero.
 */
#include "platform/render/line_renderer.h"

#include "platform/engine/object.h"

namespace bh::render {

void LineRenderer::setPosition(int index, engine::Vec3 position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
}

engine::Vec3 LineRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : engine::Vec3(0.0f);
}

void LineRenderer::gather(RenderFrame& frame) {
  // A single point has no segment to draw.
  if (positions.size() < 2) return;
  LineDraw line;
  // Copied, so the conversion to world space below leaves the component's own points local.
  line.points = positions;
  if (!useWorldSpace) {
    const engine::Mat4 m = transform().localToWorld();
    for (auto& p : line.points) p = engine::Vec3(m * engine::Vec4(p, 1.0f));
  }
  line.startWidth = startWidth;
  line.endWidth = endWidth;
  line.startColor = startColor;
  line.endColor = endColor;
  line.material = material;
  line.layerBit = layerBit();
  frame.lines.push_back(std::move(line));
}

}  // namespace bh::render
