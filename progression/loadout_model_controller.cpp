/*
 * Keeps one gun model's look in step with stored choices. While enabled it listens for sight and
 * camouflage changes; each event makes it read the preferences again under its own weaponSKU,
 * since the events carry no data. Painting swaps shared materials on the meshes, and the materials
 * found before the first paint are kept so that they can be put back.
 */
#include "progression/loadout_model_controller.h"

#include "core/list.h"
#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "progression/armory_camo_controller.h"
#include "progression/weapon_selector.h"
#include "weapons/camouflage_rule.h"

namespace bh {

void LoadoutModelController::onEnable() {
  sightSub_ = WeaponSelector::shared(context()).onChangedSight.subscribe([this] { ChangedSight(); });
  camoSub_ = ArmoryCamoController::shared(context()).onCamoChanged.subscribe([this] { ChangedCamo(); });
}

void LoadoutModelController::onDisable() {
  sightSub_.reset();
  camoSub_.reset();
}

void LoadoutModelController::ChangedSight() {
  if (!hasSights) return;
  for (engine::GameObject* s : sights)
    if (s) s->setActive(false);
  // Stored sights count from 1: a value of 2 shows sights[1], while 0 or a value past the list
  // leaves all of them hidden.
  const std::int32_t s = UPlayerPrefs::GetInt(context(), List::sightKey(weaponSKU));
  if (s >= 1 && static_cast<std::size_t>(s) <= sights.size() && sights[static_cast<std::size_t>(s - 1)])
    sights[static_cast<std::size_t>(s - 1)]->setActive(true);
  if (detachSight) detachSight->setActive(s < 2);
}

void LoadoutModelController::ChangedCamo() {
  // A weapon not owned keeps its locked look whatever the choice.
  if (unlocked_) UpdateUnlockState(true);
}

void LoadoutModelController::paintWeapon(const render::MaterialPtr& material, bool locked, bool standard) {
  if (!material) return;
  // Must run before the first setSharedMaterial below, or a painted look would be remembered as
  // the gun's own. Later calls find equal sizes and keep the first capture.
  if (weaponOwnMaterials_.size() != weaponMeshes.size()) {
    weaponOwnMaterials_.clear();
    for (render::MeshRenderer* r : weaponMeshes) weaponOwnMaterials_.push_back(r->sharedMaterial());
  }
  for (std::size_t i = 0; i < weaponMeshes.size(); ++i) {
    render::MeshRenderer* r = weaponMeshes[i];
    // Ends the loop rather than skipping one mesh, so the order of weaponMeshes matters: this mesh
    // and those after it are left unpainted.
    if (r->name().find("Bullets") != std::string::npos) break;
    // Locked, the whole gun is one silhouette; unlocked, the model's fixed
    // parts keep their own look (see wearsCamouflage).
    const render::MaterialPtr& own = weaponOwnMaterials_[i];
    r->setSharedMaterial(locked || wearsCamouflage(own, standard) ? material : own);
  }
}

void LoadoutModelController::UpdateUnlockState(bool unlocked) {
  unlocked_ = unlocked;
  if (!unlocked) {
    paintWeapon(lockedMat, true, false);
    return;
  }
  // A set unlockedMat takes precedence over the stored camouflage, which is then not read.
  if (unlockedMat) {
    paintWeapon(unlockedMat, false, false);
    return;
  }
  const std::int32_t camo = UPlayerPrefs::GetInt(context(), List::camoKey(weaponSKU));
  paintWeapon(render::RenderWorld::of(context()).materials().material(List::camoPath(camo)), false,
              List::camoPath(camo) == List::camo_standard_path);
}

void LoadoutModelController::UpdateSightUnlockState(bool unlocked) {
  if (sightOwnMaterials_.size() != sightMeshes.size()) {
    sightOwnMaterials_.clear();
    for (render::MeshRenderer* r : sightMeshes) sightOwnMaterials_.push_back(r->sharedMaterial());
  }
  for (std::size_t i = 0; i < sightMeshes.size(); ++i) {
    // With no material to give, the mesh keeps the one it has.
    const render::MaterialPtr& m = unlocked ? sightOwnMaterials_[i] : lockedMat;
    if (m) sightMeshes[i]->setSharedMaterial(m);
  }
}

}  // namespace bh
