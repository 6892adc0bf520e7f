#pragma once
// A bullet tracer on a line renderer: a straight line shown for a moment,
// shared by the guns and the remote body.
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace bh::render {
class LineRenderer;
}

namespace bh {

// Shows `line` from `from` to `to` for `seconds`, unless the two are closer
// than `minDistance`. Run as a routine of the line's owner.
engine::Routine showTracer(render::LineRenderer& line, engine::Vec3 from, engine::Vec3 to, float minDistance,
                           float seconds);

}  // namespace bh
