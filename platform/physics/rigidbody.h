#pragma once
// A simulated body made of the colliders on its object and below it (those
// that have no nearer Rigidbody). Dynamic bodies are moved by the simulation
// and write their pose to the object's transform after each fixed step;
// kinematic bodies follow the transform and push dynamic ones. Moving the
// transform of a dynamic body teleports it.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/world.h"

namespace bh::physics {

class Physics;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about.
enum RigidbodyConstraints : uint32_t {
  FreezeNone = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public engine::Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  uint32_t constraints() const { return constraints_; }
  void setConstraints(uint32_t constraints);
  bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
  void setFreezeRotation(bool freeze);

  engine::Vec3 velocity() const;
  void setVelocity(engine::Vec3 velocity);
  engine::Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(engine::Vec3 velocity);
  // Acts over the next fixed step (Force, Acceleration) or at once (Impulse,
  // VelocityChange). Nothing for kinematic bodies.
  void addForce(engine::Vec3 force, ForceMode mode = ForceMode::Force);
  // Turns / moves the body as part of the simulation: a kinematic body
  // reaches the pose in the next step, a dynamic one is set to it at once
  // (keeping its velocity).
  void moveRotation(engine::Quat rotation);
  void movePosition(engine::Vec3 position);
  engine::Vec3 position() const;
  engine::Quat rotation() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics;
  void applySettings();

  Physics* physics_ = nullptr;
  PhysicsWorld::Object* object_ = nullptr;
  float mass_ = 1.f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  uint32_t constraints_ = FreezeNone;
  bool partsDirty_ = true;
  // The pose written to / read from the transform at the last sync, to tell
  // a teleport by game code from the simulation's own motion.
  engine::Vec3 syncedPosition_{0.f};
  engine::Quat syncedRotation_{1.f, 0.f, 0.f, 0.f};
  size_t registryIndex_ = 0;
};

}  // namespace bh::physics
