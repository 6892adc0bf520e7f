/*
 * Turns a held trigger into paced shots. onUpdate asks for a shot every frame, and FireBullet
 * turns most of the pacing into one flag: canFire drops with the shot and a delayed CoolDown call
 * raises it again. A shot first informs recoil, effects, ammunition, sounds and animation, then
 * casts its pellets one by one and hands their hits on for effects, the network character and
 * damage. Parts are looked up once in onCreate and may be null, so each use tests them.
 */
#include "weapons/weapon_shoot.h"

#include "core/robot_controller.h"
#include "platform/engine/context.h"
#include "platform/physics/physics.h"
#include "player/network_character.h"
#include "player/player_camera_recoil.h"
#include "settings/inputs.h"
#include "weapons/local_bullet_interaction.h"
#include "weapons/weapon_ammunition.h"
#include "weapons/weapon_controller.h"
#include "weapons/weapon_parts.h"

namespace bh {

void WeaponShoot::onCreate() {
  engine::GameContext& ctx = context();
  engine::GameObject* camera = ctx.scenes().findWithTag("PlayerCamera");
  camTransform = camera ? &camera->transform() : nullptr;
  weaponRecoil = getComponent<WeaponRecoilPart>();
  weaponEffects = getComponent<WeaponEffectsPart>();
  weaponAiming = getComponent<WeaponAimingPart>();
  weaponAmmunition = getComponent<WeaponAmmunition>();
  weaponSounds = getComponent<WeaponSoundsPart>();
  weaponAnimations = getComponent<WeaponAnimationsPart>();
  playerCamRecoil = camera ? camera->getComponent<PlayerCameraRecoil>() : nullptr;
  if (!playerCamRecoil) log().warning("Recoil script on the player camera could not be found!");
  engine::GameObject* rig = ctx.scenes().findWithTag("LocalPlayer");
  weaponController = rig ? rig->getComponent<WeaponController>() : nullptr;
  if (!weaponController) log().warning("Weapon could not find the weapon controller on the local player.");
  networkCharacter = rig ? rig->getComponentInParent<NetworkCharacter>(true) : nullptr;
  if (!networkCharacter) log().warning("Network character not found on root by weapon!");
  currentSpread = hipfireSpread;
  SetCoolDownTime();
}

void WeaponShoot::onEnable() {
  if (playerCamRecoil) playerCamRecoil->recoilMultiplier = recoilMultiplier;
}

// Converts rounds per minute to seconds between shots: 750 gives 60 / 750 = 0.08. Setting the rate
// does not recompute this, so call it after a change.
void WeaponShoot::SetCoolDownTime() { coolDownTime = 60.f / rateoffFire; }

bool WeaponShoot::allowedToShoot() {
  // With no round controller present, shooting is allowed.
  RobotController* rounds = RobotController::shared(context()).Instance.get();
  return !rounds || rounds->rules().AllowedToShoot;
}

void WeaponShoot::onUpdate() {
  Inputs::Shared& in = Inputs::shared(context());
  if (in.triggerState && allowedToShoot()) {
    if (!in.buyingUpgrade) FireBullet();
  } else if (firingMode == 1) {
    // The pending call must go too: left over from the last shot, it would raise canFire in the
    // middle of the next shot's cool-down and cut that short.
    cancelInvoke(coolDownCall_);
    canFire = true;
  }
}

void WeaponShoot::FireBullet() {
  if ((weaponAmmunition && weaponAmmunition->Reloading()) || !canFire) return;
  if (weaponAmmunition && weaponAmmunition->BulletsInClip() <= 0) {
    if (weaponSounds) weaponSounds->PlayNoAmmoSFX();
    return;
  }
  if (weaponController && weaponController->ChangingWeapons()) return;

  // The multiplier lives on the camera's recoil component, not on the gun, so it is written again
  // before this shot's AddRecoil uses it.
  if (playerCamRecoil) playerCamRecoil->recoilMultiplier = recoilMultiplier;
  canFire = false;
  coolDownCall_ = invoke([this] { CoolDown(); }, coolDownTime);

  if (weaponRecoil) weaponRecoil->AddRecoil();
  if (weaponEffects) weaponEffects->WeaponFired();
  if (weaponAmmunition) weaponAmmunition->FireWeapon();
  if (weaponSounds) weaponSounds->PlayShootSFX();
  if (weaponAnimations) weaponAnimations->PlayShootAnim();
  if (playerCamRecoil) playerCamRecoil->AddRecoil();

  // Ammunition was told of the shot once above, however many pellets follow. The network character
  // gets just the nearest hit of each pellet, while effects and damage get the whole list.
  for (std::int32_t pellet = 0; pellet < bulletsPerShot; ++pellet) {
    const std::vector<physics::RaycastHit> hits = CastPellet();
    // A pellet into the void ends the shot: the rest are not cast.
    if (hits.empty()) break;
    if (weaponEffects) weaponEffects->BulletHit(hits);
    if (networkCharacter) networkCharacter->LPlayerShot(hits.front().point, hits.front().normal);
    LocalBulletInteraction::Hit(context(), hits, bulletDamage, headshotMultiplier, damageDropOffPerHit, false);
  }
}

std::vector<physics::RaycastHit> WeaponShoot::CastPellet() {
  currentSpread = weaponAiming && weaponAiming->CurrentlyAiming() ? aimingSpread : hipfireSpread;
  const engine::Transform& eye = camTransform ? *camTransform : transform();
  // The random offset is at most currentSpread long against a forward vector of length 1, so 0.07
  // strays up to about 4 degrees and 0.01 about 0.6.
  engine::Vec3 direction = eye.forward() + context().random().insideUnitSphere() * currentSpread;
  // A spread of a unit or more can cancel the forward vector out.
  direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : eye.forward();
  std::vector<physics::RaycastHit> hits =
      physics::Physics::of(context()).raycastAll(eye.position(), direction, raycastDistance, bulletMask);
  // FireBullet takes front() as the point of impact, so the nearest hit has to come first.
  physics::sortByDistance(hits);
  return hits;
}

}  // namespace bh
