#pragma once
// On every gun: plays its equip, unequip, reload and shot clips on the
// gun's Animation and tells the controller and the ammunition how long
// they last, which times switching, the melee swap and the reload. The shot
// clip may be missing (the gun still fires); the other three must be there.
// While the player swings the melee weapon every clip runs at double speed.
#include <string>

#include "platform/engine/component.h"
#include "platform/render/animation_clip.h"
#include "weapons/weapon_parts.h"

namespace bh::render {
class Animation;
}

namespace bh {

class WeaponAmmunition;

class WeaponAnimations : public engine::Component, public WeaponAnimationsPart {
 public:
  static constexpr float kMeleeAnimationSpeed = 2.f;

  WeaponAmmunition* weaponAmmunition = nullptr;  // sibling, on creation
  render::Animation* animationOnRoot = nullptr;
  // The clips. Data names clips the Animation already holds (by the name
  // fields below); code may set the clips themselves.
  render::AnimationClipPtr equipAnimation, unequipAnimation, reloadAnimation, shootAnimation;
  std::string equipAnimationName, unequipAnimationName, reloadAnimationName, shootAnimationName;
  float equipAnimationLength = 0.f;
  float unequipAnimationLength = 0.f;
  float reloadAnimationLength = 0.f;
  float shootAnimationLength = 0.f;
  float reloadAnimationSpeed = 1.f;

  float EquipAnimationLength() const override { return equipAnimationLength; }
  void EquipAnimationLength(float value) { equipAnimationLength = value; }
  float UnequipAnimationLength() const override { return unequipAnimationLength; }
  void UnequipAnimationLength(float value) { unequipAnimationLength = value; }
  float ReloadAnimationLength() const override { return reloadAnimationLength; }
  void ReloadAnimationLength(float value) { reloadAnimationLength = value; }
  float ShootAnimationLength() const { return shootAnimationLength; }
  void ShootAnimationLength(float value) { shootAnimationLength = value; }
  float ReloadAnimationSpeed() const { return reloadAnimationSpeed; }
  void ReloadAnimationSpeed(float value) { reloadAnimationSpeed = value; }

  void PlayEquipAnim() override;
  void PlayUnequipAnim() override;
  void PlayReloadAnimation() override;
  void PlayShootAnim() override;

  void onCreate() override;
  void onEnable() override;

 private:
  // Every clip's speed; always double while meleeing.
  void setSpeed(float speed);
  // The clip named `name` on the Animation, when `clip` is not set.
  void takeNamedClip(render::AnimationClipPtr& clip, const std::string& name) const;
  void registerClip(const render::AnimationClipPtr& clip, std::string& name, const char* fallbackName, float& length);
  bool ready_ = false;
};

}  // namespace bh
