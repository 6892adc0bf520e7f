/*
 * Computes world-space values from local position, rotation and scale by recursing up the parent
 * chain, and caches them per transform. World setters work the other way: they convert into the
 * parent's space, store the local value and call markMoved(). The rotate, translate and look
 * helpers all go through those setters, and setParent() relinks the hierarchy while optionally
 * preserving the world pose.
 */
#include <algorithm>

#include "platform/engine/context.h"

namespace bh::engine {

namespace {
// One bit per cached value in cached_, so each is filled separately, on first request.
constexpr uint8_t kCachedLocalToWorld = 1;
constexpr uint8_t kCachedWorldToLocal = 2;
constexpr uint8_t kCachedRotation = 4;
constexpr uint8_t kCachedScale = 8;
}  // namespace

Mat4 Transform::localToWorld() const {
  if (!(cached_ & kCachedLocalToWorld)) {
    localToWorld_ = parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
    cached_ |= kCachedLocalToWorld;
  }
  return localToWorld_;
}

Mat4 Transform::worldToLocal() const {
  if (!(cached_ & kCachedWorldToLocal)) {
    worldToLocal_ = glm::inverse(localToWorld());
    cached_ |= kCachedWorldToLocal;
  }
  return worldToLocal_;
}

Vec3 Transform::transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1.f)); }
Vec3 Transform::inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1.f)); }
// The w of 0 drops the translation, while rotation and scale still apply; points use w = 1.
Vec3 Transform::transformVector(Vec3 v) const { return Vec3(localToWorld() * Vec4(v, 0.f)); }

// Needs only the parent's matrix, so reading a position does not fill this transform's own matrix
// cache.
Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  markMoved();
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (!(cached_ & kCachedRotation)) {
    rotation_ = parent_->rotation() * localRotation_;
    cached_ |= kCachedRotation;
  }
  return rotation_;
}

// World rotation is parent * local, so the local one is inverse(parent) * q. Normalizing keeps
// rounding errors from building up over repeated turns.
void Transform::setRotation(Quat q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  markMoved();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

// Multiplies scales axis by axis and ignores rotation: a parent at 2 and a local 3 give 6.
Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  if (!(cached_ & kCachedScale)) {
    lossyScale_ = parent_->lossyScale() * localScale_;
    cached_ |= kCachedScale;
  }
  return lossyScale_;
}

// Descends one path segment at a time: "Arm/Hand" finds the child "Arm", then its child "Hand".
// The first child with a matching name is taken without backtracking, so a later sibling of the
// same name is not tried. An empty path gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : at->children_)
      if (c->object_->name() == segment) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Counts a transform as its own child, which setParent() relies on to refuse both self-parenting
// and cycles.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// A root also gives 0, the same as a first child.
int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || object_->removed_) return;
  if (parent) {
    if (&parent->object_->context() != &object_->context()) {
      object_->context().log().error(
          fmt::format("Cannot parent \"{}\" to an object of another context", object_->name()));
      return;
    }
    if (parent->isChildOf(*this)) {
      object_->context().log().error(fmt::format("Cannot parent \"{}\" to itself or its own child \"{}\"",
                                                 object_->name(), parent->object_->name()));
      return;
    }
  }
  // Read before relinking, since these values depend on the old parent.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  setParentPointer(parent);
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1.f};
    // Divides out the new parent's scale per axis: world 6 under a parent at 2 becomes local 3. An
    // axis where the parent is 0 keeps the world value, avoiding a division by zero.
    for (int i = 0; i < 3; ++i)
      localScale_[i] = parentScale[i] != 0.f ? worldScale[i] / parentScale[i] : worldScale[i];
    markMoved();
  }
  object_->refreshActivation();
}

void Transform::detachChildren() {
  // Iterates over a copy because each setParent() call erases the child from children_.
  const std::vector<Transform*> children = children_;
  for (Transform* c : children) c->setParent(nullptr, true);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 direction = target - position();
  // The squared length is compared, so a target within about 1e-6 units leaves the rotation
  // unchanged rather than using a direction with no length.
  if (glm::dot(direction, direction) > 1e-12f) setRotation(lookRotation(direction, worldUp));
}

// Multiplying on the left turns about world axes, on the right about the object's own axes.
void Transform::rotateBy(Quat q, bool worldSpace) {
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(localRotation_ * q);
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) { rotateBy(euler(eulerDegrees), worldSpace); }

void Transform::rotate(Vec3 axis, float degrees, bool worldSpace) { rotateBy(angleAxis(degrees, axis), worldSpace); }

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat q = angleAxis(degrees, axis);
  // Swings the offset from the pivot: at (2,0,0), turning 180 degrees about y around (1,0,0), the
  // offset (1,0,0) becomes (-1,0,0) and the position ends at the origin.
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::translate(Vec3 offset, bool worldSpace) {
  setPosition(position() + (worldSpace ? offset : rotation() * offset));
}

}  // namespace bh::engine
