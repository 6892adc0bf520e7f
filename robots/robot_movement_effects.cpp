/*
 * Samples the robot's movement and the ground below it a few times a second, and applies the
 * results in every fixed step. The routine writes shouldScroll and normalVec; onFixedUpdate reads
 * them to scroll the track texture and to ease the feet towards the ground's slope.
 */
#include "robots/robot_movement_effects.h"

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

namespace bh {

void RobotMovementEffects::onStart() {
  speedThisRound = RobotController::shared(context()).robotSpeedThisRound;
  if (trackRenderer)
    trackMaterial = &trackRenderer->material();
  else
    log().warning("No track renderer found!");
  // The baseline must be set before the routine starts, or its first sample would measure the
  // distance from the world origin.
  lastSamplePosition_ = transform().position();
  lastSampleTime_ = clock().time;
  startRoutine(sample());
}

engine::Routine RobotMovementEffects::sample() {
  // Seven samples a second give a wait of about 0.143 seconds; a rate of zero or less falls back
  // to one second.
  const float interval = updateTime > 0.f ? 1.f / updateTime : 1.f;
  for (;;) {
    co_await engine::waitSeconds(interval);
    const engine::Vec3 origin = transform().position() + originOffset;
    physics::RaycastHit hit;
    if (physics::Physics::of(context()).raycast(origin, -transform().up(), hit, raycastLength, trackMask))
      normalVec = hit.normal;
    // The speed over the last interval, so remote copies pulled along by the
    // master's positions scroll as well.
    const double now = clock().time;
    const engine::Vec3 position = transform().position();
    const double elapsed = now - lastSampleTime_;
    const float moved = engine::distance(position, lastSamplePosition_);
    shouldScroll = elapsed > 0 && moved / static_cast<float>(elapsed) > movSpeedThreshold;
    lastSamplePosition_ = position;
    lastSampleTime_ = now;
  }
}

void RobotMovementEffects::onFixedUpdate() {
  if (shouldScroll && trackMaterial)
    trackMaterial->textureOffset = {0.f, static_cast<float>(clock().time) * speedThisRound * scrollSpeed};
  // Until a ground normal was found there is nothing to follow.
  if (normalVec != engine::kZero)
    curNormal = engine::lerp(curNormal, normalVec, engine::clamp01(clock().deltaTime * turnSpeed));
  // The tilt is applied on top of the robot's rotation, so the feet keep its heading while leaning
  // with the ground.
  if (feet && curNormal != engine::kZero)
    feet->setRotation(engine::fromToRotation(engine::kUp, curNormal) * transform().rotation());
}

}  // namespace bh
