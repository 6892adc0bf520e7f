/*
 * Drives one reusable surface mark through its life. Creation records the original colour and
 * scale; every enable restores the colour, probes the surface, varies the look and starts life(),
 * which waits, fades the sprite and deactivates the object. The object must be placed before it is
 * enabled, because the probes run at once.
 */
#include "weapons/decal.h"

#include "platform/engine/context.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"

namespace bh {

void Decal::onCreate() {
  myT = &transform();
  decal = getComponentInChildren<render::SpriteRenderer>(true);
  decalTransform = decal ? &decal->transform() : nullptr;
  if (decal) solid = decal->color;
  // Only alpha is non-zero, so the hue stays. The step is per frame: from alpha 1 at multiplier 1
  // the fade takes about 100 frames.
  subtractColor = {0.f, 0.f, 0.f, 0.01f};
  originalScale_ = myT->localScale();
}

void Decal::onEnable() {
  currentColor = solid;
  if (decal) decal->color = currentColor;
  physics::Physics& physics = physics::Physics::of(context());
  physics.syncTransforms();  // the pool has just placed it
  for (engine::Transform* origin : raycastOrigins) {
    if (!origin) continue;
    if (!physics.raycast(origin->position(), myT->forward(), raycastDistance, environmentMask)) {
      gameObject().setActive(false);  // overhangs an edge
      // Returning here keeps life() from starting on a hidden decal.
      return;
    }
  }
  engine::Random& random = context().random();
  if (useRandomRotation && decalTransform) {
    const engine::Quat q = decalTransform->localRotation();
    decalTransform->setLocalEulerAngles({q.x, q.y, random.range(minRandomRotation, maxRandomRotation)});
  }
  // From the scale it was made with, so reuse does not compound the change.
  if (useRandomScale) myT->setLocalScale(originalScale_ * random.range(minRandomScale, maxRandomScale));
  if (useDifferentGraphics && !graphics.empty() && decal)
    decal->sprite = graphics[static_cast<size_t>(random.range(0, static_cast<int>(graphics.size())))];
  startRoutine(life());
}

engine::Routine Decal::life() {
  co_await engine::waitSeconds(context().random().range(minDisableTime, maxDisableTime));
  while (decal && decal->color.a > 0.f) {
    decal->color -= subtractColor * colorFadeMultiplier;
    currentColor = decal->color;
    // Leaves at once, so the object is hidden without waiting another frame.
    if (decal->color.a <= 0.f) break;
    co_await engine::nextFrame();
  }
  gameObject().setActive(false);
}

}  // namespace bh
