/*
 * Leads from a query hit to the objects behind its collider, and orders a list of hits from
 * nearest to farthest.
 */
#include "platform/physics/raycast_hit.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/physics/collider.h"

namespace bh::physics {

// Needs a hit with a collider: unlike rigidbody(), it does not check for null.
engine::GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }
engine::Transform& RaycastHit::transform() const { return collider->transform(); }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

void sortByDistance(std::vector<RaycastHit>& hits) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

}  // namespace bh::physics
