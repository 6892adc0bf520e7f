/*
 * Animates a pooled number from each activation to its deactivation. onEnable resets the colour,
 * picks the target and starts fadeOut, while onUpdate moves and turns the text until the fade
 * ends.
 */
#include "ui/point.h"

#include <algorithm>
#include <string>

#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/render/text_mesh.h"
#include "settings/inputs.h"

namespace bh {

void Point::onCreate() {
  text_ = getComponentInChildren<render::TextMesh>(true);
  if (text_) originalColor = text_->color;
}

engine::GameObject* Point::localPlayer() const { return Inputs::shared(context()).localPlayer.get(); }

void Point::onEnable() {
  // The previous use faded the text out, so its colour has to be restored.
  if (text_) text_->color = originalColor;
  target = transform().position() + random().onUnitSphere() * distance;
  if (engine::GameObject* player = localPlayer()) {
    // At distance 10 and multiplier 0.2 the x and y scale become 2; z is kept.
    const float d = glm::length(player->transform().position() - transform().position());
    const engine::Vec3 s = transform().localScale();
    transform().setLocalScale({d * sizeMultiplier, d * sizeMultiplier, s.z});
  }
  startRoutine(fadeOut());
}

void Point::onUpdate() {
  // Without a local player the number stands still.
  engine::GameObject* player = localPlayer();
  if (!player) return;
  // Clamped so that a long frame lands on the target, not beyond it.
  const float t = std::clamp(clock().deltaTime * moveSpeed, 0.f, 1.f);
  transform().setPosition(glm::mix(transform().position(), target, t));
  // The text reads from its -z side: turn +z away from the viewer.
  const engine::Vec3 viewer = player->transform().position() + engine::Vec3{0.f, 2.f, 0.f};
  // Mirrors the viewer through the number: with the number at 3 and the viewer at 5, it looks at
  // 1.
  transform().lookAt(2.f * transform().position() - viewer);
}

void Point::AssignValue(std::int32_t _value) {
  if (text_) text_->text = std::to_string(_value);
}

engine::Routine Point::fadeOut() {
  co_await engine::waitSeconds(lifeTime);
  while (text_ && text_->color.a > 0.f) {
    co_await engine::nextFrame();
    // Subtracted per frame, not per second: from alpha 1 the default takes about 20 frames.
    text_->color = glm::max(text_->color - alphaSubtract, engine::Vec4{0.f});
  }
  gameObject().setActive(false);
}

}  // namespace bh
