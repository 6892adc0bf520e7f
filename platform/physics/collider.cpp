/*
 * Holds the shape settings of the collider kinds and turns them into world-scale shapes. A setter
 * stores its value and calls shapeChanged(), which has Physics rebuild the shape if the collider
 * is in the world; otherwise the value waits until onEnable() registers the collider and shapeAt()
 * is read.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/context.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bh::physics {

using engine::Vec3;

Collider::~Collider() {
  // Passing false ends the trigger pairs without sending exit events from inside the destructor.
  if (physics_ && object_) physics_->removeCollider(*this, false);
}

void Collider::onEnable() { Physics::of(context()).addCollider(*this); }

void Collider::onDisable() {
  if (physics_ && object_) physics_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  if (physics_ && object_) {
    physics_->journal(*this, syncedLayer_);
    physics_->world().setTrigger(object_, trigger);
    physics_->attachmentsDirty_ = true;  // a trigger is no part of its body's shape
  }
}

void Collider::setCenter(Vec3 center) {
  center_ = center;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (physics_ && object_) physics_->refreshShape(*this);
}

Bounds Collider::bounds() const {
  // Outside the world there is no shape to measure, so the box shrinks to a point at the object's
  // origin, without the centre offset.
  if (!physics_ || !object_) return Bounds{transform().position(), Vec3(0.f)};
  physics_->syncIfStale();
  Vec3 lo, hi;
  physics_->world().bounds(*object_, lo, hi);
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

namespace {
Vec3 absScale(Vec3 s) { return glm::abs(s); }
}  // namespace

void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  shapeChanged();
}

ShapeDesc BoxCollider::shapeAt(Vec3 scale) const { return ShapeDesc::box(size_ * 0.5f * absScale(scale)); }

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

ShapeDesc SphereCollider::shapeAt(Vec3 scale) const {
  const Vec3 s = absScale(scale);
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) becomes 1.5.
  return ShapeDesc::sphere(radius_ * std::max({s.x, s.y, s.z}));
}

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}
void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

ShapeDesc CapsuleCollider::shapeAt(Vec3 scale) const {
  const Vec3 s = absScale(scale);
  const float along = s[direction_];
  // The two axes other than direction_, wrapping round: for direction 1 they are 2 and 0.
  const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
  const float r = radius_ * across;
  // The height never drops below the two end caps. Radius 0.5 and height 2 along y at scale (2, 1,
  // 1) give r = 1 and height max(2, 2) = 2, a plain sphere.
  return ShapeDesc::capsule(r, std::max(height_ * along, 2.f * r), direction_);
}

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
  mesh_ = std::move(mesh);
  shapeChanged();
}

// The scale keeps its signs here, unlike in the other shapes, which take absolute values.
ShapeDesc MeshCollider::shapeAt(Vec3 scale) const { return ShapeDesc::triangles(mesh_, scale); }

}  // namespace bh::physics
