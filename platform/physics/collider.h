#pragma once
// Colliders: the shapes of an object for queries, trigger volumes, character
// movement and rigid bodies. A collider sits on its object's layer, follows
// its object's transform (position, rotation and world scale) and is in the
// world while it is enabled on an active object. A trigger collider is a
// volume that reports overlaps (see trigger_listener.h) and blocks nothing.

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/bounds.h"
#include "platform/physics/world.h"

namespace bh::physics {

class Physics;
class Rigidbody;

class Collider : public engine::Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local space.
  engine::Vec3 center() const { return center_; }
  void setCenter(engine::Vec3 center);

  // The rigid body this collider moves with: the nearest enabled Rigidbody
  // on its object or above it (nullptr: a static collider).
  Rigidbody* attachedRigidbody() const { return body_; }
  // The world-space box around the shape (zero size while not in the world).
  Bounds bounds() const;
  // In the physics world now (enabled on an active object).
  bool inWorld() const { return object_ != nullptr; }

  // The shape at the object's world scale, centred on the shape's origin.
  virtual ShapeDesc shapeAt(engine::Vec3 scale) const = 0;

  void onEnable() override;
  void onDisable() override;

 protected:
  // Subclasses call this when a size changes.
  void shapeChanged();
  virtual Role role() const { return Role::Collider; }
  // Whether the shape turns with the object (the character capsule does not).
  virtual bool rotatesWithObject() const { return true; }

 private:
  friend class Physics;
  friend class Rigidbody;
  friend class CharacterController;

  Physics* physics_ = nullptr;
  PhysicsWorld::Object* object_ = nullptr;
  Rigidbody* body_ = nullptr;
  bool trigger_ = false;
  engine::Vec3 center_{0.f};
  uint32_t serial_ = 0;
  // Last state pushed to the world.
  engine::Vec3 syncedPosition_{0.f};
  engine::Quat syncedRotation_{1.f, 0.f, 0.f, 0.f};
  engine::Vec3 syncedScale_{1.f};
  int syncedLayer_ = 0;
  // The transform's move stamp when the values above were last taken from
  // it; kNotSynced after they were set any other way.
  static constexpr uint64_t kNotSynced = ~uint64_t{0};
  uint64_t syncedStamp_ = kNotSynced;
  size_t registryIndex_ = 0;
};

class BoxCollider : public Collider {
 public:
  engine::Vec3 size() const { return size_; }
  void setSize(engine::Vec3 size);
  ShapeDesc shapeAt(engine::Vec3 scale) const override;

 private:
  engine::Vec3 size_{1.f};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  ShapeDesc shapeAt(engine::Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  // End to end, along the axis.
  float height() const { return height_; }
  void setHeight(float height);
  // 0 x, 1 y (default), 2 z.
  int direction() const { return direction_; }
  void setDirection(int axis);
  ShapeDesc shapeAt(engine::Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

// Static triangle geometry (map pieces). On a rigid body it must be kinematic.
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<const TriangleMesh> mesh);
  ShapeDesc shapeAt(engine::Vec3 scale) const override;

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace bh::physics
