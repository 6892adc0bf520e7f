/*
 * Holds a body's settings in its own fields and pushes them to the physics world whenever one
 * changes. Each setting's setter stores the value and calls applySettings(), which does nothing
 * while object_ is null, so the fields are the lasting copy and the world object mirrors them.
 * Velocities and forces have no field here: without a world object, velocities read as zero and
 * forces are dropped.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/engine/context.h"
#include "platform/physics/physics.h"

namespace bh::physics {

using engine::Quat;
using engine::Vec3;

namespace {
// Frozen axes of a velocity are zero.
Vec3 masked(Vec3 v, uint32_t constraints, uint32_t x, uint32_t y, uint32_t z) {
  return {(constraints & x) ? 0.f : v.x, (constraints & y) ? 0.f : v.y, (constraints & z) ? 0.f : v.z};
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (physics_ && object_) physics_->removeBody(*this);
}

void Rigidbody::onEnable() { Physics::of(context()).addBody(*this); }

void Rigidbody::onDisable() {
  if (physics_ && object_) physics_->removeBody(*this);
}

// setBodyMass takes the body out of the world and puts it back, so each call here costs that. A
// drag of 1 becomes 1 - exp(-1), about 0.632 of the speed lost per second, and negative drag
// counts as 0. A factor of 0 bars an axis from forces: FreezeRotationX | FreezeRotationZ gives the
// angular factor (0, 1, 0).
void Rigidbody::applySettings() {
  if (!object_) return;
  PhysicsWorld& w = physics_->world();
  w.setBodyKinematic(object_, kinematic_);
  w.setBodyMass(object_, mass_);
  w.setUseGravity(object_, useGravity_);
  // Drag as a rate per second; Bullet takes the share of speed lost per second.
  w.setDamping(object_, 1.f - std::exp(-std::max(0.f, drag_)), 1.f - std::exp(-std::max(0.f, angularDrag_)));
  const auto axis = [&](uint32_t bit) { return (constraints_ & bit) ? 0.f : 1.f; };
  w.setLinearFactor(object_, {axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)});
  w.setAngularFactor(object_, {axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)});
  // Motion already under way on a newly frozen axis stops.
  w.setLinearVelocity(object_, masked(w.linearVelocity(*object_), constraints_, FreezePositionX, FreezePositionY,
                                      FreezePositionZ));
  w.setAngularVelocity(object_, masked(w.angularVelocity(*object_), constraints_, FreezeRotationX,
                                       FreezeRotationY, FreezeRotationZ));
}

void Rigidbody::setMass(float mass) {
  // The floor keeps the mass above zero, since the world does not treat a body of mass 0 as
  // dynamic.
  mass_ = std::max(1e-7f, mass);
  applySettings();
}
void Rigidbody::setKinematic(bool kinematic) {
  kinematic_ = kinematic;
  partsDirty_ = true;  // mesh parts depend on it
  applySettings();
}
void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  applySettings();
}
void Rigidbody::setDrag(float drag) {
  drag_ = drag;
  applySettings();
}
void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = drag;
  applySettings();
}
void Rigidbody::setConstraints(uint32_t constraints) {
  constraints_ = constraints;
  applySettings();
}
void Rigidbody::setFreezeRotation(bool freeze) {
  setConstraints(freeze ? (constraints_ | FreezeRotation) : (constraints_ & ~static_cast<uint32_t>(FreezeRotation)));
}

Vec3 Rigidbody::velocity() const { return object_ ? physics_->world().linearVelocity(*object_) : Vec3(0.f); }

void Rigidbody::setVelocity(Vec3 velocity) {
  if (object_) {
    physics_->world().setLinearVelocity(
        object_, masked(velocity, constraints_, FreezePositionX, FreezePositionY, FreezePositionZ));
  }
}
Vec3 Rigidbody::angularVelocity() const { return object_ ? physics_->world().angularVelocity(*object_) : Vec3(0.f); }
void Rigidbody::setAngularVelocity(Vec3 velocity) {
  if (object_) {
    physics_->world().setAngularVelocity(
        object_, masked(velocity, constraints_, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
  }
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (!object_ || kinematic_) return;
  // A NaN or infinity would spread into the velocity and from there into the pose.
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
    log().error("addForce on '{}' ignored: the force is not a finite vector", name());
    return;
  }
  PhysicsWorld& w = physics_->world();
  // Bullet divides by the mass, so multiplying by it first cancels out: a VelocityChange of (0, 5,
  // 0) on mass 2 becomes an impulse of (0, 10, 0) and adds 5 to the y velocity.
  switch (mode) {
    case ForceMode::Force: w.applyForce(object_, force); break;
    case ForceMode::Acceleration: w.applyForce(object_, force * mass_); break;
    case ForceMode::Impulse: w.applyImpulse(object_, force); break;
    case ForceMode::VelocityChange: w.applyImpulse(object_, force * mass_); break;
  }
}

void Rigidbody::moveRotation(Quat rotation) {
  transform().setRotation(rotation);
  if (!object_) return;
  // Dynamic: set now, keeping the velocity; the sync sees no teleport.
  if (!kinematic_) {
    physics_->world().setBodyPose(object_, transform().position(), transform().rotation());
    syncedPosition_ = transform().position();
    syncedRotation_ = transform().rotation();
  }
}

void Rigidbody::movePosition(Vec3 position) {
  transform().setPosition(position);
  if (!object_) return;
  if (!kinematic_) {
    physics_->world().setBodyPose(object_, transform().position(), transform().rotation());
    syncedPosition_ = transform().position();
    syncedRotation_ = transform().rotation();
  }
}

// After movePosition a kinematic body still reports its old pose here until the world has stepped.
Vec3 Rigidbody::position() const { return object_ ? physics_->world().position(*object_) : transform().position(); }
Quat Rigidbody::rotation() const { return object_ ? physics_->world().rotation(*object_) : transform().rotation(); }

}  // namespace bh::physics
