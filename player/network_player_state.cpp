/*
 * Shows on this client what another player is doing: the weapon in hand, its camouflage, the shots
 * and the downed state. Creation fills networkWeapons in step with weapons, so one index picks a
 * model and its shot player. Relayed changes come in through ChangeWeapon, AssignCamos and
 * FiredWeapon, while onUpdate turns the canvas and scales the revive bar. Separately, trigger
 * contacts are filtered by isLocalPlayer and end in showReviveButton, which sets both the button
 * and localPlayerInRange.
 */
#include "player/network_player_state.h"

#include <algorithm>

#include "core/list.h"
#include "platform/engine/context.h"
#include "platform/physics/collider.h"
#include "platform/render/animation.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/ui/canvas.h"
#include "player/player_health.h"
#include "player/player_setup.h"
#include "player/player_shot_effects_link.h"
#include "player/remote_weapon_link.h"
#include "player/revive_controller.h"
#include "settings/inputs.h"

namespace bh {

void NetworkPlayerState::onCreate() {
  if (!reviveController) reviveController = gameObject().getComponentInParent<ReviveController>(true);
  if (!nPlayerEffects) nPlayerEffects = getComponent<PlayerShotEffectsLink>();
  // A missing model still adds a null entry, because FiredWeapon pairs the two lists by index;
  // skipping it would shift every later weapon.
  networkWeapons.clear();
  for (auto& model : weapons)
    networkWeapons.push_back(model ? model->getComponent<RemoteWeaponLink>() : nullptr);
}

// The first weapon until the owner says otherwise (its change may arrive
// with the copy itself, before this first update).
void NetworkPlayerState::onStart() {
  if (equippedWeapon == 0) ChangeWeapon(1);
  if (!nPlayerCanvasTr && nPlayerCanvas) nPlayerCanvasTr = &nPlayerCanvas->transform();
  // A copy that arrives while its player is down (a late joiner) keeps the
  // downed look its controller already gave it.
  if (reviveController && reviveController->bleedingOut)
    Downed();
  else
    Revived();
}

// Clears localPlayerInRange as well as the button, so the revive control does not go on seeing a
// player in reach of a disabled body.
void NetworkPlayerState::onDisable() { showReviveButton(false); }

void NetworkPlayerState::onUpdate() {
  engine::GameObject* local = Inputs::shared(context()).localPlayer.get();
  if (!local) return;
  if (nPlayerCanvas) {
    // The tag search runs only while the canvas has no camera, so it stops once one is found.
    if (auto* canvas = nPlayerCanvas->getComponent<ui::Canvas>(); canvas && !canvas->worldCamera())
      if (engine::GameObject* camera = context().scenes().findWithTag("PlayerCamera")) canvas->setWorldCamera(camera);
  }
  if (nPlayerCanvasTr) nPlayerCanvasTr->lookAt(local->transform().position() + localPlayerLookAtOffset);
  if (reviveBar) {
    engine::Vec3 scale = reviveBar->localScale();
    // A progress of 50 gives an x scale of 0.5, and 100 the full width.
    scale.x = reviveProgress * 0.01f;
    reviveBar->setLocalScale(scale);
  }
}

// Every model is hidden before the chosen one is shown, so a weapon outside the list leaves the
// body empty-handed and the tracer start unchanged.
void NetworkPlayerState::ChangeWeapon(std::int32_t weapon) {
  equippedWeapon = weapon;
  for (auto& model : weapons)
    if (model) model->setActive(false);
  // Widened before subtracting so that the lowest 32-bit value cannot overflow. Weapon 3 gives
  // index 2; weapon 0 gives -1 and fails the range check.
  const std::int64_t index = static_cast<std::int64_t>(weapon) - 1;
  if (index >= 0 && index < static_cast<std::int64_t>(weapons.size()))
    if (engine::GameObject* model = weapons[static_cast<size_t>(index)].get()) {
      model->setActive(true);
      const auto i = static_cast<size_t>(index);
      if (nPlayerEffects) nPlayerEffects->MuzzlePos(i < muzzlePositions.size() ? muzzlePositions[i] : nullptr);
    }
}

void NetworkPlayerState::AssignCamos(const std::vector<std::int32_t>& indexes) {
  assignedCamos = indexes;
  auto& materials = render::RenderWorld::of(context()).materials();
  // The lists may differ in length: five indexes for three models use three, and models beyond a
  // shorter list keep their material.
  const size_t n = std::min(indexes.size(), weapons.size());
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* model = weapons[i].get();
    if (!model) continue;
    auto* mesh = model->getComponentInChildren<render::MeshRenderer>(true);
    if (!mesh) continue;
    if (render::MaterialPtr material = materials.material(List::camoPath(indexes[i]))) mesh->setSharedMaterial(material);
  }
}

// Finds the weapon in hand by its active model, not by equippedWeapon, and so relies on
// ChangeWeapon leaving at most one active. The count rises even when no model can play the shot.
void NetworkPlayerState::FiredWeapon() {
  ++shotsFired;
  for (size_t i = 0; i < weapons.size() && i < networkWeapons.size(); ++i) {
    engine::GameObject* model = weapons[i].get();
    if (model && model->activeSelf() && networkWeapons[i]) networkWeapons[i]->FireWeapon();
  }
}

void NetworkPlayerState::Downed() {
  if (nPlayerCanvas) nPlayerCanvas->setActive(true);
  // Hidden only until the next trigger callback: playerStays shows it again while this client's
  // player is still inside.
  if (reviveButton) reviveButton->setActive(false);
  if (downedAnim) downedAnim->play(PlayerHealth::kDownedAnimation);
}

void NetworkPlayerState::Revived() {
  if (nPlayerCanvas) nPlayerCanvas->setActive(false);
  if (downedAnim) downedAnim->play(PlayerHealth::kRevivedAnimation);
}

// The rig's own collider carries the tag; the capsule that actually meets
// triggers is the character mover on the local player object's root.
bool NetworkPlayerState::isLocalPlayer(physics::Collider& other) const {
  engine::GameObject& o = other.gameObject();
  if (o.compareTag("LocalPlayer")) return true;
  const auto* setup = o.getComponent<PlayerSetup>();
  return setup && setup->isLocalPlayer;
}

void NetworkPlayerState::playerStays(physics::Collider& other) {
  if (isLocalPlayer(other)) showReviveButton(true);
}

void NetworkPlayerState::onTriggerExit(physics::Collider& other) {
  // Other colliders leaving the volume must not hide the button or stop a running revive.
  if (!isLocalPlayer(other)) return;
  showReviveButton(false);
  if (reviveController) reviveController->RevivePlayer(false);
}

void NetworkPlayerState::showReviveButton(bool show) {
  localPlayerInRange = show;
  if (reviveButton) reviveButton->setActive(show);
}

}  // namespace bh
