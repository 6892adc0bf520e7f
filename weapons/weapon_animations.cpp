/*
 * Resolves the gun's clips once at creation, then plays them on one Animation. onCreate finds or
 * registers the clips, records their lengths and sets ready_ last; until then the play methods
 * start nothing. They set the speed before playing, because it belongs to the whole Animation and
 * would otherwise carry over from the previous clip.
 */
#include "weapons/weapon_animations.h"

#include "platform/engine/context.h"
#include "platform/render/animation.h"
#include "settings/inputs.h"
#include "weapons/weapon_ammunition.h"

namespace bh {

void WeaponAnimations::onCreate() {
  weaponAmmunition = getComponent<WeaponAmmunition>();
  if (!animationOnRoot) animationOnRoot = getComponent<render::Animation>();
  takeNamedClip(equipAnimation, equipAnimationName);
  takeNamedClip(unequipAnimation, unequipAnimationName);
  takeNamedClip(reloadAnimation, reloadAnimationName);
  takeNamedClip(shootAnimation, shootAnimationName);
  if (!equipAnimation || !unequipAnimation || !reloadAnimation || !animationOnRoot) {
    log().error("One of the necessary animations are missing on this weapons!");
    return;
  }
  registerClip(equipAnimation, equipAnimationName, "Equip", equipAnimationLength);
  registerClip(unequipAnimation, unequipAnimationName, "Unequip", unequipAnimationLength);
  registerClip(reloadAnimation, reloadAnimationName, "Reload", reloadAnimationLength);
  if (shootAnimation) registerClip(shootAnimation, shootAnimationName, "Shoot", shootAnimationLength);
  ready_ = true;
}

void WeaponAnimations::takeNamedClip(render::AnimationClipPtr& clip, const std::string& name) const {
  if (clip || name.empty() || !animationOnRoot) return;
  if (const render::AnimationState* state = animationOnRoot->state(name)) clip = state->clip;
}

void WeaponAnimations::registerClip(const render::AnimationClipPtr& clip, std::string& name, const char* fallbackName,
                                    float& length) {
  // This name is the key the play methods use: the given name first, then the clip's own, then the
  // fallback.
  if (name.empty()) name = clip->name.empty() ? fallbackName : clip->name;
  if (const render::AnimationState* state = animationOnRoot->state(name); !state || state->clip != clip)
    animationOnRoot->addClip(clip, name);
  length = clip->length();
}

// After a switch or a melee swing the controller only activates the gun; this raises it.
void WeaponAnimations::onEnable() { PlayEquipAnim(); }

void WeaponAnimations::setSpeed(float speed) {
  if (!animationOnRoot) return;
  // The controller sets meleeing before it lowers the gun and clears it after raising it, and
  // halves both waits to match the factor of 2.
  animationOnRoot->setSpeed(Inputs::shared(context()).meleeing ? kMeleeAnimationSpeed : speed);
}

void WeaponAnimations::PlayEquipAnim() {
  if (!equipAnimation) {
    log().error("The equip animation on the weapon is missing");
    return;
  }
  if (!ready_) return;
  setSpeed(1.f);
  animationOnRoot->play(equipAnimationName);
}

void WeaponAnimations::PlayUnequipAnim() {
  if (!unequipAnimation) {
    log().error("The unequip animation on the weapon is missing");
    return;
  }
  if (!ready_) return;
  setSpeed(1.f);
  animationOnRoot->play(unequipAnimationName);
}

void WeaponAnimations::PlayReloadAnimation() {
  if (!reloadAnimation) {
    log().error("The reload animation on the weapon is missing");
    return;
  }
  if (!ready_) return;
  // Only the playback is scaled here. ReloadAnimationLength() returns its own field, so a 2 s clip
  // at speed 2 also needs that length set to 1.
  setSpeed(reloadAnimationSpeed);
  animationOnRoot->play(reloadAnimationName);
}

void WeaponAnimations::PlayShootAnim() {
  if (!ready_ || !shootAnimation) return;
  // A shot clip would otherwise cut off the reload clip.
  if (weaponAmmunition && weaponAmmunition->Reloading()) return;
  setSpeed(1.f);
  // Each shot restarts the kick.
  animationOnRoot->stop();
  animationOnRoot->play(shootAnimationName);
}

}  // namespace bh
