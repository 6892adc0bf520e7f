#pragma once
// Trigger notifications. A component that also derives from TriggerListener
// hears about every trigger pair its object (or, for a collider on a child,
// the object of the collider's rigid body) takes part in:
//   onTriggerEnter  the first fixed step the two overlap,
//   onTriggerStay   every later fixed step they still overlap,
//   onTriggerExit   the step they stop, or at once when either collider is
//                   disabled, deactivated or destroyed while inside.
// `other` is the collider of the other side. Only enabled components on
// active objects are called. A pair needs at least one side that moves: a
// collider of a rigid body, or a character mover.

namespace bh::physics {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
};

}  // namespace bh::physics
