#pragma once
// The Bullet world behind the physics components, in plain terms: collision
// objects with a shape, a pose, a layer and a role, rigid bodies, and the
// queries the game asks of them. Bullet stays inside world.cpp.
//
// Roles: a Collider object answers queries and trigger tests and, when it
// belongs to no rigid body, is a static obstacle for the simulation; a
// Character object (the character mover's capsule) also answers queries and
// blocks bodies; a Body is the simulated rigid body, built from the shapes of
// its colliders, and is never seen by queries (its colliders follow it).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/collision_matrix.h"

namespace bh::physics {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// A triangle soup for static map geometry; shared by every collider that uses it.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;     // sphere, capsule
  float height = 2.f;      // capsule, end to end along its axis
  int axis = 1;            // capsule: 0 x, 1 y, 2 z
  std::shared_ptr<const TriangleMesh> mesh;
  Vec3 meshScale{1.f};

  static ShapeDesc box(Vec3 halfExtents);
  static ShapeDesc sphere(float radius);
  static ShapeDesc capsule(float radius, float height, int axis = 1);
  static ShapeDesc triangles(std::shared_ptr<const TriangleMesh> mesh, Vec3 scale = Vec3{1.f});
};

enum class Role : uint8_t { Collider, Character, Body };
enum class QueryTriggers : uint8_t { Ignore, Collide };

class PhysicsWorld {
 public:
  struct Object;  // opaque, owned by the world

  struct ObjectDesc {
    ShapeDesc shape;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    int layer = 0;
    bool trigger = false;
    Role role = Role::Collider;
    // A collider that moves with a rigid body: no static obstacle of its own.
    Object* body = nullptr;
    void* user = nullptr;
  };

  struct BodyPart {
    ShapeDesc shape;
    Vec3 position{0.f};  // relative to the body
    Quat rotation{1.f, 0.f, 0.f, 0.f};
  };
  struct BodyDesc {
    std::vector<BodyPart> parts;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    float mass = 1.f;
    bool kinematic = false;
    int layer = 0;
    void* user = nullptr;
  };

  struct Hit {
    Object* object = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
  };

  // A query's filter beyond layers and triggers (e.g. "not myself").
  using Exclude = std::function<bool(const Object&)>;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  CollisionMatrix& matrix() { return matrix_; }
  const CollisionMatrix& matrix() const { return matrix_; }
  void setGravity(Vec3 gravity);
  Vec3 gravity() const;

  // Collision objects (colliders and character capsules).
  Object* createObject(const ObjectDesc& desc);
  void destroyObject(Object* object);
  void setPose(Object* object, Vec3 position, Quat rotation);
  void setShape(Object* object, const ShapeDesc& shape);
  void setLayer(Object* object, int layer);
  void setTrigger(Object* object, bool trigger);
  void setAttachedBody(Object* object, Object* body);
  static void* user(const Object& object);
  static int layer(const Object& object);
  static bool isTrigger(const Object& object);
  static Role role(const Object& object);
  static Object* attachedBody(const Object& object);
  Vec3 position(const Object& object) const;
  Quat rotation(const Object& object) const;
  // World-space bounding box of the object's shape.
  void bounds(const Object& object, Vec3& min, Vec3& max) const;

  // Rigid bodies.
  Object* createBody(const BodyDesc& desc);
  void rebuildBody(Object* body, const std::vector<BodyPart>& parts);
  void setBodyMass(Object* body, float mass);
  void setBodyKinematic(Object* body, bool kinematic);
  // Dynamic: teleport. Kinematic: where it is moved to by the next step.
  void setBodyPose(Object* body, Vec3 position, Quat rotation);
  Vec3 linearVelocity(const Object& body) const;
  void setLinearVelocity(Object* body, Vec3 velocity);
  Vec3 angularVelocity(const Object& body) const;  // radians per second
  void setAngularVelocity(Object* body, Vec3 velocity);
  void applyForce(Object* body, Vec3 force);      // for the next step
  void applyImpulse(Object* body, Vec3 impulse);  // at once
  // 1 keeps an axis free, 0 locks it.
  void setLinearFactor(Object* body, Vec3 factor);
  void setAngularFactor(Object* body, Vec3 factor);
  void setUseGravity(Object* body, bool use);
  void setDamping(Object* body, float linear, float angular);
  void setBodyLayer(Object* body, int layer);
  void wake(Object* body);

  // Advances the simulation by dt seconds (one step).
  void step(float dt);
  // Rebalances the broadphase trees; worth it after adding many objects
  // (a map just built) before a burst of queries. Steps do it gradually.
  void optimizeBroadphase();

  // Queries. Layers are tested against `mask`; trigger objects only with
  // QueryTriggers::Collide. A ray starting inside a shape does not report
  // that shape. Distances are along the direction, which need not be
  // normalised.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
               Hit& hit, const Exclude& exclude = nullptr) const;
  // Every object along the ray, once each (its nearest hit), in no order.
  void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                  std::vector<Hit>& hits, const Exclude& exclude = nullptr) const;
  // Every object a swept sphere touches, once each, in no order. Objects the
  // sphere overlaps at its start have distance 0, the deepest contact on
  // their surface as point and the direction out of them as normal.
  void sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                     QueryTriggers triggers, std::vector<Hit>& hits, const Exclude& exclude = nullptr) const;
  void overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers,
                     std::vector<Object*>& found, const Exclude& exclude = nullptr) const;
  void overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask, QueryTriggers triggers,
                  std::vector<Object*>& found, const Exclude& exclude = nullptr) const;
  // Objects overlapping `object`'s shape (excluding itself).
  void overlapObject(const Object& object, LayerMask mask, QueryTriggers triggers, std::vector<Object*>& found,
                     const Exclude& exclude = nullptr) const;

  // Character movement: the first hit of a capsule (y axis) swept from
  // `from` to `to`, ignoring surfaces it touches but moves away from or
  // slides along (a capsule starting inside a shape hits it at fraction 0
  // only when moving deeper). Triggers are ignored.
  struct SweepHit {
    Object* object = nullptr;
    float fraction = 1.f;
    Vec3 point{0.f};
    Vec3 normal{0.f};
  };
  bool sweepCapsule(float radius, float height, Vec3 from, Vec3 to, LayerMask mask, SweepHit& hit,
                    const Exclude& exclude = nullptr) const;
  // Penetration of a capsule at `position`: for each object it overlaps, the
  // direction that pushes it out and how deep it is.
  struct Penetration {
    Object* object = nullptr;
    Vec3 normal{0.f};  // out of the other object
    float depth = 0.f;
    Vec3 point{0.f};  // the deepest contact, on the other object's surface
  };
  void capsulePenetrations(float radius, float height, Vec3 position, LayerMask mask,
                           std::vector<Penetration>& out, const Exclude& exclude = nullptr) const;

  size_t objectCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  CollisionMatrix matrix_;
};

}  // namespace bh::physics
