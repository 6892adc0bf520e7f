#pragma once
// A small physics scene for the engine-level tests: a context, a floor and
// helpers for boxes and character movers. Time is driven by the context's
// frames (fixed steps of 0.02 s).

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/context.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bh::physics::testing {

using engine::GameContext;
using engine::GameObject;
using engine::Vec3;

class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene() { ctx.log().setEcho(false); }

  // A solid box centred at `center` with full size `size`.
  BoxCollider& box(std::string name, Vec3 center, Vec3 size, int layer = 0, bool trigger = false) {
    GameObject& o = ctx.createObject(std::move(name));
    o.setLayer(layer);
    o.transform().setPosition(center);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }
  // The floor's top is at y = 0.
  BoxCollider& floor(float half = 50.f) { return box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }

  // A mover standing with its feet at `feet` (the object's origin is the
  // capsule's centre, height 2, radius 0.5).
  CharacterController& mover(Vec3 feet, std::string name = "Mover", int layer = 0) {
    GameObject& o = ctx.createObject(std::move(name));
    o.setLayer(layer);
    o.transform().setPosition(feet + Vec3(0, 1.f, 0));
    return o.addComponent<CharacterController>();
  }

  Physics& physics() { return Physics::of(ctx); }
  // Frames of 1/50 s: one fixed step each.
  void steps(int n) { ctx.step(n, 0.02f); }

  GameContext ctx;
};

}  // namespace bh::physics::testing
