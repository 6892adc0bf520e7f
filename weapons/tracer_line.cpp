/*
 * Sets up a two-point world-space line and suspends while it shows, so the renderer must outlive
 * the wait. Endpoints closer than minDistance end the routine before anything changes.
 */
#include "weapons/tracer_line.h"

#include "platform/render/line_renderer.h"

namespace bh {

engine::Routine showTracer(render::LineRenderer& line, engine::Vec3 from, engine::Vec3 to, float minDistance,
                           float seconds) {
  if (glm::distance(from, to) < minDistance) co_return;
  line.useWorldSpace = true;
  line.setPositionCount(2);
  line.setPosition(0, from);
  line.setPosition(1, to);
  line.setEnabled(true);
  co_await engine::waitSeconds(seconds);
  line.setEnabled(false);
}

}  // namespace bh
