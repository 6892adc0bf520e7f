/*
 * Hands the component's gravity and ignored layer pairs to the context's physics; apply() starts
 * from a reset matrix, so repeated calls do not pile up pairs.
 */
#include "content/platform/physics_settings.h"

#include "platform/physics/physics.h"

namespace bh::content {

void PhysicsSettings::apply() {
  physics::Physics& physics = physics::Physics::of(context());
  physics.collisionMatrix().reset();
  for (const auto& [a, b] : ignoredLayerPairs) physics.collisionMatrix().setCollides(a, b, false);
  physics.setGravity(gravity);
}

void PhysicsSettings::onCreate() { apply(); }

}  // namespace bh::content
