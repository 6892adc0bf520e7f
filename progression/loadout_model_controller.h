#pragma once
// One weapon model of the armory's row. It shows the sight stored for its
// weapon, paints its meshes with the stored camouflage while the weapon is
// owned and with the locked material while it is not, and does the same for
// the sight meshes by their own ownership.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/render/material.h"

namespace bh::render {
class MeshRenderer;
}

namespace bh {

class LoadoutModelController : public engine::Component {
 public:
  std::string weaponSKU;
  std::vector<engine::GameObject*> sights;  // for sight indices 1 to 3
  bool hasSights = false;
  render::MaterialPtr lockedMat;
  render::MaterialPtr unlockedMat;  // null: the stored camouflage
  std::vector<render::MeshRenderer*> weaponMeshes;
  std::vector<render::MeshRenderer*> sightMeshes;
  // Hidden for the red dot and the ACOG when both flags of the gun ask it.
  engine::GameObject* detachSight = nullptr;

  void UpdateUnlockState(bool unlocked);
  void UpdateSightUnlockState(bool unlocked);
  void ChangedSight();
  void ChangedCamo();
  bool unlocked() const { return unlocked_; }

  void onEnable() override;
  void onDisable() override;

 private:
  // `standard`: the standard camouflage, under which a model's painted
  // parts keep their own finish.
  void paintWeapon(const render::MaterialPtr& material, bool locked, bool standard);
  bool unlocked_ = false;
  std::vector<render::MaterialPtr> sightOwnMaterials_;
  std::vector<render::MaterialPtr> weaponOwnMaterials_;  // the gun's own looks, before any paint
  engine::Subscription sightSub_, camoSub_;
};

}  // namespace bh
