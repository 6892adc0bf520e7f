#include "robots/robot_animations.h"

#include "platform/engine/context.h"
#include "platform/engine/object.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "robots/robot_attack.h"
#include "robots/robot_movement_effects.h"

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

void RobotAnimations::PlayHitAnim() {
  if (robotAnim && robotAnim->hasClip(hitAnimation)) robotAnim->crossFade(hitAnimation, 0.04f);
  flash(true);
  cancelInvoke(unflash_);
  unflash_ = invoke([this] { flash(false); }, hitFlashTime);
}

void RobotAnimations::PlayDeathAnim() {
  cancelInvoke(unflash_);
  flash(false);
  if (robotAnim && robotAnim->hasClip(deathAnimation)) robotAnim->play(deathAnimation);
}

void RobotAnimations::flash(bool on) {
  if (on == flashing_) return;
  flashing_ = on;
  if (!on) {
    // A renderer whose material someone else changed meanwhile keeps it.
    for (Flashed& f : flashed_)
      if (render::MeshRenderer* r = f.renderer.get(); r && !r->hasOwnMaterial() && r->sharedMaterial() == f.bright)
        r->setSharedMaterial(f.original);
    flashed_.clear();
    return;
  }
  const auto* movement = getComponent<RobotMovementEffects>();
  const render::MeshRenderer* tracks = movement ? movement->trackRenderer : nullptr;
  engine::GameObject* root = flashRoot ? flashRoot : robotAnim ? &robotAnim->gameObject() : &gameObject();
  for (render::MeshRenderer* r : root->getComponentsInChildren<render::MeshRenderer>()) {
    // Glowing parts glow already. The tracks never flash: the movement
    // effects keep a pointer to the tracks' own material copy (taken when
    // they are first active, which may be during a flash), and swapping the
    // renderer's material would free that copy.
    const render::MaterialPtr& m = r->sharedMaterial();
    if (r == tracks || !m || r->hasOwnMaterial() || m->emission != glm::vec3(0.0f) || m->transparent()) continue;
    render::MaterialPtr& bright = flashMaterials_[m.get()];
    if (!bright) {
      bright = m->clone();
      bright->emission = hitFlashEmission;
    }
    flashed_.push_back({engine::makeRef(*r), m, bright});
    r->setSharedMaterial(bright);
  }
}

void RobotAnimations::playOneOf(const std::vector<std::string>& clips) {
  if (!robotAnim || clips.empty()) return;
  // Relies on the integer range leaving out its upper bound: three clips give index 0, 1 or 2.
  robotAnim->play(clips[static_cast<size_t>(random().range(0, static_cast<int>(clips.size())))]);
}

}  // namespace bh
