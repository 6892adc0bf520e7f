/*
 * Works out a hip and a sight position for the gun's outer node on creation, then eases the node
 * towards currentPos on each update. SetCurrentlyAiming only stores the flag; UpdateAimingStatus
 * must follow it to choose the target and tell the partner components. Partners are looked up
 * first because the sight choice depends on the builder, and one that is not found is skipped
 * wherever it would be used.
 */
#include "weapons/weapon_aiming.h"

#include <cmath>

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "player/player_camera_fov.h"
#include "player/player_movement.h"
#include "settings/inputs.h"
#include "weapons/headbob.h"
#include "weapons/node_search.h"
#include "weapons/weapon_builder.h"
#include "weapons/weapon_crosshair.h"
#include "weapons/weapon_recoil.h"

namespace bh {

void WeaponAiming::findPartners() {
  engine::GameContext& ctx = context();
  weaponRecoil = getComponent<WeaponRecoil>();
  weaponBuilder = getComponent<WeaponBuilder>();
  weaponCrosshair = getComponent<WeaponCrosshair>();
  engine::GameObject* camera = ctx.scenes().findWithTag("PlayerCamera");
  playerCamFOV = camera ? camera->getComponent<PlayerCameraFOV>() : nullptr;
  if (!playerCamFOV) log().warning("Weapon could not find player cam!");
  headbob = getComponentInChildren<Headbob>(true);
  if (!headbob) log().warning("Headbob script not found in children!");
  engine::GameObject* rig = ctx.scenes().findWithTag("LocalPlayer");
  playerMovement = rig ? rig->getComponent<PlayerMovement>() : nullptr;
  if (!playerMovement) log().warning("Could not find player movement script on the local player!");
}

void WeaponAiming::onCreate() {
  findPartners();
  // A stored value that matches none of the three sights leaves both offsets and zoomLevel at 0.
  const std::int32_t sight =
      weaponBuilder ? UPlayerPrefs::GetInt(context(), List::sightKey(weaponBuilder->weaponName)) : 0;
  float depthOffset = 0.f, sideOffset = 0.f;
  if (sight == WeaponBuilder::kAcogSight) {
    depthOffset = acogSightAimingOffset, sideOffset = acogXOffset, zoomLevel = acogSightZoom;
  } else if (sight == WeaponBuilder::kRedDotSight) {
    depthOffset = redDotSightAimingOffset, sideOffset = rdsXOffset, zoomLevel = redDotSightZoom;
  } else if (sight == WeaponBuilder::kIronSight) {
    depthOffset = ironSightAimingOffset, sideOffset = ironsightXOffset, zoomLevel = ironSightZoom;
  }
  // Without a reticle the gun has nowhere to aim: it stays at the hip.
  if (weaponSecondParent) hipfirePos = aimingPos = currentPos = weaponSecondParent->localPosition();
  if (!reticlePos) reticlePos = findDescendant(transform(), "ReticlePos");
  if (!reticlePos) return;
  if (ammoUI) ammoUI->setPosition(reticlePos->position() + engine::Vec3{sideOffset, 0.f, 0.f});
  placeSight(depthOffset, sideOffset);
  UpdateAimingStatus();
}

void WeaponAiming::placeSight(float depthOffset, float /*sideOffset*/) {
  if (!weaponSecondParent) return;
  hipfirePos = weaponSecondParent->localPosition();
  currentPos = hipfirePos;
  // Without aimingPosObject, aimingPos still holds the hip position from onCreate, and the offsets
  // below apply to that.
  if (aimingPosObject) aimingPos = aimingPosObject->localPosition();
  aimingPos.z += depthOffset;
  // Measured in the gun's own frame, so that where the gun was made (under
  // a camera that may already look anywhere) does not matter: the sight
  // position moves the reticle onto aimingPosObject.
  const engine::Vec3 p = transform().inverseTransformPoint(weaponSecondParent->position());
  const engine::Vec3 r = transform().inverseTransformPoint(reticlePos->position());
  // Only the size of the gap counts: with p.x at 0.10 and r.x at 0.04, aimingPos.x drops by 0.06.
  aimingPos.x -= std::abs(p.x - r.x);
  aimingPos.y += std::abs(p.y - r.y);
  // How far the reticle lies ahead of the node along the view.
  aimingPos.z -= std::abs(r.z - p.z);
}

void WeaponAiming::onEnable() {
  // The camera component is shared between guns, so the gun being shown puts its own zoom in place
  // before SwitchAiming is called.
  if (playerCamFOV) playerCamFOV->zoomLevel = zoomLevel;
  UpdateAimingStatus();
}

void WeaponAiming::onUpdate() {
  if (weaponSecondParent) {
    // At 60 frames a second t is 15 / 60 = 0.25 of the remaining way. A 0.1 s frame would give
    // 1.5, and the clamp makes it land on the target instead of passing it.
    const float t = engine::clamp(clock().deltaTime * aimTime, 0.f, 1.f);
    weaponSecondParent->setLocalPosition(engine::slerp(weaponSecondParent->localPosition(), currentPos, t));
  }
  Inputs::Shared& in = Inputs::shared(context());
  if (in.tryAiming && weaponBuilder && weaponBuilder->hasSight) {
    // Cleared even while an upgrade is being bought, so the press is used up and does not toggle
    // aiming afterwards.
    in.tryAiming = false;
    if (!in.buyingUpgrade) SwitchAimingStatus();
  }
}

void WeaponAiming::UpdateAimingStatus() {
  const bool a = currentlyAiming;
  if (weaponRecoil) weaponRecoil->SwitchAiming(a);
  if (weaponCrosshair) weaponCrosshair->ConfigureForAiming(a);
  if (playerCamFOV) playerCamFOV->SwitchAiming(a);
  if (headbob) headbob->SwitchAiming(a);
  if (playerMovement) playerMovement->ChangeAiming(a);
  // Sets only the target; onUpdate moves the node there over the next frames.
  currentPos = a ? aimingPos : hipfirePos;
}

}  // namespace bh
