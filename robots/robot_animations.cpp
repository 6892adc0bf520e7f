/*
 * Plays random clips from two lists: a routine started in onStart waits a random time and then
 * plays an idle clip unless RobotAttack reports a player in reach, while RobotAttack calls
 * PlayAttackAnim itself.
 */
#include "robots/robot_animations.h"

#include "platform/engine/context.h"
#include "platform/render/animation.h"
#include "robots/robot_attack.h"

namespace bh {

void RobotAnimations::onCreate() {
  if (!robotAnim) robotAnim = getComponentInChildren<render::Animation>(true);
  if (!robotAttack) robotAttack = getComponent<RobotAttack>();
}

void RobotAnimations::onStart() { startRoutine(idleLoop()); }

engine::Routine RobotAnimations::idleLoop() {
  for (;;) {
    co_await engine::waitSeconds(random().range(minRandomAnimationTime, maxRandomAnimationTime));
    if (!robotAttack || !robotAttack->InRange()) PlayRandomAnim();
  }
}

void RobotAnimations::PlayAttackAnim() { playOneOf(attackAnimations); }
void RobotAnimations::PlayRandomAnim() { playOneOf(randomAnimations); }

void RobotAnimations::playOneOf(const std::vector<std::string>& clips) {
  if (!robotAnim || clips.empty()) return;
  // Relies on the integer range leaving out its upper bound: three clips give index 0, 1 or 2.
  robotAnim->play(clips[static_cast<size_t>(random().range(0, static_cast<int>(clips.size())))]);
}

}  // namespace bh
