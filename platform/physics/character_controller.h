#pragma once
// The capsule character mover. move() displaces the capsule with
// collide-and-slide against solid colliders on the layers its own layer
// collides with: it slides along walls, climbs steps up to stepOffset and
// slopes up to slopeLimit, and stands on what it lands on. simpleMove()
// moves at a horizontal speed and adds the mover's own gravity fall.
//
// The capsule stays upright; its radius scales with the larger of the
// object's x/z world scale, its height, step and skin with the y scale.
// It is a collider too: rays and triggers see it, other movers and rigid
// bodies are blocked by it. A disabled mover neither moves nor blocks.
// Colliders below the mover's own object (hit boxes) never block it.

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace bh::physics {

enum CollisionFlags : uint32_t {
  CollidedNone = 0,
  CollidedSides = 1,
  CollidedAbove = 2,
  CollidedBelow = 4,
};

class CharacterController : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }  // end to end
  void setHeight(float height);
  float stepOffset = 0.3f;   // highest step climbed while walking
  float slopeLimit = 45.f;   // degrees; steeper ground is a wall
  float skinWidth = 0.01f;   // gap kept to surfaces
  float minMoveDistance = 0.001f;  // shorter moves do nothing

  // Returns what the capsule touched on the way.
  uint32_t move(engine::Vec3 motion);
  // Horizontal speed in units per second (y ignored) over the current
  // delta time, plus a fall that gathers the world's gravity while the mover
  // is in the air. Returns isGrounded().
  bool simpleMove(engine::Vec3 speed);

  // The last move touched ground (a surface no steeper than slopeLimit) below.
  bool isGrounded() const { return grounded_; }
  uint32_t collisionFlags() const { return flags_; }
  // Velocity of the last move.
  engine::Vec3 velocity() const { return velocity_; }

  // World-space capsule: centre, radius and height at the current scale.
  engine::Vec3 worldCenter() const;
  float scaledRadius() const;
  float scaledHeight() const;

  ShapeDesc shapeAt(engine::Vec3 scale) const override;

 protected:
  Role role() const override { return Role::Character; }
  bool rotatesWithObject() const override { return false; }

 private:
  struct Pass;
  void depenetrate(engine::Vec3& pos, const Pass& pass);
  void slide(engine::Vec3& pos, engine::Vec3 motion, const Pass& pass, uint32_t& flags, bool& landed);
  bool walkableEdge(const PhysicsWorld::SweepHit& hit, engine::Vec3 pos, const Pass& pass) const;
  void place(engine::Vec3 pos);

  float radius_ = 0.5f;
  float height_ = 2.f;
  bool grounded_ = false;
  uint32_t flags_ = CollidedNone;
  engine::Vec3 velocity_{0.f};
  float fallSpeed_ = 0.f;
  std::vector<PhysicsWorld::Penetration> penetrations_;
};

}  // namespace bh::physics
