#pragma once
// What a query found: the collider (so its object, tag and layer), where,
// the surface normal there and how far along the ray or sweep.

#include <vector>

#include "platform/engine/math.h"

namespace bh::engine {
class GameObject;
class Transform;
}  // namespace bh::engine

namespace bh::physics {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  engine::Vec3 point{0.f};
  engine::Vec3 normal{0.f};
  float distance = 0.f;

  engine::GameObject& gameObject() const;
  engine::Transform& transform() const;
  Rigidbody* rigidbody() const;  // the collider's rigid body, if any
};

// raycastAll and sphereCastAll return hits in no particular order; callers
// that walk them front to back sort them first (nearest first, stable).
void sortByDistance(std::vector<RaycastHit>& hits);

}  // namespace bh::physics
