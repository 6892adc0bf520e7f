#pragma once
// Services driven by the frame (physics world, path-finding result delivery,
// network polling, rendering). Register with GameContext::addSystem; the
// context does not own them. Each hook's place in the frame is in docs/engine.md.

namespace bh::engine {

struct System {
  virtual ~System() = default;
  virtual void beforeFrame() {}      // after the clock advanced, before onStart calls
  virtual void beforeFixedStep() {}  // each fixed step, before onFixedUpdate
  virtual void afterFixedStep() {}   // each fixed step, after onFixedUpdate and fixed-step routines
  virtual void afterUpdate() {}      // after onUpdate, delayed calls and routines
  virtual void afterFrame() {}       // after onLateUpdate (rendering)
};

}  // namespace bh::engine
